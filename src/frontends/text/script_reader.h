// ScriptReader: the commands of the text front end, one per line, from a
// script file, standard input or the interactive prompt.
//
// A line is split into words as form templates are (spaces separate, double
// quotes group, C escapes inside quotes); an unquoted word starting with '#'
// starts a comment that runs to the end of the line. Blank and comment lines
// are skipped, but they count for the line numbers in error reports.
//
// A line holds at most kMaxLineBytes bytes before its line end: a longer one
// is the error "line too long" (at the prompt the rest of it is then
// skipped, so that the next line is read afresh). A failed read is the error
// "the script cannot be read: REASON", never the end of the script.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct ScriptLine {
  int number = 0;  // 1-based line number in the script
  std::vector<std::string> words;
  std::string error;  // set (and words empty) when the line does not split
};

// The words of one line, comment removed. Throws FormError on an
// unterminated quote or a bad escape.
std::vector<std::string> SplitScriptLine(std::string_view line);

class ScriptReader {
 public:
  // Reads from `in`. With a prompt stream, the prompt is written (and
  // flushed) before every line is read: the interactive mode.
  explicit ScriptReader(std::istream& in, std::ostream* prompt = nullptr)
      : in_(in), prompt_(prompt) {}

  bool interactive() const { return prompt_ != nullptr; }

  // The next line holding a command (or a split error); nullopt at the end
  // of the input.
  std::optional<ScriptLine> Next(std::string_view prompt = kPrompt);

  static constexpr std::string_view kPrompt = "quorvik> ";
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

 private:
  enum class Read { kLine, kEnd, kTooLong, kFailed };
  // One line into `text`, without its line end.
  Read ReadLine(std::string& text);
  bool StandardInputFailed() const;

  std::istream& in_;
  std::ostream* prompt_;
  int lineNumber_ = 0;
  bool skipRest_ = false;  // the rest of a line that was too long is still due
  std::string readError_;
};

}  // namespace quorvik
