#include "frontends/text/script_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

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

ScriptReader::Read ScriptReader::ReadLine(std::string& text) {
  text.clear();
  std::streambuf& in = *in_.rdbuf();
  bool any = false;
  try {
    if (skipRest_) {
      for (int c = in.sbumpc(); c != '\n'; c = in.sbumpc()) {
        if (c == std::char_traits<char>::eof()) break;
      }
      skipRest_ = false;
    }
    for (int c = in.sbumpc();; c = in.sbumpc()) {
      if (c == std::char_traits<char>::eof()) {
        if (StandardInputFailed()) {
          readError_ = std::strerror(errno != 0 ? errno : EIO);
          in_.setstate(std::ios::badbit);
          return Read::kFailed;
        }
        return any ? Read::kLine : Read::kEnd;
      }
      any = true;
      if (c == '\n') return Read::kLine;
      // The line's own bytes count, not a CR before its line feed.
      if (text.size() > kMaxLineBytes || (text.size() == kMaxLineBytes && c != '\r')) {
        skipRest_ = true;
        return Read::kTooLong;
      }
      text += static_cast<char>(c);
    }
  } catch (const std::ios_base::failure& e) {
    // A file's stream buffer reports a failed read (EIO, a directory, ...)
    // by throwing; it is never the end of the script.
    readError_ = e.code() ? e.code().message() : std::string(e.what());
  } catch (const std::exception& e) {
    readError_ = e.what();
  }
  in_.setstate(std::ios::badbit);
  return Read::kFailed;
}

bool ScriptReader::StandardInputFailed() const {
  // Standard input in step with C stdio reads through getc, which says
  // end of file for an error too: only the stdio stream knows.
  return in_.rdbuf() == std::cin.rdbuf() && std::ferror(stdin) != 0;
}

std::optional<ScriptLine> ScriptReader::Next(std::string_view prompt) {
  std::string text;
  while (true) {
    if (prompt_) *prompt_ << prompt << std::flush;
    // After a failed read the input has nothing more to give.
    const Read read = in_.bad() ? Read::kEnd : ReadLine(text);
    if (read == Read::kEnd) {
      in_.setstate(std::ios::eofbit);
      // A prompt left without an answer ends its line.
      if (prompt_) *prompt_ << '\n' << std::flush;
      return std::nullopt;
    }
    ++lineNumber_;
    ScriptLine line;
    line.number = lineNumber_;
    if (read != Read::kLine) {
      line.error =
          read == Read::kTooLong ? "line too long" : "the script cannot be read: " + readError_;
      return line;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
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
