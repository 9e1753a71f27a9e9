#include "frontends/text/script_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <sstream>
#include <streambuf>
#include <system_error>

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

// Bytes without end and without a line end, as the zero device gives
// them, counted as they are taken.
class EndlessBuffer : public std::streambuf {
 public:
  std::size_t taken = 0;

 protected:
  int_type underflow() override {
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    taken += sizeof chunk_;
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  char chunk_[4096] = {};
};

// A file whose read fails after its first line.
class FailingBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gave_) throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
    gave_ = true;
    setg(line_, line_, line_ + 5);
    return traits_type::to_int_type(line_[0]);
  }

 private:
  char line_[6] = "show\n";
  bool gave_ = false;
};

TEST(ScriptReaderTest, ALineHoldsAtMost64KiB) {
  const std::string longest(ScriptReader::kMaxLineBytes - 5, 'x');
  std::istringstream in("show " + longest + "\r\nshow " + longest + "y\nquit\n");
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive);
    in.clear();
    in.seekg(0);
    std::ostringstream prompts;
    ScriptReader reader(in, interactive ? &prompts : nullptr);
    std::optional<ScriptLine> line = reader.Next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->words, (std::vector<std::string>{"show", longest}));
    line = reader.Next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->number, 2);
    EXPECT_EQ(line->error, "line too long");
    // At the prompt the reader goes on after the long line.
    line = reader.Next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->number, 3);
    EXPECT_EQ(line->words, std::vector<std::string>{"quit"});
  }

  EndlessBuffer zeros;
  std::istream endless(&zeros);
  ScriptReader reader(endless);
  const std::optional<ScriptLine> line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->error, "line too long");
  EXPECT_LE(zeros.taken, ScriptReader::kMaxLineBytes + 4096);
}

TEST(ScriptReaderTest, AFailedReadIsAnErrorNotTheEnd) {
  FailingBuffer failing;
  std::istream in(&failing);
  ScriptReader reader(in);
  std::optional<ScriptLine> line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->words, std::vector<std::string>{"show"});
  line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->number, 2);
  EXPECT_EQ(line->error, "the script cannot be read: Input/output error");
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
