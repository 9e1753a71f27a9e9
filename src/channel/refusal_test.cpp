// The refusal marks, and how the answers to lines sent in a row are told
// apart.
#include "channel/refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvik {
namespace {

TEST(RefusalTest, MarksOfARefusal) {
  struct Case {
    const char* answer;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"\r\n> ", std::nullopt},
      {"Configuration saved\r\n> ", std::nullopt},
      {"ERROR: batch failed\r\n> ", "ERROR: batch failed"},
      {"\r\nError 12\r\n> ", "Error 12"},
      {"error: no such device\n> ", "error: no such device"},
      {"% Incomplete command\r\n> ", "% Incomplete command"},
      {"Invalid argument 300\r\n> ", "Invalid argument 300"},
      {"the vpi is invalid\r\n> ", "the vpi is invalid"},
      {"Unknown command 'ipp'\r\n> ", "Unknown command 'ipp'"},
      {"route add failed\r\n> ", "route add failed"},
      // Marks that must begin a line do not count inside one.
      {"no ERROR here\r\n> ", std::nullopt},
      {"50% done\r\n> ", std::nullopt},
      // Other routers' words, in any letter case.
      {"Failed to add route\r\n> ", "Failed to add route"},
      {"FAILED\r\n> ", "FAILED"},
      {"INVALID\r\n> ", "INVALID"},
      {"Syntax error at 'ip'\r\n> ", "Syntax error at 'ip'"},
      {"Bad command or parameter\r\n> ", "Bad command or parameter"},
      {"UNKNOWN COMMAND\r\n> ", "UNKNOWN COMMAND"},
      {"ErRoR 7\r\n> ", "ErRoR 7"},
      // Leading blanks and colours are set aside.
      {" ERROR: no route\r\n> ", " ERROR: no route"},
      {"\tERROR: no route\r\n> ", "\tERROR: no route"},
      {"\x1b[31mERROR\x1b[0m: no route\r\n> ", "\x1b[31mERROR\x1b[0m: no route"},
      {"  \x1b[1;31m% bad\x1b[0m\r\n> ", "  \x1b[1;31m% bad\x1b[0m"},
      // Words that only look like the marks.
      {"errors: 0\r\n", "errors: 0"},
      {"terror\r\n> ", std::nullopt},
      {"Configuration Successful\r\n> ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalIn(c.answer), c.refusal) << c.answer;
  }
}

TEST(RefusalTest, EachAnswerBelongsToTheLineItFollows) {
  const std::vector<std::string> lines = {"batch add a\r\n", "batch add b\r\n", "batch add c\r\n"};
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> line;
    std::string answer;
  };
  const Case cases[] = {
      {"all taken", "batch add a\r\n> batch add b\r\n> batch add c\r\n> ", std::nullopt, ""},
      {"the second refused",
       "batch add a\r\n> batch add b\r\nERROR: no\r\n> batch add c\r\nERROR: later\r\n> ", 1,
       "ERROR: no"},
      {"the last refused", "batch add a\r\n> batch add b\r\n> batch add c\r\nfailed\r\n> ", 2,
       "failed"},
      // A line that holds a mark of its own is no refusal: only its answer counts.
      {"text before the first echo counts for the first line",
       "ERROR: x\r\n> batch add a\r\n> batch add b\r\n> batch add c\r\n> ", 0, "ERROR: x"},
      {"a missing echo: the answer counts with the line before",
       "batch add a\r\n> ERROR: y\r\n> batch add c\r\n> ", 0, "> ERROR: y"},
  };
  for (const Case& c : cases) {
    const std::optional<Refusal> found = FindRefusal(c.text, lines);
    ASSERT_EQ(found.has_value(), c.line.has_value()) << c.name;
    if (found) {
      EXPECT_EQ(found->line, *c.line) << c.name;
      EXPECT_EQ(found->answer, c.answer) << c.name;
    }
  }
}

TEST(RefusalTest, TheEchoOfALineHoldingAMarkIsNotItsAnswer) {
  // Values that hold the marks are echoed in the lines that set them.
  for (const char* value : {"failed1", "Invalid9", "%public"}) {
    const std::vector<std::string> set = {std::string("snmp access read ") + value + "\r\n"};
    EXPECT_EQ(FindRefusal(set[0] + "> ", set), std::nullopt) << value;
  }
  const std::vector<std::string> lines = {"snmp access read failed-ones\r\n"};
  EXPECT_EQ(FindRefusal("snmp access read failed-ones\r\n> ", lines), std::nullopt);
}

}  // namespace
}  // namespace quorvik
