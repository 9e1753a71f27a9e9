#include "frontends/text/exec_command.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(PrepareCommandLineTest, UnescapesAndEndsEveryLine) {
  struct Case {
    const char* argument;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"version", "version\r\n"},       {"", "\r\n"},
      {"ip nat\\r\\n", "ip nat\r\n"},   {"fm cat initppp\\n", "fm cat initppp\n"},
      {"say \\x41\\\\", "say A\\\r\n"}, {"a\\r\\nb", std::nullopt},
      {"a\\tb", std::nullopt},          {"a\\x00b", std::nullopt},
      {"a\\x7f", std::nullopt},         {"a\\r", std::nullopt},
      {"a\\r\\r\\n", std::nullopt},     {"a\\n\\n", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PrepareCommandLine(c.argument, error), c.line) << c.argument;
    EXPECT_EQ(error.empty(), c.line.has_value()) << c.argument;
  }
}

}  // namespace
}  // namespace quorvik
