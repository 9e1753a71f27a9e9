// ReplyEnd: follows the router's text to tell whether the answer to the last
// line sent has ended. The router echoes each line byte for byte, then
// prints its answer, then its ">" prompt (nothing else it prints holds ">").
//
// The channel feeds it every line it sends and every text it receives; when
// an exchange is cut short (a refresh ended by the person's action), the
// channel reads and drops the rest of that answer before the next line goes
// out, so that the next exchange starts in step. Before the echo has come
// only the bytes that may begin it are kept: what it holds is bounded by
// the size of the line.
#pragma once

#include <string>
#include <string_view>

namespace quorvik {

class ReplyEnd {
 public:
  // A line went out: from now on its answer is awaited (an earlier line's
  // answer no longer is).
  void Sent(std::string_view line);
  // Text the router printed, in order, however the reads cut it.
  void Received(std::string_view text);
  // True when no answer is awaited: nothing was sent since the last Reset,
  // or the echo of the last line sent and a prompt after it have come.
  bool Ended() const { return !awaiting_; }
  // A new stream (a new connection): nothing is awaited.
  void Reset();

 private:
  std::string line_;
  std::string carry_;  // the last bytes before the echo, which may begin it
  bool awaiting_ = false;
  bool echoSeen_ = false;
};

}  // namespace quorvik
