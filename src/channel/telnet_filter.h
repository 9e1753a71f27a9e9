// TelnetFilter: the Telnet layer under every receive of the channel.
//
// A router's command line may sit behind a standard Telnet server, which
// offers options as soon as a client connects and waits for the answers
// before it starts the command line. The filter answers as a minimal client
// does (RFC 854/855, without loops as RFC 1143 describes): it accepts the
// server's WILL ECHO and WILL SUPPRESS-GO-AHEAD (the router keeps echoing
// every line), refuses every other WILL with DONT and every DO with WONT,
// and sends nothing for a command that would not change an option's state
// (a WILL it has accepted already, a DONT, a WONT of an option that is off).
//
// It removes Telnet commands and subnegotiations from the text, IAC IAC
// standing for one 0xFF byte, and drops NUL bytes (a Telnet server sends a
// bare carriage return as CR NUL). Its state carries over from one read to
// the next, so a command split between two reads is still removed whole.
// With a router that never sends IAC, nothing is answered and only NUL
// bytes are removed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvik {

class TelnetFilter {
 public:
  static constexpr unsigned char kIac = 255;
  static constexpr unsigned char kDont = 254;
  static constexpr unsigned char kDo = 253;
  static constexpr unsigned char kWont = 252;
  static constexpr unsigned char kWill = 251;
  static constexpr unsigned char kSb = 250;
  static constexpr unsigned char kSe = 240;
  static constexpr unsigned char kEcho = 1;
  static constexpr unsigned char kSuppressGoAhead = 3;

  // Appends the text in `bytes` to `text` and the answers they call for to
  // `answers` (to be sent to the router as they are).
  void Take(std::string_view bytes, std::string& text, std::string& answers);

  // A new connection: no command is half read and every option is off.
  void Reset();

 private:
  enum class State { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationIac };

  void Command(unsigned char byte);
  void Option(unsigned char option, std::string& answers);

  State state_ = State::kData;
  unsigned char verb_ = 0;
  std::array<bool, 256> serverOption_{};  // options the server has, as we agreed to them
};

}  // namespace quorvik
