#include "sim/listing_printer.h"

#include <cstdlib>

namespace quorvik::sim {
namespace {

void AppendWord(std::string& line, std::string_view value) {
  if (value.empty()) {
    line += '-';
    return;
  }
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    line += (byte <= ' ' || byte == 0x7f) ? '_' : c;
  }
}

}  // namespace

std::string LineLayout::Fill(std::initializer_list<std::string_view> values) const {
  std::string line;
  const std::string_view* value = values.begin();
  for (std::size_t i = 0; i < pattern_.size(); ++i) {
    if (pattern_[i] != '{') {
      line += pattern_[i];
      continue;
    }
    if (value == values.end()) std::abort();
    AppendWord(line, *value++);
    i = pattern_.find('}', i);
  }
  if (value != values.end()) std::abort();
  return line;
}

}  // namespace quorvik::sim
