// CommandRegistry: the simulated router's commands, gathered by family.
//
// A family (family_system.cpp, family_line.cpp, ...) registers handlers
// under their leading words ("bsp mode", "batch add"); a command line runs
// the handler whose words match its first words, the longest match winning,
// so "config reset ppp" and "config save" can live in different families.
// Words are separated by runs of spaces; leading spaces are ignored. A
// family may also register a saver: the command lines that rebuild its part
// of the running configuration from the factory one (list families begin
// with their own flush line). "config save" writes those lines to the
// state file and a later run replays them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/router_state.h"
#include "sim/sim_options.h"

namespace quorvik::sim {

class AdslLine;

// What commands may ask of the router as a whole.
class RouterActions {
 public:
  virtual ~RouterActions() = default;
  virtual const SimOptions& options() const = 0;
  // Running configuration becomes the saved one (and goes to the state
  // file). False when the state file cannot be written.
  virtual bool SaveConfig() = 0;
  // Drops every session; the router is away for restartDownMs.
  virtual void Restart() = 0;
  // Queues the line unless the router can tell now that it cannot take
  // it; then returns the "ERROR: " lines of the refusal (empty when queued).
  virtual std::string QueueBatch(std::string command) = 0;
  virtual std::vector<std::string> QueuedBatch() const = 0;
  virtual void ClearBatch() = 0;
  virtual void SetBatchDelay(std::uint32_t delayMs) = 0;
  // The queue runs once the batch delay has passed; the delay is then 0.
  // Returns the "ERROR: " lines when a queued line cannot run (the batch
  // then does not run at all); empty when it was handed over.
  virtual std::string ExecuteBatch() = 0;
};

struct CommandContext {
  CommandContext(RouterState& state, AdslLine& line, RouterActions& router, std::uint32_t nowMs,
                 bool fromBatch = false)
      : state(state), line(line), router(router), nowMs(nowMs), fromBatch(fromBatch) {}

  RouterState& state;
  AdslLine& line;
  RouterActions& router;
  std::uint32_t nowMs;
  bool fromBatch = false;  // run from the batch queue: the output goes nowhere
  // Replaying the saved configuration: the lines are the router's own, so
  // checks against the rest of the configuration (does the interface
  // exist?) are skipped and the saved state comes back whole.
  bool restoring = false;
  bool closeSession = false;  // set by a handler: the connection closes after the output
  std::string output;         // lines, each ending "\r\n"

  void Print(std::string_view line) {
    output.append(line);
    output.append("\r\n");
  }
};

struct CommandArgs {
  std::vector<std::string> words;  // the words after the matched ones
  std::string rest;                // the text after the matched words, leading spaces removed
};

using CommandHandler = std::function<void(CommandContext&, const CommandArgs&)>;
using ConfigSaver = std::function<void(const RouterState&, std::vector<std::string>&)>;

class CommandRegistry {
 public:
  // words: the leading words, separated by single spaces ("bun list channels").
  void Add(std::string_view words, CommandHandler handler);
  // A command that takes no words after its own: any are refused with
  // "ERROR: usage: WORDS".
  void AddWithoutWords(std::string_view words, CommandHandler handler);
  void AddSaver(ConfigSaver saver);

  // Runs the line (no line end). False when no command matches.
  bool Run(CommandContext& context, std::string_view line) const;
  std::vector<std::string> SaveLines(const RouterState& state) const;

 private:
  struct Entry {
    std::vector<std::string> words;
    CommandHandler handler;
  };
  std::vector<Entry> entries_;
  std::vector<ConfigSaver> savers_;
};

// Words separated by runs of spaces (no empty words).
std::vector<std::string> SplitWords(std::string_view text);

// The lines of a command's output that refuse it (those beginning
// "ERROR"), each ending "\r\n"; empty when the command was taken.
std::string ErrorLines(std::string_view output);

}  // namespace quorvik::sim
