// Script and RunScript: the one way a page sends a configuration script.
//
// A page builds its action as data, a Script of steps in order (command
// lines, steps of the Wait window's bar, pauses, awaited lines, logins, a
// save, a restart), with no channel; tests compare scripts byte for byte.
// RunScript then sends it through the channel, stepping the Wait window.
//
// Line ends are part of the bytes: a command line ends in "\r\n", while
// the few listings the Line Configuration page reads with "\n" alone
// ("ip nat\n", "bridge device\n", line_listing.h) keep it. Both are what
// this console has always sent and what routers answer to; they stay as
// they are, byte for byte (testdata/listings/README.md lists them).
//
// Two policies. kStopAtFirstFailure (the configuration scripts): the first
// line that is not sent whole, an awaited line that times out, a line the
// router refuses, or a failed login stops the run; sends and awaited lines
// show no box of their own, so the run ends in one honest closing message
// (DescribeScriptFailure), shown in a box captioned "Error". kGoOn (the
// factory-default replay): every step runs whatever came before; the
// channel shows its own message for each failure (a refusal is shown as it
// is found), and the outcome says whether all went well.
//
// Refusals (channel/refusal.h). Every answer to a line that changes the
// router is read, and each is only what follows that line's echo:
// - a queued batch line (a kSend "batch add ...") is not waited for: its
//   answer is read at the next exchange (an awaited or replied line keeps
//   what came before its echo) or, when none comes first, before "batch
//   execute", before the connection is left (a login, a save, a restart)
//   and at the end of the script, by collecting the answers up to the last
//   line's prompt. So a refused "batch add" line never lets "batch execute"
//   go out;
// - any other kSend line acts at once: in a stopping run it is answered
//   (its echo and the prompt, within kAnswersLimitMs) before the next step,
//   so a refused one is the last line the router gets (a going-on run
//   sends its lines back to back);
// - after the prompt of the last line answered, what the router prints
//   before the next line goes out is still that line's answer: it is read
//   (what has come) before every step that sends, for kLateAnswerMs after
//   the prompt at the end of the run, and, before the login that follows
//   "batch execute", until the batch has run (its "batch delay"), so a
//   batch the router reports failed is no success. Text that comes when no
//   line of the run was sent answers nothing of it.
// Lines after which the router closes ("@close", "restart") are not waited
// for. A save step the router confirmed saves what was taken before it
// (ScriptOutcome::changeTaken goes back to false, ::saved is set).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

class CommandChannel;
class WaitWindow;

struct ScriptStep {
  enum class Kind {
    kSend,       // a command line, sent as it is; no reply is read
    kStep,       // one step of the Wait window's bar (with its 200 ms pause)
    kPause,      // ms
    kAwait,      // a command line sent and collected up to the prompt within ms
    kReconnect,  // a fresh login after ms
    kSave,       // "config save", confirmed by the router
    kRestart,    // "restart", then a login once the router is back
    kReply,      // a command line, then its reply after ms (the fixed pace's
                 // pause), read to the prompt in reads of up to readSize
                 // bytes (a one-line change)
    kNote,       // nothing is done: a note for the preview (text)
  };
  Kind kind = Kind::kSend;
  std::string text;  // kSend, kAwait, kReply; kNote's note
  std::uint32_t ms = 0;
  std::uint32_t readSize = 0;  // kReply
  // Answers of this line's own that refuse it as well as the marks of
  // channel/refusal.h do (a line of the answer holding one, in any case).
  std::vector<std::string> refusedWhen;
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
  Script& Reply(std::string line, std::uint32_t pauseMs, std::uint32_t readSize);
  // The line of the step added last is refused, too, by an answer holding
  // `answer` (in any letter case): it is then no change taken.
  Script& RefusedWhen(std::string answer);
  // A note the preview shows at this place (what the run does here that is
  // no command line, or that later lines depend on a reply).
  Script& Note(std::string text);
  Script& Append(const Script& other);
  bool empty() const { return steps_.empty(); }

  const std::vector<ScriptStep>& steps() const { return steps_; }
  // Every line the script sends, in order (awaited and replied lines too;
  // not the save's and the restart's, which the channel sends).
  std::vector<std::string> Lines() const;
  // True when the script runs a batch ("batch execute").
  bool RunsBatch() const;
  // One text per step, for tests and transcripts: the line itself for a
  // send, "(step)", "(pause N)", "(await LINE N)", "(reconnect N)",
  // "(save)", "(restart)".
  std::vector<std::string> Trace() const;

 private:
  std::vector<ScriptStep> steps_;
};

// What the Wait window says, under its message, while a restart step
// waits for the router to come back. During that wait the bar moves on its
// own, from where it stands to where the steps after the restart leave
// room for it (when there is room).
inline constexpr char kRestartWaitText[] = "the router restarts: about 15 s";

enum class ScriptPolicy { kStopAtFirstFailure, kGoOn };

struct ScriptOutcome {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  bool ok = true;
  std::size_t failedStep = kNone;  // the first step that failed
  ScriptStep failed;               // a copy of it
  bool anySent = false;            // at least one line reached the router
  bool batchExecuted = false;      // the router took "batch execute"
  // "batch execute" went out but no answer came (a time-out, a closed
  // connection): whether the router ran the batch is not known.
  bool batchUnknown = false;
  // A line that changes the router was taken (answered, not refused) and
  // not saved since by a save step.
  bool changeTaken = false;
  bool saved = false;  // a save step the router confirmed
  // A restart the router took (not refused): it dropped what it had not
  // saved, and no change line was taken after it.
  bool restarted = false;
  // The line the router refused (complete with its line end) and the line
  // of its answer that refuses; both empty when none was refused.
  std::string refusedLine;
  std::string refusal;
  // A line that acts at once that had already gone out when the refusal of
  // an earlier one came (the last such line); empty when none had.
  std::string sentAfterRefusal;
  std::string lastReply;   // the reply of the last kAwait or kReply step
  bool runsBatch = false;  // the script holds "batch execute"

  // For a run that went on from an earlier one (an action that asks the
  // person something between two scripts): what the earlier run sent still
  // counts.
  void FollowOn(const ScriptOutcome& earlier) {
    anySent = anySent || earlier.anySent;
    batchExecuted = batchExecuted || earlier.batchExecuted;
    // A restart in this part dropped what the earlier parts changed; a
    // change taken in this part comes after the earlier restart.
    const bool takenHere = changeTaken || batchExecuted;
    // A save in this part saved what the earlier parts changed.
    changeTaken = changeTaken || (earlier.changeTaken && !saved && !restarted);
    restarted = restarted || (earlier.restarted && !takenHere);
    saved = saved || earlier.saved;
    runsBatch = runsBatch || earlier.runsBatch;
  }
};

ScriptOutcome RunScript(const Script& script, CommandChannel& channel, WaitWindow& wait,
                        ScriptPolicy policy);

// A command line as a person reads it: without its line end.
std::string ShownLine(std::string_view line);

// What happened, for the one box that ends a stopped run: which step
// failed, and whether the router may now hold part of the new set-up.
std::string DescribeScriptFailure(const ScriptOutcome& outcome);

}  // namespace quorvik
