// SecretMask: the secrets masked in one direction of the byte stream, for
// the transcript, however the stream is cut into sends or reads.
//
// Every occurrence of a secret becomes "********"; where several secrets
// start at one place the longest wins, and occurrences never overlap.
// Bytes that may be the start of a secret still arriving are held back
// until later bytes show what they are. When the stream ends (the
// connection closes or breaks) bytes still held, which are the start of a
// secret, are given out as the mask, so not even a part of a secret shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

class SecretMask {
 public:
  static constexpr std::string_view kMask = "********";

  // The bytes that can be given out now, masked. Empty secrets are ignored.
  std::string Take(std::string_view bytes, const std::vector<std::string>& secrets);
  // The end of the stream: what is still held, as the mask (empty when
  // nothing is held).
  std::string End();
  bool holding() const { return !held_.empty(); }

 private:
  std::string held_;
};

}  // namespace quorvik
