#include "frontends/text/script_reader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvik {
namespace {

TEST(ScriptReaderTest, SplitsWordsAndDropsComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"set Name  value", {"set", "Name", "value"}},
      {"set \"Router IP Address:\" \"a b\\tc\"", {"set", "Router IP Address:", "a b\tc"}},
      {"# a comment line", {}},
      {"click OK # press it", {"click", "OK"}},
      {"set Name a#b", {"set", "Name", "a#b"}},
      {"set Name \"# not a comment\"", {"set", "Name", "# not a comment"}},
      {"set Name \"say \\\"hi\\\" # still quoted\" # comment",
       {"set", "Name", "say \"hi\" # still quoted"}},
      {"set Name \"\"", {"set", "Name", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitScriptLine(c.line), c.words) << c.line;
}

TEST(ScriptReaderTest, CountsEveryLineAndReportsSplitErrors) {
  std::istringstream in("# header\n\nshow\r\n  \nset x \"open\nquit");
  ScriptReader reader(in);
  std::optional<ScriptLine> line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->number, 3);
  EXPECT_EQ(line->words, std::vector<std::string>{"show"});
  line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->number, 5);
  EXPECT_TRUE(line->words.empty());
  EXPECT_NE(line->error.find("unterminated quote"), std::string::npos);
  line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->number, 6);
  EXPECT_FALSE(reader.Next());
}

TEST(ScriptReaderTest, InteractiveReaderPromptsBeforeEveryLine) {
  std::istringstream in("\nshow\n");
  std::ostringstream prompts;
  ScriptReader reader(in, &prompts);
  EXPECT_TRUE(reader.interactive());
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(prompts.str(), "quorvik> quorvik> ");
  EXPECT_FALSE(reader.Next("yes or no> "));
  EXPECT_EQ(prompts.str(), "quorvik> quorvik> yes or no> \n");
}

}  // namespace
}  // namespace quorvik
