#include "channel/collect_text.h"

#include <algorithm>

#include "channel/prompt_rule.h"
#include "channel/refusal.h"
#include "platform/clock.h"

namespace quorvik::collect {

namespace {

constexpr std::string_view kPromptKey = ">";

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::uint32_t ReadWaitMs(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs) {
  return RemainingMs(start, now, limitMs) + 1;
}

std::size_t FindKey(std::string_view text, std::string_view key, std::size_t from,
                    bool ignoreCase) {
  if (!ignoreCase) return text.find(key, from);
  const auto at = std::search(
      text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
      key.begin(), key.end(), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
  return at == text.end() && !key.empty() ? std::string_view::npos
                                          : static_cast<std::size_t>(at - text.begin());
}

std::string KeyCarry(std::string_view text, std::size_t keySize) {
  const std::size_t keep = keySize > 0 ? keySize - 1 : 0;
  return std::string(text.substr(text.size() - std::min(text.size(), keep)));
}

void EchoCut::Take(std::string& collected) {
  if (seen_) return;
  const EchoAt found = FindEcho(collected, line_, RescanFrom(searched_, line_.size()));
  const std::size_t echo = found.at;
  if (!found.found()) {
    std::string carry = KeyCarry(collected, line_.size());
    if (backlog_) backlog_->append(collected, 0, collected.size() - carry.size());
    collected = std::move(carry);
    searched_ = collected.size();
    return;
  }
  if (backlog_) backlog_->append(collected, 0, echo);
  collected.erase(0, echo);
  size_ = found.size;
  seen_ = true;
}

ListScan::ListScan(const CommandChannel::ListRead& request, std::string_view prompt)
    : request_(request),
      prompt_(prompt),
      cut_(request.startKey.empty()),
      found_(request.endKeys.size(), false) {}

void ListScan::Take(std::string& text) {
  if (cut_) return;
  const std::size_t at =
      FindKey(text, request_.startKey, RescanFrom(startSearched_, request_.startKey.size()),
              request_.ignoreCase);
  startSearched_ = text.size();
  if (at == std::string::npos) return;
  text.erase(0, at);
  cut_ = true;
  // What was looked at moved with the cut; look at the rest again.
  std::fill(found_.begin(), found_.end(), false);
  endSearched_ = 0;
}

bool ListScan::Ended(const std::string& text) {
  bool any = false, all = true;
  for (std::size_t i = 0; i < request_.endKeys.size(); ++i) {
    const std::string_view key = request_.endKeys[i];
    if (!prompt_.empty() && key == kPromptKey) {
      // Whether the text ends with the prompt changes with every read.
      found_[i] = cut_ && EndsWithPrompt(text, request_.startKey.size(), prompt_);
    } else if (!found_[i]) {
      found_[i] = FindKey(text, key, RescanFrom(endSearched_, key.size()), request_.ignoreCase) !=
                  std::string_view::npos;
    }
    any = any || found_[i];
    all = all && found_[i];
  }
  endSearched_ = text.size();
  return request_.allEndKeys ? all : any;
}

}  // namespace quorvik::collect
