#include "frontends/text/script_reader.h"

#include "ui/form.h"

namespace quorvik {
namespace {

// Where the comment starts: the first '#' outside quotes that begins a word.
std::size_t CommentStart(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"')
      quoted = true;
    else if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return i;
  }
  return line.size();
}

}  // namespace

std::vector<std::string> SplitScriptLine(std::string_view line) {
  return SplitWords(line.substr(0, CommentStart(line)));
}

std::optional<ScriptLine> ScriptReader::Next(std::string_view prompt) {
  std::string text;
  while (true) {
    if (prompt_) *prompt_ << prompt << std::flush;
    if (!std::getline(in_, text)) {
      // A prompt left without an answer ends its line.
      if (prompt_) *prompt_ << '\n' << std::flush;
      return std::nullopt;
    }
    ++lineNumber_;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ScriptLine line;
    line.number = lineNumber_;
    try {
      line.words = SplitScriptLine(text);
    } catch (const FormError& e) {
      line.error = e.what();
      return line;
    }
    if (!line.words.empty()) return line;
  }
}

}  // namespace quorvik
