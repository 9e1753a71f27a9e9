// The simulated router fed fuzzed console bytes after a good login, in
// pieces with virtual time between them, with faults switched on by the
// input. quorvik-router-sim serves this dialogue to anything on loopback,
// so no input may crash it or make it misbehave.
//
// Input: byte 0 holds switches (bit 0: split output; bit 1: garbage;
// bit 2: CR LF echo; bit 3: line down; bit 4: negotiate; bit 5: CR NUL line
// ends; bit 6: close in mid-reply; bit 7: a prompt a byte at a time; the
// 64 KB listing is left out: it makes every run slow and reads no input).
// Then records of
// [gap][length][bytes]: each piece is fed gap * 100 ms after the one before
// it.
//
// Properties: nothing crashes; while the session is open, every complete
// line fed is echoed, in order, byte for byte (CR LF for a bare LF with the
// CR LF echo fault; when the router speaks Telnet, Telnet commands taken
// out and a CR ending the line as CR LF, an LF or NUL right after it being
// no part of the next); once ended, the session stays ended. With the
// negotiate fault the echo is checked only until the input answers the
// router's ECHO: after a DO ECHO it echoes key by key (and rubs out), after
// a DONT ECHO not at all, both told apart by the session tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/sim_router.h"
#include "sim/telnet_input.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  using sim::Fault;
  if (size < 1) return 0;
  const std::uint8_t switches = data[0];
  sim::SimOptions options;
  options.restartDownMs = 1000;
  if (switches & 1) options.faults.insert(Fault::kSplitOutput);
  if (switches & 2) options.faults.insert(Fault::kGarbage);
  if (switches & 4) options.faults.insert(Fault::kCrLfEcho);
  if (switches & 8) options.faults.insert(Fault::kLineDown);
  if (switches & 16) options.faults.insert(Fault::kNegotiate);
  if (switches & 32) options.faults.insert(Fault::kCrNul);
  if (switches & 64) options.faults.insert(Fault::kCloseMidReply);
  if (switches & 128) options.faults.insert(Fault::kBytePrompt);
  const bool crLfEcho = (switches & 4) != 0;
  // The router reads its input as a Telnet server when it speaks Telnet.
  const bool telnet = (switches & (2 | 16)) != 0;
  const bool negotiates = (switches & 16) != 0;
  sim::TelnetInput telnetInput;
  bool echoAnswered = false;  // the input said DO or DONT ECHO
  bool afterCr = false;

  VirtualClock clock(0xFFFFF000u);  // timers run across the counter's wrap
  sim::SimRouter router(options, clock);
  const std::optional<sim::SessionId> session = router.OpenSession();
  Check(session.has_value());
  router.Input(*session, options.password + "\r\n");

  std::string output;
  const auto take = [&] {
    for (sim::OutputChunk& chunk : router.TakeOutput(*session)) output += chunk.bytes;
  };
  take();
  std::size_t echoedUpTo = output.size();
  std::string partial;
  bool ended = false;

  std::size_t i = 1;
  while (i + 2 <= size) {
    clock.Advance(static_cast<std::uint32_t>(data[i]) * 100u);
    const std::size_t length = data[i + 1] < size - i - 2 ? data[i + 1] : size - i - 2;
    const std::string piece(reinterpret_cast<const char*>(data) + i + 2, length);
    i += 2 + length;

    router.Poll();
    const bool endedBefore = router.SessionEnded(*session);
    Check(!ended || endedBefore);
    ended = endedBefore;
    router.Input(*session, piece);
    take();
    if (ended) continue;

    // The echoes of the lines this piece completed, up to the first one
    // that may have ended the session.
    std::string data;
    if (telnet) {
      std::vector<sim::TelnetOption> options;
      telnetInput.Take(piece, data, options);
      for (const sim::TelnetOption& o : options) {
        const bool doOrDont = o.verb == sim::TelnetInput::kDo || o.verb == sim::TelnetInput::kDont;
        if (negotiates && o.option == 1 && doOrDont) echoAnswered = true;
      }
    } else {
      data = piece;
    }
    if (echoAnswered) continue;
    std::vector<std::string> lines;
    for (const char c : data) {
      if (afterCr) {
        afterCr = false;
        if (c == '\n' || c == '\0') continue;
      }
      if (c == '\n') {
        lines.push_back(partial + "\n");
        partial.clear();
      } else if (c == '\r' && telnet) {
        lines.push_back(partial + "\r\n");
        partial.clear();
        afterCr = true;
      } else {
        partial += c;
      }
    }
    for (std::string& line : lines) {
      if (crLfEcho && (line.size() < 2 || line[line.size() - 2] != '\r')) {
        line.insert(line.size() - 1, "\r");
      }
      const std::size_t echo = output.find(line, echoedUpTo);
      if (echo == std::string::npos && router.SessionEnded(*session)) break;
      Check(echo != std::string::npos);
      echoedUpTo = echo + line.size();
    }
    if (router.SessionEnded(*session)) partial.clear();
  }
  router.CloseSession(*session);
  return 0;
}
