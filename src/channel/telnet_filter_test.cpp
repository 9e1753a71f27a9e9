// The Telnet layer under the channel's receives: what it removes from the
// text and what it answers, however the reads cut the commands.
#include "channel/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvik {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr int ECHO = 1, SGA = 3, TTYPE = 24, NAWS = 31, AUTH = 37;

TEST(TelnetFilter, RemovesCommandsAndAnswersLikeAMinimalClient) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // fed in this order, to one filter
    std::string text;
    std::string answers;
  };
  const Case cases[] = {
      {"plain text passes untouched", {"bsp mode\r\n> "}, "bsp mode\r\n> ", ""},
      {"high bytes are text", {"\x8f\xa3\xc4\xfe"}, "\x8f\xa3\xc4\xfe", ""},
      {"NUL bytes are dropped", {std::string("a\r\0b\0\0c", 7)}, "a\rbc", ""},
      {"IAC IAC is one 0xFF byte", {std::string("x") + Bytes({IAC, IAC}) + "y"}, "x\xffy", ""},
      {"IAC IAC split over two reads",
       {std::string("x") + Bytes({IAC}), Bytes({IAC}) + "y"},
       "x\xffy",
       ""},
      {"echo and go-ahead suppression are accepted once",
       {Bytes({IAC, WILL, ECHO, IAC, WILL, SGA}) + "password: ", Bytes({IAC, WILL, ECHO})},
       "password: ",
       Bytes({IAC, DO, ECHO, IAC, DO, SGA})},
      {"every other WILL is refused, every time",
       {Bytes({IAC, WILL, AUTH}), Bytes({IAC, WILL, AUTH})},
       "",
       Bytes({IAC, DONT, AUTH, IAC, DONT, AUTH})},
      {"every DO is refused",
       {Bytes({IAC, DO, TTYPE, IAC, DO, ECHO})},
       "",
       Bytes({IAC, WONT, TTYPE, IAC, WONT, ECHO})},
      {"DONT needs no answer", {Bytes({IAC, DONT, ECHO}) + "a"}, "a", ""},
      {"WONT of an option that is on turns it off",
       {Bytes({IAC, WILL, ECHO, IAC, WONT, ECHO, IAC, WONT, ECHO, IAC, WILL, ECHO})},
       "",
       Bytes({IAC, DO, ECHO, IAC, DONT, ECHO, IAC, DO, ECHO})},
      {"WONT of an option that is off needs no answer", {Bytes({IAC, WONT, SGA})}, "", ""},
      {"an option command split over three reads",
       {std::string("a") + Bytes({IAC}), Bytes({DO}), Bytes({NAWS}) + "b"},
       "ab",
       Bytes({IAC, WONT, NAWS})},
      {"two-byte commands are removed",
       {Bytes({IAC, 241}) + "a" + Bytes({IAC, 249}) + "b"},
       "ab",
       ""},
      {"a subnegotiation is removed whole, IAC IAC inside it too",
       {std::string("a") + Bytes({IAC, SB, TTYPE, 1, IAC, IAC, 'x', 0, IAC, SE}) + "b"},
       "ab",
       ""},
      {"a subnegotiation split over reads",
       {std::string("a") + Bytes({IAC, SB, TTYPE}), "text>", Bytes({IAC}), Bytes({SE}) + "b"},
       "ab",
       ""},
      {"a subnegotiation without its IAC SE ends at the next command",
       {Bytes({IAC, SB, TTYPE, 1, IAC, DO, NAWS}) + "c"},
       "c",
       Bytes({IAC, WONT, NAWS})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetFilter filter;
    std::string text, answers;
    for (const std::string& read : c.reads) filter.Take(read, text, answers);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(answers, c.answers);
  }
}

TEST(TelnetFilter, ResetStartsANewConnection) {
  TelnetFilter filter;
  std::string text, answers;
  filter.Take(Bytes({IAC, WILL, ECHO, IAC, SB, TTYPE}), text, answers);
  filter.Reset();
  answers.clear();
  // Nothing of the old subnegotiation is left, and echo is off again.
  filter.Take(std::string("a") + Bytes({IAC, WILL, ECHO}), text, answers);
  EXPECT_EQ(text, "a");
  EXPECT_EQ(answers, Bytes({IAC, DO, ECHO}));
}

}  // namespace
}  // namespace quorvik
