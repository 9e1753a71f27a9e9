// FindLineWord on any reply, with the key, line number n and word number k
// taken from the input: byte 0 gives n (-1..6), byte 1 gives k (-1..14),
// byte 2 the key's length (0..15); the key follows, the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reply/reply_text.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int n = static_cast<int>(data[0] % 8) - 1;
  const int k = static_cast<int>(data[1] % 16) - 1;
  std::size_t keyLength = data[2] % 16;
  data += 3;
  size -= 3;
  keyLength = keyLength < size ? keyLength : size;
  const std::string key(reinterpret_cast<const char*>(data), keyLength);
  const std::string reply(reinterpret_cast<const char*>(data) + keyLength, size - keyLength);

  std::string out = "\x01untouched";
  const bool found = quorvik::FindLineWord(reply, key, n, k, out);
  if (!found || k < 1) {
    Check(out == "\x01untouched");
    return 0;
  }
  // A word: no line end and no space, and it stands in the reply once the
  // CRs (which the line loses anywhere in it) are taken out.
  Check(out.find_first_of("\r\n ") == std::string::npos);
  std::string withoutCr;
  for (char c : reply) {
    if (c != '\r') withoutCr += c;
  }
  Check(withoutCr.find(out) != std::string::npos);
  return 0;
}
