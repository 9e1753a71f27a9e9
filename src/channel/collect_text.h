// What the channel's reads share, in both paces: the wait of one receive,
// the end of the link, the cut of an exchange's text at the echo of its
// line, and a list read's start-key cut and end-key search. Internal to
// the channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/command_channel.h"
#include "platform/connection.h"
#include "reply/reply_text.h"

namespace quorvik::collect {

inline constexpr std::size_t kCollectReadSize = 2048;

// The caption of every message box the channel shows.
inline constexpr std::string_view kErrorCaption = "Error";
// The login's prompt in the fixed pace: a ">" anywhere after the password.
inline constexpr std::string_view kPrompt = ">";

// How long a read may wait so that, when nothing comes, the time test that
// follows it finds strictly more than limitMs passed since start.
std::uint32_t ReadWaitMs(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs);

// Nothing more can come from a router that closed or a connection that failed.
inline bool Ended(IoStatus status) {
  return status == IoStatus::kClosed || status == IoStatus::kError;
}

// The first occurrence of key in text at or after `from`, in any letter
// case when ignoreCase is set.
std::size_t FindKey(std::string_view text, std::string_view key, std::size_t from, bool ignoreCase);

// Where the next search for a key of this size must start so that a key
// split between what was searched and what came since is still found.
inline std::size_t RescanFrom(std::size_t searchedUpTo, std::size_t keySize) {
  return searchedUpTo >= keySize ? searchedUpTo - keySize + 1 : 0;
}

// The last bytes of text that may begin a key of this size.
std::string KeyCarry(std::string_view text, std::size_t keySize);

// An exchange's text from the echo of its line on. Before the echo has
// come, only the bytes that may begin it are kept: what comes before it
// (unread output of earlier lines) goes to the backlog when there is one,
// else is dropped.
class EchoCut {
 public:
  EchoCut(std::string_view line, std::string* backlog)
      : line_(line), size_(line.size()), backlog_(backlog) {}
  // Takes what the last read appended to `collected`.
  void Take(std::string& collected);
  bool seen() const { return seen_; }
  // The bytes of the echo (the line, or the line with its trailing blanks
  // trimmed: refusal.h, FindEcho); the line's size before it is seen.
  std::size_t size() const { return size_; }

 private:
  std::string_view line_;
  std::size_t size_;
  std::string* backlog_;
  bool seen_ = false;
  std::size_t searched_ = 0;
};

// A list read's text: cut at the start key, then searched for the end keys
// in what came since each was last looked for, so the work stays linear.
// With a prompt given (both paces give one), the end key ">" is the prompt
// rule instead (EndsWithPrompt, after the start key), looked at afresh each
// time: a ">" inside a listing line, or one that ends a read cut by the
// network, does not end the list. (Another end key may be a prompt of its
// own: a list that ends at any one key ends there.)
class ListScan {
 public:
  ListScan(const CommandChannel::ListRead& request, std::string_view prompt);
  // Takes what the last read appended to `text`.
  void Take(std::string& text);
  bool Ended(const std::string& text);

 private:
  const CommandChannel::ListRead& request_;
  std::string_view prompt_;
  bool cut_;
  std::size_t startSearched_ = 0;  // text before this holds no start key
  std::vector<bool> found_;
  std::size_t endSearched_ = 0;  // text before this was looked at for the end keys
};

}  // namespace quorvik::collect
