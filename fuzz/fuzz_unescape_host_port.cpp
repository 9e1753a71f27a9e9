// UnescapeC (quorvik-cli's exec lines) and ParseHostPort (--connect-to).
//
// Input: byte 0 picks the part; the rest is the text.
// Properties: UnescapeC undoes EscapeBytes for any bytes and never grows a
// text; a parsed HOST:PORT has a port 1..65535 and a non-empty host, and
// written back in its own form it parses to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/escape.h"
#include "platform/tcp_connection.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    Check(UnescapeC(EscapeBytes(text)) == text);
    Check(UnescapeC(text).size() <= text.size());
    return 0;
  }
  const std::optional<HostPort> parsed = ParseHostPort(text);
  if (!parsed) return 0;
  Check(parsed->port >= 1);
  Check(!parsed->host.empty());
  const bool bracketed = parsed->host.find(':') != std::string::npos;
  const std::string again =
      (bracketed ? "[" + parsed->host + "]" : parsed->host) + ":" + std::to_string(parsed->port);
  const std::optional<HostPort> reparsed = ParseHostPort(again);
  Check(reparsed && reparsed->host == parsed->host && reparsed->port == parsed->port);
  return 0;
}
