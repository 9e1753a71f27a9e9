// Script and RunScript: the one way a page sends a configuration script.
//
// A page builds its action as data, a Script of steps in order (command
// lines, steps of the Wait window's bar, pauses, awaited lines, logins, a
// save, a restart), with no channel; tests compare scripts byte for byte.
// RunScript then sends it through the channel, stepping the Wait window.
//
// Two policies. kStopAtFirstFailure (the configuration scripts): the first
// line that is not sent whole, an awaited line that times out, or a failed
// login stops the run; sends and awaited lines show no box of their own, so
// the run ends in one honest closing message (DescribeScriptFailure), shown
// by the caller in a box captioned "Error". kGoOn (the factory-default
// replay): every step runs whatever came before; the channel shows its own
// message for each failure, and the outcome says whether all went well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

class CommandChannel;
class CWAITDLG;

struct ScriptStep {
  enum class Kind {
    kSend,       // a command line, sent as it is; no reply is read
    kStep,       // one step of the Wait window's bar (with its 200 ms pause)
    kPause,      // ms
    kAwait,      // a command line sent and collected up to the prompt within ms
    kReconnect,  // a fresh login after ms
    kSave,       // "config save", confirmed by the router
    kRestart,    // "restart", then a login once the router is back
  };
  Kind kind = Kind::kSend;
  std::string text;  // kSend, kAwait
  std::uint32_t ms = 0;
  bool operator==(const ScriptStep&) const = default;
};

class Script {
 public:
  Script& Send(std::string line);
  Script& Step(int count = 1);
  Script& Pause(std::uint32_t ms);
  Script& Await(std::string line, std::uint32_t limitMs = 5000);
  Script& Reconnect(std::uint32_t delayMs);
  Script& Save();
  Script& Restart();
  Script& Append(const Script& other);

  const std::vector<ScriptStep>& steps() const { return steps_; }
  // Every line the script sends, in order (awaited lines too).
  std::vector<std::string> Lines() const;
  // One text per step, for tests and transcripts: the line itself for a
  // send, "(step)", "(pause N)", "(await LINE N)", "(reconnect N)",
  // "(save)", "(restart)".
  std::vector<std::string> Trace() const;

 private:
  std::vector<ScriptStep> steps_;
};

enum class ScriptPolicy { kStopAtFirstFailure, kGoOn };

struct ScriptOutcome {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  bool ok = true;
  std::size_t failedStep = kNone;  // the first step that failed
  ScriptStep failed;               // a copy of it
  bool anySent = false;            // at least one line reached the router
  bool batchExecuted = false;      // the router took "batch execute"

  // For a run that went on from an earlier one (an action that asks the
  // person something between two scripts): what the earlier run sent still
  // counts.
  void FollowOn(const ScriptOutcome& earlier) {
    anySent = anySent || earlier.anySent;
    batchExecuted = batchExecuted || earlier.batchExecuted;
  }
};

ScriptOutcome RunScript(const Script& script, CommandChannel& channel, CWAITDLG& wait,
                        ScriptPolicy policy);

// What happened, for the one box that ends a stopped run: which step
// failed, and whether the router may now hold part of the new set-up.
std::string DescribeScriptFailure(const ScriptOutcome& outcome);

}  // namespace quorvik
