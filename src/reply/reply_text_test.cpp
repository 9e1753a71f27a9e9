#include "reply/reply_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvik {
namespace {

TEST(ReplyText, DigitAndNumberChecks) {
  struct Case {
    std::string text;
    bool allDigits;
    bool plainNumber;
  };
  const Case cases[] = {
      {"", true, true},        {"15", true, true},     {"007", true, true},
      {"1.5", false, true},    {".5", false, false},   {"5.", false, false},
      {"1.2.3", false, false}, {".", false, false},    {"1a", false, false},
      {" 1", false, false},    {"-1", false, false},   {"\xb2", false, false},
      {"1..2", false, false},  {"12.34", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAllDigits(c.text), c.allDigits);
    EXPECT_EQ(IsPlainNumber(c.text), c.plainNumber);
  }
}

TEST(ReplyText, NumbersUpToABound) {
  const struct {
    const char* text;
    unsigned max;
    bool ok;
  } cases[] = {
      {"0", 255, true},
      {"255", 255, true},
      {"007", 255, true},
      {"256", 255, false},
      {"0255", 255, false},
      {"", 255, false},
      {"2a", 255, false},
      {"-1", 255, false},
      {" 1", 255, false},
      {"65535", 65535, true},
      {"65536", 65535, false},
      {"999999999", 999999999, true},
      {"9999999999", 999999999, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNumberUpTo(c.text, c.max), c.ok) << c.text << " " << c.max;
  EXPECT_FALSE(IsNumberUpTo(std::string(100000, '1'), 65535));
}

// One to three digits, 0..255, nothing else: what a box or a router's
// listing holds besides that never reaches a command line.
TEST(ReplyText, OctetBoxesAreTrimmedCheckedAndConverted) {
  struct Case {
    std::string box;
    bool ok;
    std::string number;   // OctetNumberText: the number when ok, else the box trimmed
    std::string hex;      // the box after OctetTextToHex (the trimmed text when not ok)
  };
  const Case cases[] = {
      {" 7 ", true, "7", "7"},
      {"255", true, "255", "ff"},
      {"16", true, "16", "10"},
      {"10", true, "10", "a"},
      {"0", true, "0", "0"},
      {"007", true, "7", "7"},
      {"01", true, "1", "1"},
      {" 000 ", true, "0", "0"},
      {"\t9\r\n", true, "9", "9"},
      {"", false, "", ""},
      {"\t", false, "", ""},
      {" ", false, "", ""},
      {"abc", false, "abc", "abc"},
      {"12x", false, "12x", "12x"},
      {"1;x", false, "1;x", "1;x"},
      {"+5", false, "+5", "+5"},
      {"-0", false, "-0", "-0"},
      {"\x1b", false, "\x1b", "\x1b"},
      {"1\x1b", false, "1\x1b", "1\x1b"},
      {"256", false, "256", "256"},
      {"-1", false, "-1", "-1"},
      {"1000", false, "1000", "1000"},
      {"0255", false, "0255", "0255"},
      {" 1 2 ", false, "1 2", "1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.box));
    std::string box = c.box;
    EXPECT_EQ(IsOctetText(box), c.ok);
    EXPECT_EQ(box, c.box);  // the test leaves the box as it is
    EXPECT_EQ(OctetNumberText(box), c.number);
    EXPECT_EQ(OctetTextToHex(box), c.ok);
    EXPECT_EQ(box, c.hex);
  }
}

TEST(ReplyText, RouterAddressesAreFourOctetsAndNothingElse) {
  const struct {
    const char* text;
    char separator;
    bool ok;
  } cases[] = {
      {"192.168.1.1", '.', true},
      {"0.0.0.0", '.', true},
      {"255:255:255:0", ':', true},
      {"192.168.1", '.', false},
      {"192.168.1.1.1", '.', false},
      {"192.168.1.", '.', false},
      {"192.168..1", '.', false},
      {"192.168.1.1;x", '.', false},
      {"192.168.1\t.1", '.', false},
      {"192.168.1.\x1b", '.', false},
      {" 192.168.1.1", '.', false},
      {"192.168.1.256", '.', false},
      {"dhcp", '.', false},
      {"-", '.', false},
      {"", '.', false},
      {"255.255.255.0", ':', false},
      {"4095:0:0:0", ':', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOctetQuad(c.text, c.separator), c.ok) << testing::PrintToString(c.text);
  }
  EXPECT_TRUE(AllOctets({"192", "168", "1", "1"}));
  EXPECT_FALSE(AllOctets({"192", "168", "1", " "}));
  EXPECT_FALSE(AllOctets({"192", "168", "1", ""}));
}

TEST(ReplyText, HexTextToInt) {
  EXPECT_EQ(HexTextToInt(""), 0);
  EXPECT_EQ(HexTextToInt("7fffffff"), 0x7fffffff);
  EXPECT_EQ(HexTextToInt("a-B"), 0xab);
}

TEST(ReplyText, SplitQuads) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"192.168.1.1", '.', {"192", "168", "1", "1"}},
      {"10.1.2", '.', {"10", "1", "2", " "}},
      {"..10...1..", '.', {"10", "1", " ", " "}},
      {"1.2.3.4.5", '.', {"1", "2", "3", "4"}},
      {".", '.', {" ", " ", " ", " "}},
      {"c0:a8:1:1", ':', {"c0", "a8", "1", "1"}},
      {"c0:a8", ':', {"c0", "a8", " ", " "}},
      {"c0.a8", ':', {"c0.a8", " ", " ", " "}},
      {"", '.', {"a", "b", "c", "d"}},  // empty: the outputs keep what they held
      {"", ':', {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + c.separator);
    std::string a = "a", b = "b", cc = "c", d = "d";
    if (c.separator == '.') {
      SplitDottedQuad(c.text, a, b, cc, d);
    } else {
      SplitColonQuad(c.text, a, b, cc, d);
    }
    EXPECT_EQ((std::vector<std::string>{a, b, cc, d}), c.parts);
  }
}

TEST(ReplyText, ParseVpciField) {
  struct Case {
    std::string word;
    std::string vpi;
    std::string vci;
  };
  const Case cases[] = {
      {"rfc1483-0/vpci=0.35", "0", "35"},
      {"atm0/vpci=8.35'", "8", "35"},
      {"atm0/vpci=1.32'x'y", "1", "32"},
      {"/vpci=0.35/vpci=1.2", "0", "35/vpci=1.2"},  // only the first "/vpci=" counts
      {"/vpci=.", "", ""},
      {"/vpci=", "", ""},
      {"/vpci=12", "12", ""},  // no ".": all of it is the VPI
      {"8.35", "8", "35"},     // no "/vpci=": the whole word is taken apart
      {"plain", "plain", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string word = c.word, vpi = "old", vci = "old";
    EXPECT_TRUE(ParseVpciField(word, vpi, vci));
    EXPECT_EQ(word, c.vpi);
    EXPECT_EQ(vpi, c.vpi);
    EXPECT_EQ(vci, c.vci);
  }
}

TEST(ReplyText, FindLineWord) {
  const std::string reply =
      "bsp line\r\n"
      "Line  state: Up\r\n"
      " lead space\r\n"
      "Rate: 8000  tx\t1 \r\n"
      "Line state: Down trailing  \r\n"
      "tail words\n"
      "Line last > ";
  struct Case {
    std::string key;
    int n;
    int k;
    std::optional<std::string> out;  // nullopt: false, out untouched
  };
  const Case cases[] = {
      {"state", 1, 1, "Line"},
      {"state", 1, 2, "state:"},  // a run of spaces is one separator
      {"state", 1, 3, "Up"},
      {"state", 1, 4, "Up"},  // past the last word: the last word
      {"state", 2, 3, "Down"},
      {"state", 2, 5, ""},  // ends in spaces: empty
      {"state", 3, 1, std::nullopt},
      {"Line", 3, 1, std::nullopt},  // the unterminated prompt line is no line
      {"last", 1, 1, std::nullopt},
      {"lead", 1, 1, ""},  // a leading space makes an empty first word
      {"lead", 1, 2, "lead"},
      {"Rate", 1, 3, "tx\t1"},  // tabs are no separators
      {"Rate", 1, 4, ""},       // the line ends in a space
      {"tail", 1, 2, "words"},
      {"tail", 1, 0, "untouched"},
      {"State", 1, 1, std::nullopt},  // case-sensitive
      {"state", 0, 1, std::nullopt},
      {"state", -1, 1, std::nullopt},
      {"", 2, 1, "Line"},  // every line holds the empty key
      {"\r\n", 1, 1, "bsp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " n=" + std::to_string(c.n) + " k=" + std::to_string(c.k));
    std::string out = "untouched";
    EXPECT_EQ(FindLineWord(reply, c.key, c.n, c.k, out), c.out.has_value());
    EXPECT_EQ(out, c.out.value_or("untouched"));
  }
}

TEST(ReplyText, FindLineWordOnRepliesWithoutLines) {
  for (const std::string& reply :
       std::vector<std::string>{"", "no line end", std::string("a\0b\n", 4)}) {
    std::string out = "untouched";
    const bool found = FindLineWord(reply, "b", 1, 1, out);
    EXPECT_EQ(found, reply.size() == 4);
    EXPECT_EQ(out, found ? std::string("a\0b", 3) : "untouched");
  }
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// The guard on text that goes into a command line as one word.
TEST(ReplyText, CommandWordsAndBoxes) {
  const std::pair<std::string, bool> words[] = {
      {"", true},
      {"demo@isp", true},
      {"p!w~#", true},
      {"a b", false},
      {"pw\r\nrestart", false},
      {std::string("a\0b", 3), false},
      {"\x7f", false},
      {"caf\xc3\xa9", false},
      {"tab\t", false},
      {"a>b", false},
      {">", false},
  };
  for (const auto& [text, ok] : words)
    EXPECT_EQ(IsCommandWord(text), ok) << testing::PrintToString(text);
  EXPECT_TRUE(AllBoxesFilled({"10", "0", "0", "1"}));
  EXPECT_FALSE(AllBoxesFilled({"10", "0", "", "1"}));
  EXPECT_EQ(JoinQuad({"255", "255", "0", ""}, ":"), "255:255:0:");
}

}  // namespace
}  // namespace quorvik
