#include "platform/escape.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(Escape, EscapeBytesMakesEveryByteOnePrintableLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"bsp mode\r\n> ", "bsp mode\\r\\n> "},
      {"a\\b\tc", "a\\\\b\\tc"},
      {std::string("\0\x1b\x7f", 3), "\\x00\\x1b\\x7f"},
      {"\xff\xfb\x01", "\\xff\\xfb\\x01"},
      {" ~", " ~"},
      {"", ""},
  };
  for (const auto& [bytes, escaped] : cases) {
    SCOPED_TRACE(escaped);
    EXPECT_EQ(EscapeBytes(bytes), escaped);
  }
}

TEST(Escape, UnescapeCReadsTheEscapesAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"version\\r\\n", "version\r\n"},
      {"a\\tb\\\\c", "a\tb\\c"},
      {"\\x41\\x7e\\x0D", "A~\r"},
      {"\\x00", std::string(1, '\0')},
      {"\\x4", "\\x4"},    // one hex digit: kept as it stands
      {"\\x4g", "\\x4g"},  // not hex
      {"\\q\\", "\\q\\"},  // unknown escape, trailing backslash
      {"\\\\n", "\\n"},    // an escaped backslash, then a plain n
      {"plain", "plain"},
  };
  for (const auto& [text, bytes] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(UnescapeC(text), bytes);
  }
}

TEST(Escape, UnescapeCUndoesEscapeBytesForEveryByte) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(UnescapeC(EscapeBytes(all)), all);
  EXPECT_EQ(EscapeBytes(all).find_first_of("\r\n\t"), std::string::npos);
}

}  // namespace
}  // namespace quorvik
