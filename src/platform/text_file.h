// TextFile: a text file read by lines, as a C text stream reads it.
//
// ReadPiece(max) reads like fgets with a buffer of max+1: at most max
// characters, stopping after a line feed and keeping it. A carriage return
// directly before a line feed is dropped (text mode). AtEnd() is true once
// every byte has been read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvik {

class TextFile {
 public:
  // nullopt when the file cannot be opened or read.
  static std::optional<TextFile> Open(const std::filesystem::path& path);
  static TextFile FromText(std::string text);  // for tests

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::string ReadPiece(std::size_t maxChars);

 private:
  explicit TextFile(std::string text) : text_(std::move(text)) {}
  std::string text_;  // CR LF already folded to LF
  std::size_t pos_ = 0;
};

}  // namespace quorvik
