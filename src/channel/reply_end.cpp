#include "channel/reply_end.h"

#include <algorithm>

#include "channel/refusal.h"

namespace quorvik {

void ReplyEnd::Sent(std::string_view line) {
  line_.assign(line);
  carry_.clear();
  awaiting_ = !line_.empty();
  echoSeen_ = false;
}

void ReplyEnd::Received(std::string_view text) {
  if (!awaiting_ || text.empty()) return;
  if (!echoSeen_) {
    const std::string seen = carry_ + std::string(text);
    const EchoAt found = FindEcho(seen, line_);
    const std::size_t echo = found.at;
    if (!found.found()) {
      const std::size_t keep = std::min(seen.size(), line_.size() - 1);
      carry_ = seen.substr(seen.size() - keep);
      return;
    }
    echoSeen_ = true;
    carry_.clear();
    if (seen.find('>', echo + found.size) != std::string::npos) awaiting_ = false;
    return;
  }
  if (text.find('>') != std::string_view::npos) awaiting_ = false;
}

void ReplyEnd::Reset() {
  line_.clear();
  carry_.clear();
  awaiting_ = false;
  echoSeen_ = false;
}

}  // namespace quorvik
