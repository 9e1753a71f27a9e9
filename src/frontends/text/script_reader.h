// ScriptReader: the commands of the text front end, one per line, from a
// script file, standard input or the interactive prompt.
//
// A line is split into words as form templates are (spaces separate, double
// quotes group, C escapes inside quotes); an unquoted word starting with '#'
// starts a comment that runs to the end of the line. Blank and comment lines
// are skipped, but they count for the line numbers in error reports.
#pragma once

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

 private:
  std::istream& in_;
  std::ostream* prompt_;
  int lineNumber_ = 0;
};

}  // namespace quorvik
