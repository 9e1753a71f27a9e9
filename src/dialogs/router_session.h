// RouterSession: what the pages and dialogs may ask of the router, and no
// more.
//
// A page holds a RouterSession, never the CommandChannel. It reads its
// listings here (RouterRead), sends every change through the runner
// (change_runner.h, which reaches the channel through the session), names
// the secrets the transcript and the boxes mask, and asks whether a
// person's action cut a background read short. quorvik_dialogs links the
// channel privately, so a page that includes the channel's header (to reach
// its send operations) is refused by the layer check.
//
// A read is one reading of the router by a page: a fresh login first when
// asked for, then its listings in order. Its failures are told one way: the
// first that fails (the login, a listing not answered in time or not sent,
// the channel absent) shows its one box and ends the read; every listing
// after it fails at once and sends nothing, so a router that is gone or
// silent costs one box and one wait, not one per listing. A listing read to
// the prompt shows the channel's own box for its failure (the line as the
// time-out's text); a list read ended by keys shows "Winsock connection is
// not created" without a connection and its own time-out text, and nothing
// for a line not sent whole. A quiet read shows no box, and a read the
// person's action cut short shows none either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "channel/pace.h"

namespace quorvik {

class ChannelReporter;
class Clock;
class CommandChannel;
class Desktop;
class Network;
class RouterSession;
class Transcript;
class WaitHook;

// One listing a page reads.
struct RouterListing {
  std::string line;  // sent as it is, with its line end
  // With no end keys the listing is the reply up to the prompt after the
  // echo of the line. With end keys it is a list read: the text before the
  // first startKey is dropped and the list has ended once the end keys
  // (all of them, or any one) are in the text.
  std::string startKey;
  std::vector<std::string> endKeys;
  bool allEndKeys = false;
  bool ignoreCase = false;
  std::uint32_t pauseMs = 100;  // list reads: after the send, before the limit starts
  std::uint32_t limitMs = 5000;
  std::size_t readSize = 1024;  // list reads: the size of each receive
  std::string timeoutText;      // list reads: the box of a list not ended in time

  // The reply to `line` up to the prompt, within limitMs.
  static RouterListing Reply(std::string line, std::uint32_t limitMs);
  // The list `line` prints, from startKey until every end key is in it.
  static RouterListing List(std::string line, std::string startKey,
                            std::vector<std::string> endKeys, std::string timeoutText);
};

// A page's reading of the router (RouterSession::StartRead).
class RouterRead {
 public:
  // The listing's text, or empty when it failed or the read had already
  // failed (then nothing is sent).
  std::string Listing(const RouterListing& listing);
  // True while every step of the read has worked.
  bool ok() const { return !failed_; }
  // The read failed because the person's action ended its wait.
  bool cutShort() const;

 private:
  friend class RouterSession;
  RouterRead(RouterSession& session, Desktop& desktop, bool quiet, bool failed)
      : session_(session), desktop_(desktop), quiet_(quiet), failed_(failed) {}

  RouterSession& session_;
  Desktop& desktop_;
  bool quiet_;
  bool failed_;
};

class RouterSession {
 public:
  // What stands for a secret wherever one is masked.
  static constexpr std::string_view kMask = "********";

  // A session over a channel owned elsewhere (the tests' rigs, a snapshot's
  // read).
  explicit RouterSession(CommandChannel& channel);
  // How the application's channel is set up for the run.
  struct ChannelSetup {
    Transcript* transcript = nullptr;  // every byte recorded, secrets masked
    Pace pace = Pace::kFixed;
    const WaitHook* waitHook = nullptr;  // the front end's: may cut a wait short
  };
  // A session that owns its channel (the application's).
  RouterSession(Network& network, Clock& clock, ChannelReporter& reporter,
                const ChannelSetup& setup);
  ~RouterSession();
  RouterSession(const RouterSession&) = delete;
  RouterSession& operator=(const RouterSession&) = delete;

  enum class Login {
    kAsIs,   // on the connection as it is
    kFresh,  // a fresh login first: output earlier pages left unread is gone
  };
  enum class Report {
    kBoxes,  // the first failure shows its box
    kQuiet,  // nothing is shown (a background refresh, a read done again later)
  };
  // A read, its boxes shown on `desktop` (the page's). With kFresh the login
  // comes first; when it fails (having told why) the read has failed.
  RouterRead StartRead(Desktop& desktop, Login login = Login::kFresh,
                       Report report = Report::kBoxes);
  // A fresh login on its own; false when it failed, having told why.
  bool LogInAfresh();
  // True when a connection is open.
  bool Connected() const;
  // The same; without a connection "Winsock connection is not created"
  // (caption "Error") is shown on `desktop` first.
  bool CheckConnected(Desktop& desktop) const;

  // A secret other than the login password (a PPP password, a write
  // community), masked as "********" in the transcript, the boxes and the
  // previews from now on. An empty one is ignored.
  void AddSecret(std::string secret);
  // The word after `marker` is masked wherever it stands, known or not.
  void AddSecretMarker(std::string marker);
  // `text` with every secret and marked word masked.
  std::string Masked(std::string_view text) const;
  // True when `text` is the password this run logged in with.
  bool IsLoginPassword(std::string_view text) const;
  // The person's action asks the operation under way to end.
  bool WaitCancelled() const;

  // --- The sheet's and the Log In dialog's.
  // The address and password of the router, then one login.
  bool LogIn(std::string address, std::string password);
  // Where the router is reached from now on (its LAN address changed).
  void MoveTo(std::string address);
  void DropConnection();
  // While one lives, the channel shows no box of its own (a login that
  // fails, a save the router did not confirm): for an action that says
  // itself what a failure means (the save at Close).
  class MutedReports {
   public:
    explicit MutedReports(RouterSession& session);
    ~MutedReports();
    MutedReports(const MutedReports&) = delete;
    MutedReports& operator=(const MutedReports&) = delete;

   private:
    struct Muted;
    std::unique_ptr<Muted> muted_;
  };
  Pace pace() const;
  void SetPace(Pace pace);
  Clock& clock();

  // The channel itself: the runner's (change_runner.h, script_run.h) and
  // the front ends'. A page cannot use it: it does not link the channel.
  CommandChannel& channel() { return channel_; }
  const CommandChannel& channel() const { return channel_; }

 private:
  std::unique_ptr<CommandChannel> owned_;
  CommandChannel& channel_;
};

}  // namespace quorvik
