#include "channel/refusal.h"

#include <array>

namespace quorvik {

namespace {

// Compared in lower case (refusal.h).
constexpr std::array<std::string_view, 2> kRefusalStarts = {"error", "%"};
constexpr std::array<std::string_view, 5> kRefusalWords = {"failed", "invalid", "unknown command",
                                                           "syntax error", "bad command"};

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The line as the marks are looked for in it: in lower case, without ANSI
// escape sequences (ESC, then "[" and parameters up to a final letter, or
// one more byte) and without its leading blanks.
std::string Plain(std::string_view line) {
  std::string plain;
  plain.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      if (i + 1 < line.size() && line[i + 1] == '[') {
        i += 2;
        while (i < line.size() && !(line[i] >= '@' && line[i] <= '~')) ++i;
      } else {
        ++i;
      }
      continue;
    }
    if (plain.empty() && (line[i] == ' ' || line[i] == '\t')) continue;
    plain.push_back(LowerAscii(line[i]));
  }
  return plain;
}

bool Refuses(std::string_view line, const std::vector<std::string>* also) {
  const std::string plain = Plain(line);
  if (also != nullptr) {
    for (const std::string& answer : *also) {
      std::string lower;
      for (const char c : answer) lower.push_back(LowerAscii(c));
      if (!lower.empty() && plain.find(lower) != std::string::npos) return true;
    }
  }
  for (std::string_view start : kRefusalStarts) {
    if (std::string_view(plain).substr(0, start.size()) == start) return true;
  }
  for (std::string_view word : kRefusalWords) {
    if (plain.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string TrimmedEcho(std::string_view line) {
  const std::size_t lastByte = line.find_last_not_of("\r\n");
  if (lastByte == std::string_view::npos) return std::string(line);
  const std::size_t body = lastByte + 1;
  std::size_t keep = body;
  while (keep > 0 && (line[keep - 1] == ' ' || line[keep - 1] == '\t')) --keep;
  return std::string(line.substr(0, keep)) + std::string(line.substr(body));
}

EchoAt FindEcho(std::string_view text, std::string_view line, std::size_t from) {
  EchoAt echo;
  if (line.empty()) return echo;
  const std::size_t whole = text.find(line, from);
  if (whole != std::string_view::npos) echo = {whole, line.size()};
  const std::string trimmed = TrimmedEcho(line);
  if (trimmed.size() != line.size() && !trimmed.empty()) {
    const std::size_t cut = text.find(trimmed, from);
    if (cut != std::string_view::npos && cut < echo.at) echo = {cut, trimmed.size()};
  }
  return echo;
}

std::optional<std::string> RefusalIn(std::string_view answer,
                                     const std::vector<std::string>* also) {
  while (!answer.empty()) {
    const std::size_t end = answer.find_first_of("\r\n");
    std::string_view line = answer.substr(0, end);
    // The prompt may stand before what the router printed (a router that
    // does not echo): the answer then starts after it.
    const std::size_t prompt = line.find("> ");
    if (Refuses(line, also) ||
        (prompt != std::string_view::npos && Refuses(line.substr(prompt + 2), also))) {
      return std::string(line);
    }
    if (end == std::string_view::npos) break;
    answer.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::optional<Refusal> FindRefusal(std::string_view text, const std::vector<std::string>& lines,
                                   const std::vector<const std::vector<std::string>*>& also) {
  const auto alsoFor = [&](std::size_t i) { return i < also.size() ? also[i] : nullptr; };
  std::size_t owner = 0;   // the line the text from `from` on answers
  std::size_t from = 0;    // where that answer starts
  std::size_t search = 0;  // where the next echo is looked for
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const EchoAt echo = FindEcho(text, lines[i], search);
    if (!echo.found()) continue;
    if (const auto refused = RefusalIn(text.substr(from, echo.at - from), alsoFor(owner))) {
      return Refusal{owner, *refused};
    }
    owner = i;
    from = echo.at + echo.size;
    search = from;
  }
  if (from <= text.size()) {
    if (const auto refused = RefusalIn(text.substr(from), alsoFor(owner))) {
      return Refusal{owner, *refused};
    }
  }
  return std::nullopt;
}

}  // namespace quorvik
