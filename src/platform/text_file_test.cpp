#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

std::vector<std::string> Pieces(TextFile file, std::size_t max) {
  std::vector<std::string> pieces;
  while (!file.AtEnd()) pieces.push_back(file.ReadPiece(max));
  return pieces;
}

struct PieceCase {
  const char* name;
  std::string text;
  std::size_t max;
  std::vector<std::string> pieces;
};

TEST(TextFile, ReadsPiecesAsATextStreamDoes) {
  const PieceCase cases[] = {
      {"lines keep their LF", "ip nat\nversion\n", 100, {"ip nat\n", "version\n"}},
      {"CR LF folds to LF", "a\r\nb\r\n", 100, {"a\n", "b\n"}},
      {"a lone CR stays", "a\rb\n\r", 100, {"a\rb\n", "\r"}},
      {"last line without LF", "a\nbc", 100, {"a\n", "bc"}},
      {"long line cut at max", "abcdefg\n", 3, {"abc", "def", "g\n"}},
      {"LF exactly at max", "abc\nd", 3, {"abc", "\n", "d"}},
      {"empty lines", "\n\n", 10, {"\n", "\n"}},
      {"empty file", "", 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pieces(TextFile::FromText(c.text), c.max), c.pieces);
  }
}

TEST(TextFile, OpensFilesAndRefusesWhatCannotBeRead) {
  const quorvik::testing::TempDir temp;
  const std::filesystem::path dir = temp.path();
  const std::filesystem::path file = std::filesystem::path(dir) / "default.dat";
  std::ofstream(file, std::ios::binary) << "batch add x\r\nconfig save\r\n";

  auto opened = TextFile::Open(file);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(Pieces(*opened, 256), (std::vector<std::string>{"batch add x\n", "config save\n"}));

  EXPECT_FALSE(TextFile::Open(std::filesystem::path(dir) / "missing.dat").has_value());
  EXPECT_FALSE(TextFile::Open(dir).has_value());
}

}  // namespace
}  // namespace quorvik
