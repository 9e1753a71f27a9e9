#include "channel/prompt_rule.h"

#include <algorithm>

namespace quorvik {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HoldsPasswordWord(std::string_view text) {
  constexpr std::string_view kWord = "password";
  return std::search(text.begin(), text.end(), kWord.begin(), kWord.end(),
                     [](char a, char b) { return LowerAscii(a) == b; }) != text.end();
}

}  // namespace

void TakeLoginText(std::string& tail, std::string_view text) {
  const std::size_t lastBreak = text.find_last_of("\r\n");
  if (lastBreak != std::string_view::npos) {
    tail.assign(text.substr(lastBreak + 1));
  } else {
    tail.append(text);
  }
  // One byte more than a prompt may have keeps the tail "too long".
  if (tail.size() > kMaxPromptBytes + 1) tail.erase(0, tail.size() - (kMaxPromptBytes + 1));
}

std::string PromptFromLoginTail(std::string_view tail) {
  const std::string_view core = WithoutTrailingBlanks(tail);
  if (core.empty() || tail.size() > kMaxPromptBytes) return {};
  if (core.find('>') == std::string_view::npos || HoldsPasswordWord(core)) return {};
  return std::string(tail);
}

bool EndsWithPrompt(std::string_view text, std::size_t from, std::string_view prompt) {
  const std::string_view core = WithoutTrailingBlanks(prompt);
  if (core.empty()) return false;
  const std::string_view body = WithoutTrailingBlanks(text);
  if (body.size() < core.size() || body.substr(body.size() - core.size()) != core) return false;
  const std::size_t at = body.size() - core.size();
  return at > 0 && at >= from && IsLineBreak(body[at - 1]);
}

bool LineBeginsWithPrompt(std::string_view lastLine, std::string_view prompt) {
  const std::string_view core = WithoutTrailingBlanks(prompt);
  return !core.empty() && lastLine.starts_with(core);
}

}  // namespace quorvik
