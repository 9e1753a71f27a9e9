// A property of the transcript: for any bytes a router sends, cut into any
// reads, the file never holds the password where it stands as one (the
// line typed at the password prompt, its echo) nor a secret after a
// secret marker, in either direction, and what it records of the router's
// text is that text masked as one whole stream (the echo of the password
// masked where the password was sent), however the reads cut it.
//
// Input: byte 0 holds switches (bit 0: the router gives the ">" prompt at
// once; bits 1-2: how many commands are collected; bit 3: a line holding
// the second secret is sent in two pieces). Byte 1: the password's length
// (1..16), then its bytes; byte 2 of the rest: the second secret's length
// (1..16), then its bytes. Secret bytes are mapped into printable ASCII
// other than "*" (the mask's own character). Then records of
// [gap][length][bytes], each one read arriving gap * 16 ms after the one
// before; in them a 0x01 byte stands for the password and 0x02 for the
// second secret, so that the fuzzer meets them often.
//
// Checks, on the records read back from the file: the line sent at the
// password prompt is the mask, and the write community split over two sends
// is masked; the received bytes are exactly the Telnet filter's text of
// every byte the connection gave, masked in one piece (with the channel's
// secret markers, so a 0x03 byte stands for "welogin " to meet its masked
// words too, and the echo of the password masked after the bytes that had
// come when it was sent).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/secret_mask.h"
#include "channel/telnet_filter.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "channel/transcript.h"
#include "platform/escape.h"

namespace {
using namespace quorvik;

void Check(bool ok) {
  if (!ok) std::abort();
}

const std::filesystem::path& File() {
  static const std::filesystem::path file = [] {
    char dir[] = "/tmp/quorvik_fuzz_transcript_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::filesystem::path(dir) / "t.log";
  }();
  return file;
}

// Every byte the connections gave the channel, in order.
// Also where, in those bytes, the password line went out.
class LoggingConnection : public Connection {
 public:
  LoggingConnection(std::unique_ptr<Connection> inner, std::string& log,
                    const std::string& passwordLine, std::size_t& firstSend)
      : inner_(std::move(inner)), log_(log), passwordLine_(passwordLine), firstSend_(firstSend) {}
  bool Open() override { return inner_->Open(); }
  bool Connect(const std::string& h, std::uint16_t p, std::uint32_t t) override {
    return inner_->Connect(h, p, t);
  }
  long Send(std::string_view d) override {
    if (firstSend_ == std::string::npos && d == passwordLine_) firstSend_ = log_.size();
    return inner_->Send(d);
  }
  ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override {
    const ReceiveResult r = inner_->Receive(buffer, size, timeoutMs);
    if (r.status == IoStatus::kOk) log_.append(buffer, r.count);
    return r;
  }
  void ShutdownSend() override { inner_->ShutdownSend(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Connection> inner_;
  std::string& log_;
  const std::string& passwordLine_;
  std::size_t& firstSend_;
};

class LoggingNetwork : public Network {
 public:
  LoggingNetwork(Network& inner, std::string& log) : inner_(inner), log_(log) {}
  std::unique_ptr<Connection> CreateConnection() override {
    auto c = inner_.CreateConnection();
    return c ? std::make_unique<LoggingConnection>(std::move(c), log_, passwordLine, firstSend)
             : nullptr;
  }
  std::string passwordLine;
  std::size_t firstSend = std::string::npos;

 private:
  Network& inner_;
  std::string& log_;
};

std::string Secret(const std::uint8_t* data, std::size_t size, std::size_t& i) {
  std::string secret;
  if (i >= size) return "pw";
  const std::size_t length = 1 + data[i++] % 16;
  for (std::size_t k = 0; k < length && i < size; ++k) {
    char c = static_cast<char>(0x21 + data[i++] % 94);
    if (c == '*') c = '+';
    secret += c;
  }
  return secret.empty() ? "pw" : secret;
}

const char* const kCommands[] = {"bsp mode\r\n", "snmp access list\r\n", "version\r\n"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t switches = data[0];
  std::size_t i = 1;
  const std::string password = Secret(data, size, i);
  const std::string community = Secret(data, size, i);

  VirtualClock clock(1000);
  FakeNetwork fake(clock);
  std::string given;
  LoggingNetwork network(fake, given);
  network.passwordLine = password + "\r\n";
  RecordingReporter reporter(&clock);
  FakeLink& link = fake.ScriptNext();
  link.ArriveAfterConnect(0, "password: ");
  if (switches & 1) link.ArriveAfterConnect(1, "\r\n> ");
  std::uint32_t at = 2;
  while (i + 2 <= size) {
    at += static_cast<std::uint32_t>(data[i]) * 16u;
    const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
    std::string bytes;
    for (std::size_t k = 0; k < length; ++k) {
      const char c = static_cast<char>(data[i + 2 + k]);
      bytes += c == '\x01'   ? password
               : c == '\x02' ? community
               : c == '\x03' ? std::string("welogin ")
                             : std::string(1, c);
    }
    link.ArriveAfterConnect(at, std::move(bytes));
    i += 2 + length;
  }

  std::vector<SecretMarker> markers;
  {
    Transcript transcript(File());
    Check(transcript.ok());
    CommandChannel channel(network, clock, reporter);
    channel.SetTranscript(&transcript);
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword(password);
    channel.AddSecret(community);
    markers = channel.SecretMarkers();
    if (channel.RouterLogin()) {
      for (int c = 0; c < ((switches >> 1) & 3); ++c) {
        std::string reply;
        channel.SendAndCollect(kCommands[c], reply, 5000);
      }
      if (switches & 8) {
        const std::size_t half = community.size() / 2;
        channel.SendRaw("ip snmp access write " + community.substr(0, half));
        channel.SendRaw(community.substr(half) + "\r\n");
      }
      char buffer[64];
      channel.ReceiveRaw(buffer, sizeof buffer, 100);
    }
    channel.DropConnection();
    channel.SetTranscript(nullptr);
  }

  std::string received, sent;
  std::ifstream in(File(), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // "YYYY-MM-DDTHH:MM:SS.mmm D payload"
    Check(line.size() >= 26 && line[23] == ' ' && line[25] == ' ');
    const std::string payload = UnescapeC(line.substr(26));
    if (line[24] == '<') received += payload;
    if (line[24] == '>') sent += payload;
  }
  if (network.firstSend != std::string::npos) {
    Check(sent.rfind("********\r\n", 0) == 0);
  }
  Check(sent.find("access write " + community) == std::string::npos);

  const std::vector<std::string> secrets = {password, community};
  const std::size_t cut = std::min(network.firstSend, given.size());
  TelnetFilter filter;
  std::string before, after, answers;
  filter.Take(given.substr(0, cut), before, answers);
  filter.Take(given.substr(cut), after, answers);
  SecretMask mask;
  std::string expected = mask.Take(before, secrets, markers);
  if (network.firstSend != std::string::npos) expected += mask.MaskEcho(password, secrets, markers);
  expected += mask.Take(after, secrets, markers);
  expected += mask.End();
  Check(received == expected);
  return 0;
}
