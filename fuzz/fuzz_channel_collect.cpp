// RouterLogin and SendAndCollect fed fuzzed router bytes through the fake
// connection on the virtual clock.
//
// Input: byte 0 holds switches (bit 0: the router closes after its last
// read; bits 1-2: how many commands to collect; bit 3: a SendCommand line
// goes first; bits 4-7: the start tick, near the counter's wrap). Then
// records of [gap][length][bytes]: each is one read arriving gap * 64 ms
// after the one before it (counted from the connect).
//
// Properties: nothing hangs (every wait ends within its limits on the
// virtual clock), a failed collect leaves the reply empty, a successful one
// starts with the echo of the command and holds a ">".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

const char* const kCommands[] = {"bsp mode\r\n", "ip route\r\n", "version\n"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  if (size < 1) return 0;
  const std::uint8_t switches = data[0];
  const std::uint32_t start = 0xFFFFFFFFu - static_cast<std::uint32_t>(switches >> 4) * 1500u;
  VirtualClock clock(start);
  FakeNetwork network(clock);
  RecordingReporter reporter(&clock);
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword("pw");

  FakeLink& link = network.ScriptNext();
  std::uint32_t at = 0;
  std::size_t i = 1;
  while (i + 2 <= size) {
    at += static_cast<std::uint32_t>(data[i]) * 64u;
    const std::size_t length = data[i + 1] < size - i - 2 ? data[i + 1] : size - i - 2;
    link.ArriveAfterConnect(at, std::string(reinterpret_cast<const char*>(data) + i + 2, length));
    i += 2 + length;
  }
  if (switches & 1) link.CloseAfterConnect(at + 1);

  const bool loggedIn = channel.RouterLogin();
  Check(loggedIn == channel.IsOpen());
  // The pauses, at most 5001 ms for the prompt and 8001 ms for ">" (plus
  // one retry sleep each when the router has closed).
  Check(static_cast<std::uint32_t>(clock.NowMs() - start) <= 600u + 5051u + 8051u);
  if (!loggedIn) {
    Check(reporter.boxes.size() == 1);
    return 0;
  }

  if (switches & 8) channel.SendCommand("batch add ip nat on\r\n");
  const int commands = (switches >> 1) & 3;
  for (int c = 0; c < commands; ++c) {
    const std::string command = kCommands[c];
    std::string reply = "stale";
    const std::uint32_t before = clock.NowMs();
    const bool ok = channel.SendAndCollect(command, reply, 5000);
    // 100 ms, then reads every 500 ms until a read ends after the limit.
    Check(static_cast<std::uint32_t>(clock.NowMs() - before) <= 100u + 5001u + 500u);
    if (ok) {
      Check(reply.compare(0, command.size(), command) == 0);
      Check(reply.find('>') != std::string::npos);
    } else {
      Check(reply.empty());
    }
    Check(channel.IsOpen());
  }
  return 0;
}
