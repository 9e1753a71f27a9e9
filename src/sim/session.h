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
// When it speaks Telnet (the negotiate and garbage faults) it reads its
// input as a Telnet server does: option commands are no part of a line.
// What a command prints comes from the CommandRunner. Not thread-safe: the
// router calls it under its mutex.
#pragma once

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

  void PrintBanner();
  // The option answers awaited from the console are in: the banner follows.
  void TakeAnswers(const std::vector<TelnetOption>& options);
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
  bool telnet_ = false;  // reads its input as a Telnet server
  TelnetInput telnetInput_;
  std::vector<TelnetOption> awaited_;  // answers the negotiate fault waits for
  bool bannerDue_ = false;
  std::string pending_;    // input not yet ended by "\n"
  bool overLong_ = false;  // the line coming in has passed kMaxLineBytes
  std::vector<OutputChunk> output_;
};

}  // namespace quorvik::sim
