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
#include <vector>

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
  // A command line whose text (its line end removed) starts with one of
  // refusedPrefixes is echoed and answered "ERROR: refused", and not run.
  kRefuse,
};

// "silent", "drop", "split", "garbage", "crlf-echo", "wrong-password",
// "line-down", "negotiate", "byte-prompt", "cr-nul", "refusal-prompt",
// "close-mid-reply", "big-listing", "refuse"; nullopt for anything else.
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

  // Every byte received is kept for SimRouter::Received(), which tests look
  // at. The quorvik-router-sim program and the demo router keep nothing of
  // their input once it is handled, so that a long run, or a client that
  // sends without end, leaves nothing held after the client has gone.
  bool keepReceived = true;

  // For Fault::kRefuse: the starts of the lines refused.
  std::vector<std::string> refusedPrefixes;

  bool Has(Fault fault) const { return faults.count(fault) != 0; }
  // Turns Fault::kRefuse on for lines starting with prefix.
  void Refuse(std::string prefix);
  // True when the refuse fault is on and the line starts with a refused prefix.
  bool Refuses(std::string_view line) const;
};

// A fault as --fault gives it: a name above, or "refuse=PREFIX" (a
// non-empty prefix of printable characters, spaces allowed: "refuse=batch
// add ppp"). False, with options unchanged, for anything else.
bool AddFault(std::string_view spec, SimOptions& options);

}  // namespace quorvik::sim
