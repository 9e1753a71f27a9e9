// SimOptions: how the simulated router behaves, and the faults it can be
// told to show.
//
// Every field may be changed between exchanges through SimRouter::options();
// a change takes effect at the next byte the router handles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quorvik::sim {

enum class Fault {
  kSilentAfterLogin,  // accepts the password, prints ">" once, then nothing ever again
  kDropAfterLines,    // answers dropAfterLines command lines, then closes the connection
  kSplitOutput,       // everything after login arrives in 1..5 byte pieces, 10..40 ms apart
                      // (the first 30..120 ms after the input; all within 2 s of it)
  kGarbage,           // NUL, Telnet IAC sequences and high bytes in the banner and between lines
  kCrLfEcho,          // a line ending in a bare "\n" is echoed with "\r\n"
  kWrongPassword,     // no password is ever accepted
  kLineDown,          // the ADSL line never reaches showtime
  // As a standard Telnet server: offers options at connect (DO TERMINAL-TYPE,
  // WILL ECHO, WILL SUPPRESS-GO-AHEAD, DO NAWS) and prints the banner and
  // the password prompt only once each offer has been answered.
  kNegotiate,
  kBytePrompt,     // the password prompt arrives a byte at a time, 50 ms apart
  kCrNul,          // output lines end in CR NUL CR LF, as a command line behind a
                   // Telnet server prints "\r\n" (the bare CR sent as CR NUL)
  kRefusalPrompt,  // every password is refused and asked again with "Password> "
  kCloseMidReply,  // the first command's reply stops halfway and the connection closes
  kBigListing,     // every command's output starts with a 64 KB listing
};

// "silent", "drop", "split", "garbage", "crlf-echo", "wrong-password",
// "line-down", "negotiate", "byte-prompt", "cr-nul", "refusal-prompt",
// "close-mid-reply", "big-listing"; nullopt for anything else.
std::optional<Fault> FaultFromName(std::string_view name);
std::string_view FaultName(Fault fault);

struct SimOptions {
  std::string password = "admin";
  // After "restart" the router refuses connections this long, then comes
  // back with the saved configuration.
  std::uint32_t restartDownMs = 10000;
  std::set<Fault> faults;
  int dropAfterLines = 3;  // for Fault::kDropAfterLines
  // Where "config save" keeps the saved configuration between runs; read
  // when the router is made.
  std::optional<std::filesystem::path> stateFile;
  // Word 4 of the "version" line: one word, no spaces.
  std::string firmwareVersion = "4.1.7";
  // Seeds the line's drift and the pieces of the split and garbage faults,
  // so every run with the same seed prints the same bytes.
  std::uint32_t seed = 1;
  // For a person at a Telnet client: WILL ECHO and WILL SUPPRESS-GO-AHEAD
  // are offered at connect (the banner does not wait for the answers). A
  // client that takes them leaves the echo to the router, which then echoes
  // what is typed as it comes (never the password); one that refuses ECHO
  // echoes for itself, and the router echoes nothing. Off by default: the
  // router the console is made for negotiates nothing.
  bool telnet = false;

  bool Has(Fault fault) const { return faults.count(fault) != 0; }
};

}  // namespace quorvik::sim
