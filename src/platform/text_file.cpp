#include "platform/text_file.h"

#include <fstream>
#include <iterator>

namespace quorvik {

namespace {
std::string FoldLineEnds(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}
}  // namespace

std::optional<TextFile> TextFile::Open(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return TextFile(FoldLineEnds(raw));
}

TextFile TextFile::FromText(std::string text) {
  return TextFile(FoldLineEnds(text));
}

std::string TextFile::ReadPiece(std::size_t maxChars) {
  std::string piece;
  while (piece.size() < maxChars && pos_ < text_.size()) {
    const char c = text_[pos_++];
    piece += c;
    if (c == '\n') break;
  }
  return piece;
}

}  // namespace quorvik
