#include "sim/command_words.h"

namespace quorvik::sim {
namespace {

// Splits word at every separator into exactly four fields, each checked by
// field; false for any other count.
template <typename Check>
bool FourFields(std::string_view word, char separator, Check check) {
  int fields = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = word.find(separator, start);
    if (++fields > 4 || !check(word.substr(start, end - start))) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields == 4;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int> ParseNumber(std::string_view word, int low, int high) {
  if (word.empty() || word.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool IsDottedQuad(std::string_view word) {
  return FourFields(word, '.', [](std::string_view field) {
    return field.size() <= 3 && ParseNumber(field, 0, 255).has_value();
  });
}

bool IsColonHexMask(std::string_view word) {
  return FourFields(word, ':', [](std::string_view field) {
    if (field.empty() || field.size() > 2) return false;
    for (const char c : field) {
      if (HexDigit(c) < 0) return false;
    }
    return true;
  });
}

std::optional<std::pair<int, int>> ParsePvc(std::string_view word, char separator) {
  const std::size_t at = word.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int> vpi = ParseNumber(word.substr(0, at), 0, 255);
  const std::optional<int> vci = ParseNumber(word.substr(at + 1), 0, 65535);
  if (!vpi || !vci) return std::nullopt;
  return std::pair{*vpi, *vci};
}

}  // namespace quorvik::sim
