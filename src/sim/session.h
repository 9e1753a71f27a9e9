// SimSession: one login session of the simulated router, from its banner to
// its close.
//
// It owns the dialogue's shape: the banner and password prompt, the login,
// the byte-for-byte echo, the prompt after each command's output, and every
// fault that changes what the console sees (silence, a dropped connection,
// split output, garbage bytes, the CR LF echo, a password never accepted,
// Telnet option offers, a prompt a byte at a time, CR NUL line ends, a
// refusal re-prompt holding ">", a close in mid-reply, a 64 KB listing,
// lines refused by their start).
// When it speaks Telnet (the negotiate and garbage faults, the telnet
// option) it reads its input as a Telnet server does: option commands are no
// part of a line, and CR LF, CR NUL and a bare CR each end a line (as "\r\n";
// otherwise a line ends at "\n"). When it negotiates (the negotiate fault,
// the telnet option) it answers the client's requests as RFC 1143 says,
// refusing every option but its own ECHO and SUPPRESS-GO-AHEAD, and sends
// nothing for an answer to its own offers (so the console, which only
// answers, gets not one byte more). A client that has taken its ECHO is in
// character mode: what it types is echoed as it comes (never the password),
// and DEL or BS takes back the last character.
// What a command prints comes from the CommandRunner. Not thread-safe: the
// router calls it under its mutex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_options.h"
#include "sim/sim_router.h"
#include "sim/telnet_input.h"

namespace quorvik::sim {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs one command line (its line end removed). Returns the output lines;
  // sets close when the connection is to close after them.
  virtual std::string RunCommand(std::string_view line, bool& close) = 0;
  // A password the router accepts at login besides the configured one (a
  // write community).
  virtual bool AcceptsPassword(std::string_view password) {
    (void)password;
    return false;
  }
};

class SimSession {
 public:
  static constexpr int kPasswordAttempts = 3;
  // A command line longer than this (its line end included) is not run:
  // it is thrown away as it comes, and its end is answered, without an
  // echo, "ERROR: line too long" and the prompt.
  static constexpr std::size_t kMaxLineBytes = 65536;
  static constexpr std::string_view kPrompt = "> ";

  // options stays the router's, so a change of faults takes effect at once.
  SimSession(const SimOptions& options, CommandRunner& runner, std::uint32_t seed);

  // Prints the banner and the password prompt.
  void Start();
  void Feed(std::string_view bytes);
  std::vector<OutputChunk> TakeOutput();
  bool Ended() const { return phase_ == Phase::kEnded; }
  // The router closes the session (restart): nothing more is printed.
  void End() { phase_ = Phase::kEnded; }

 private:
  enum class Phase { kPassword, kCommands, kEnded };

  // The state of an option on one side (RFC 1143, without its queue: this
  // router never changes its mind).
  enum class OptionState : std::uint8_t { kNo, kWantYes, kYes };

  void PrintBanner();
  // The option answers awaited from the console are in: the banner follows.
  void TakeAnswers(const std::vector<TelnetOption>& options);
  // Answers one option command as a Telnet server does.
  void Negotiate(const TelnetOption& command);
  void SendOption(std::uint8_t verb, std::uint8_t option);
  // The line so far ends with `lineEnd`; the line is handled.
  void EndLine(std::string_view lineEnd);
  // Character mode: the last character typed is taken back.
  void EraseCharacter();
  // Character mode: what was typed and not yet echoed is echoed now.
  void EchoTyped();
  bool CharacterMode() const;
  bool ClientEchoes() const;
  void HandleLine(const std::string& line);
  void HandlePassword(std::string_view password);
  void HandleCommand(const std::string& line);
  void RefuseLongLine();
  std::string Echo(const std::string& line) const;
  // Queues text; after login the split fault cuts it into pieces.
  void Print(std::string text, std::uint32_t delayMs = 0);
  std::string GarbageLine();
  std::string WithGarbageLines(const std::string& output);
  // Output lines as the CR NUL fault prints them (the text as it is without it).
  std::string LineEnds(std::string text) const;

  const SimOptions& options_;
  CommandRunner& runner_;
  std::mt19937 random_;
  Phase phase_ = Phase::kPassword;
  bool silent_ = false;
  int failedPasswords_ = 0;
  int commandLines_ = 0;
  bool telnet_ = false;      // reads its input as a Telnet server
  bool negotiates_ = false;  // and answers option commands
  TelnetInput telnetInput_;
  std::vector<TelnetOption> awaited_;  // answers the negotiate fault waits for
  bool bannerDue_ = false;
  std::array<OptionState, 256> ours_{};    // the router's options (ECHO, SGA)
  std::array<OptionState, 256> theirs_{};  // the client's
  std::string pending_;                    // input not yet ended by a line end
  std::size_t echoed_ = 0;                 // how much of pending_ character mode has echoed
  bool afterCr_ = false;   // a CR ended the last line: an LF or NUL after it is its own
  bool overLong_ = false;  // the line coming in has passed kMaxLineBytes
  std::vector<OutputChunk> output_;
};

}  // namespace quorvik::sim
