#include "channel/refusal.h"

#include <array>

namespace quorvik {

namespace {

constexpr std::array<std::string_view, 4> kRefusalStarts = {"ERROR", "Error", "error", "%"};
constexpr std::array<std::string_view, 4> kRefusalWords = {"Invalid", "invalid", "Unknown command",
                                                           "failed"};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool Refuses(std::string_view line) {
  for (std::string_view start : kRefusalStarts) {
    if (StartsWith(line, start)) return true;
  }
  for (std::string_view word : kRefusalWords) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> RefusalIn(std::string_view answer) {
  while (!answer.empty()) {
    const std::size_t end = answer.find_first_of("\r\n");
    std::string_view line = answer.substr(0, end);
    // The prompt may stand before what the router printed (a router that
    // does not echo): the answer then starts after it.
    const std::size_t prompt = line.find("> ");
    if (Refuses(line) || (prompt != std::string_view::npos && Refuses(line.substr(prompt + 2)))) {
      return std::string(line);
    }
    if (end == std::string_view::npos) break;
    answer.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::optional<Refusal> FindRefusal(std::string_view text, const std::vector<std::string>& lines) {
  std::size_t owner = 0;    // the line the text from `from` on answers
  std::size_t from = 0;     // where that answer starts
  std::size_t search = 0;   // where the next echo is looked for
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t echo = lines[i].empty() ? std::string_view::npos : text.find(lines[i], search);
    if (echo == std::string_view::npos) continue;
    if (const auto refused = RefusalIn(text.substr(from, echo - from))) {
      return Refusal{owner, *refused};
    }
    owner = i;
    from = echo + lines[i].size();
    search = from;
  }
  if (from <= text.size()) {
    if (const auto refused = RefusalIn(text.substr(from))) return Refusal{owner, *refused};
  }
  return std::nullopt;
}

}  // namespace quorvik
