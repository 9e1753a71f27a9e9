// The checks on "default.dat" before the factory-default run sends it.
//
// Properties: a file that passes has no line (as a C text stream reads
// it) of more than 255 characters and no control character but the line
// feed: exactly what the run may send; a refusal names a line of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/load_factory_defaults.h"
#include "platform/text_file.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string problem = CheckFactoryDefaults(TextFile::FromText(text), "default.dat");

  // The lines as the run reads them: CR LF folded, pieces of 255 at most.
  TextFile file = TextFile::FromText(text);
  bool fits = true;
  int lines = 1;
  std::size_t length = 0;
  while (!file.AtEnd()) {
    std::string piece = file.ReadPiece(kDefaultsPieceChars);
    const bool ends = !piece.empty() && piece.back() == '\n';
    if (ends) piece.pop_back();
    length += piece.size();
    for (char c : piece) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7f) fits = false;
    }
    if (length > kDefaultsPieceChars) fits = false;
    if (ends) {
      ++lines;
      length = 0;
    }
  }
  Check(problem.empty() == fits);
  if (!problem.empty()) {
    Check(problem.rfind("Line ", 0) == 0);
    Check(std::stoi(problem.substr(5)) >= 1 && std::stoi(problem.substr(5)) <= lines);
  }
  return 0;
}
