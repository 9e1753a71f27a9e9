// CommandChannel: the console's one link to the router's command line.
//
// One Telnet connection to port 23 of RouterAddress. Command lines are
// handed in complete with their line end and sent as they are. Replies are
// collected up to the router's prompt at the start of a line after the echo:
// in the fixed pace (the default) read with the router console's fixed
// pauses, the last line beginning with the prompt (prompt_rule.h); in the
// prompt pace the prompt learnt at login ending the text, with no pause
// (pace.h, SetPace). A ">" inside a line of the answer ends nothing. Every operation is
// synchronous; every pause goes through the Clock, every failure is reported through the
// ChannelReporter with the router console's own message texts, and every
// receive is bounded by the time left in its wait, so a silent router cannot
// hang the console.
//
// Every receive goes through one TelnetFilter (telnet_filter.h): a standard
// Telnet server's option offers are answered, Telnet commands are removed
// from the text and NUL bytes are dropped; with a router that sends no
// Telnet command the text is the bytes received, less their NULs. When the
// router has closed the connection (or it failed), a wait ends at once, with
// the message it shows at its limit.
//
// The message texts are the console's long-standing ones, kept byte for
// byte (channel_messages.h says why). Command lines end in "\r\n", as the
// router expects.
//
// States: absent (no connection) and open. RouterLogin opens; DropConnection
// (also run after every failed login) makes it absent. A failed send or
// collect leaves an open channel open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_reporter.h"
#include "channel/pace.h"
#include "channel/reply_end.h"
#include "channel/secret_mask.h"
#include "channel/telnet_filter.h"
#include "platform/clock.h"
#include "platform/connection.h"

namespace quorvik {

class Transcript;
class WaitHook;

// Why the last login failed: the router was not reached (no connection,
// or no password prompt within the limit), or it refused the password (it
// asked again, or showed no prompt after it).
enum class LoginFailure { kNone, kUnreachable, kRefused };

class CommandChannel {
 public:
  static constexpr std::uint16_t kTelnetPort = 23;
  // Bound on the connect wait: an address that never answers ends in the
  // Possible Errors notice after this long.
  static constexpr std::uint32_t kConnectTimeoutMs = 10000;
  // Bound on the text one exchange or list read collects: past it the
  // exchange ends as if its time had run out.
  static constexpr std::size_t kMaxCollectBytes = std::size_t{16} << 20;
  // The login's waits for the password prompt and, after the password, for
  // the command prompt; with the connect, the longest one login may wait.
  static constexpr std::uint32_t kPasswordWaitMs = 5000;
  static constexpr std::uint32_t kPromptWaitMs = 8000;
  static constexpr std::uint32_t kLoginLimitMs =
      kConnectTimeoutMs + kPasswordWaitMs + kPromptWaitMs;
  // The fixed pace's wait after "restart" before the login.
  static constexpr std::uint32_t kRestartPauseMs = 15000;
  // The prompt a reply ends with when the login showed none of its own.
  static constexpr std::string_view kLinePrompt = "> ";
  // In prompt pace, how often a login after a batch or a restart is tried.
  static constexpr std::uint32_t kLoginRetryMs = 250;

  CommandChannel(Network& network, Clock& clock, ChannelReporter& reporter);
  ~CommandChannel();
  CommandChannel(const CommandChannel&) = delete;
  CommandChannel& operator=(const CommandChannel&) = delete;

  // The password typed at the login prompt and its echo, and every word a
  // secret marker points at, are masked as "********" in the transcript in
  // the byte stream of either direction, however sends and reads cut it
  // (the login line, an echo of it a byte at a time, a listing that prints
  // a write community over two reads). Bytes that may start a secret
  // or a marker are held back until later bytes show what they are; the end
  // of the connection gives them out (as the mask). See secret_mask.h.
  void SetTranscript(Transcript* transcript);

  const std::string& RouterAddress() const { return routerAddress_; }
  void SetRouterAddress(std::string address) { routerAddress_ = std::move(address); }
  const std::string& RouterPassword() const { return routerPassword_; }
  void SetRouterPassword(std::string password) { routerPassword_ = std::move(password); }

  // The password wait finds "password" in any letter case however the reads
  // split it (the last seven bytes of earlier reads are kept), while each
  // read still replaces the text tested. After the password has been sent,
  // a read that ends with the password prompt again ("password" in any
  // letter case, then ":" or ">" and spaces) is a refusal and fails the
  // login at once; a banner that merely holds the word is not. A ">"
  // already in the read that brought the first prompt completes it. A
  // connection object left open is reused: Open() replaces its socket.
  //
  // Every login learns the router's prompt (prompt()) for the prompt pace;
  // the fixed pace pauses 200 ms before the socket, the connect and the
  // first read, the prompt pace not at all.
  bool RouterLogin();
  // Returns the count sent (0 when absent). With a reply buffer, the one
  // read waits at most kCommandReadWaitMs and returns the count read (0 when
  // nothing came, -1 on a receive error).
  long SendCommand(std::string_view text, char* replyBuffer = nullptr, std::size_t bufferSize = 0,
                   std::uint32_t delayMs = 200);
  static constexpr std::uint32_t kCommandReadWaitMs = 5000;
  // Each step reads everything that has arrived (several reads without a
  // pause between them), so a long listing is collected as fast as it
  // comes; the steps stay 500 ms apart, so a small reply still takes 600 ms.
  bool SendAndCollect(std::string_view text, std::string& reply, std::uint32_t timeoutMs,
                      std::string* backlog = nullptr);
  // True when the reply held "Configuration saved" (the message box is
  // shown otherwise, as before). Without `paced`, the answer is read as it
  // comes, without the fixed pace's pauses (a save a script runs).
  bool SaveRouterConfig(bool paced = true);
  // The login's result with relogin; false (the channel absent) without.
  // Fixed pace: "restart", 15000 ms, the connection dropped, one login.
  // Prompt pace: "restart", then the router's close of the connection is
  // awaited (15000 ms at most: a router that goes down without closing
  // costs the fixed pace's wait), then logins as ReconnectRouter's below,
  // counted from the "restart".
  // With a ticker, the wait is told how long it has lasted (from the
  // "restart"), about every kRestartTickMs and once more when it ends, so
  // that a bar can move while the router restarts.
  using RestartTicker = std::function<void(std::uint32_t waitedMs)>;
  static constexpr std::uint32_t kRestartTickMs = 500;
  // A router that answers "restart" with a refusal (channel/refusal.h) and
  // keeps the connection open has not gone down: the fixed pace reads what
  // came during its wait, the prompt pace stops at the prompt after the
  // refusal. Then nothing more is done: the connection stays as it is, the
  // result is false and `refusal` (when given) holds the refusing line.
  bool RestartRouter(bool relogin, const RestartTicker& ticker = {},
                     std::string* refusal = nullptr);
  // Fixed pace: the connection dropped, delayMs, one login. Prompt pace,
  // with a delay: a batch the router was handed ("batch execute" sent after
  // "batch delay N") runs once its delay has passed and a login before it
  // would find the old set-up, so the login waits for it (delayMs at most);
  // then logins are tried every kLoginRetryMs until one succeeds or more
  // than delayMs + kLoginLimitMs have passed. Only the last attempt shows
  // its messages (the fixed pace's message for that failure); the failed
  // attempts before it show none. Without a delay one login, as in the
  // fixed pace.
  bool ReconnectRouter(std::uint32_t delayMs);
  void DropConnection();

  bool IsOpen() const { return connection_ != nullptr; }
  // Direct send and receive on the open connection, recorded in the
  // transcript. With the channel absent: -1 / kError, nothing shown. The
  // receive gives the text after the Telnet filter: kOk brings at least one
  // byte of text (a read of Telnet commands alone is answered and the wait
  // goes on for the time that is left).
  long SendRaw(std::string_view bytes);
  ReceiveResult ReceiveRaw(char* buffer, std::size_t size, std::uint32_t timeoutMs);

  // --- Lists and single replies for pages with read loops of their own.
  // These report nothing: each page shows its own message for each outcome.
  enum class ListStatus {
    kOk,
    kNoConnection,  // the channel is absent: nothing was sent
    kSendFailed,    // the line was not sent whole
    kTimeout,       // the limit passed (or the router closed, or the text
                    // passed kMaxCollectBytes) before the end
  };
  struct ListRead {
    std::string_view line;                  // sent as it is
    std::string_view startKey;              // text before its first occurrence is dropped
    std::vector<std::string_view> endKeys;  // the list has ended once these are in the text
    bool allEndKeys = false;                // every end key (else any one of them)
    bool ignoreCase = false;                // keys match in any letter case
    std::uint32_t pauseMs = 100;            // after the send, before the limit starts
    std::uint32_t limitMs = 5000;
    std::size_t readSize = 1024;
  };
  // Sends request.line, pauses, then collects until the end keys are in the
  // text. In prompt pace without the pause. In both paces the end key ">"
  // holds only when the text (after the start key) ends with the prompt at
  // the start of a line (EndPrompt), so a list is read to its true end. Every receive waits at most
  // the time left in the limit; a router that closes ends the read at once as kTimeout. Work is
  // linear in the size of the text: each key is looked for only in what came since it was last
  // looked for.
  ListStatus ReadList(const ListRead& request, std::string& text);
  // Sends the line whole, pauses (in prompt pace: no pause), then reads (in
  // reads of up to readSize bytes) until the text after the echo of the
  // line ends with the prompt at the start of a line (EndPrompt), within
  // limitMs; reply is all the text read, and kTimeout only when none came.
  // With `backlog`, once the echo has come, the text before it (what was
  // left of earlier answers) is kept there and the reply starts at the echo.
  ListStatus SendThenReply(std::string_view line, std::uint32_t pauseMs, std::string& reply,
                           std::uint32_t limitMs = 5000, std::size_t readSize = 1024,
                           std::string* backlog = nullptr);
  // SendAndCollect without its message boxes: false when absent, not sent
  // whole or timed out (reply empty then). With `backlog`, what the router
  // printed before the echo of the line (the answers to lines sent earlier
  // without waiting) is kept there instead of dropped.
  bool TrySendAndCollect(std::string_view text, std::string& reply, std::uint32_t timeoutMs,
                         std::string* backlog = nullptr);
  // The same, telling a line that did not go out whole (kSendFailed) from
  // one the router did not answer in time (kTimeout).
  ListStatus Exchange(std::string_view text, std::string& reply, std::uint32_t timeoutMs,
                      std::string* backlog = nullptr);
  // Sends nothing: collects the router's answers to lines already sent, up
  // to the echo of `lastLine` (the last of them) and the prompt after its
  // answer, as an exchange collects its reply. `text` holds all of it.
  ListStatus CollectAnswers(std::string_view lastLine, std::string& text, std::uint32_t limitMs);

  // Sends nothing: reads what the router prints within waitMs (with 0, what
  // has come already), in both paces: text it printed after the prompt of a
  // line already answered (a late report), which is that line's answer.
  // kTimeout only when the text passed kMaxCollectBytes; a router that
  // closes ends the read at once with what it printed.
  ListStatus ReadArrived(std::string& text, std::uint32_t waitMs);
  // How long until a batch handed to the router ("batch execute" after
  // "batch delay N") runs; 0 when none waits.
  std::uint32_t BatchRunsInMs() { return BatchDueInMs(); }

  // Secrets other than the login password (a PPP password, a write
  // community): an onlyKnown marker's field is masked when it holds one.
  // A secret is masked only where a marker says it stands (secret_mask.h),
  // never wherever its characters happen to appear.
  void AddSecret(std::string secret);
  // A word that follows `marker` and its wordsBefore words (after any
  // spaces) is masked in every record, known or not (onlyKnown: only when
  // it is the password or an AddSecret secret): with "access write " a
  // write community is masked in the line that adds it and in the listing
  // that shows it, the first time as well. The channel always knows
  // "welogin " with one word before: the PPP password in "ppp 1 welogin
  // USER PASSWORD" and in the set-up listings ("1 welogin USER PASSWORD"),
  // even before a page has read it, and "access write " and (onlyKnown)
  // "ip snmp access delete " likewise. The router's echo of the password
  // typed at its login prompt is masked.
  void AddSecretMarker(std::string marker, int wordsBefore = 0, bool onlyKnown = false);
  // The login password (when set) and every AddSecret secret.
  std::vector<std::string> Secrets() const;
  const std::vector<SecretMarker>& SecretMarkers() const { return secretMarkers_; }

  // The pace of the exchanges from the next one on. In prompt pace an
  // exchange (SendAndCollect, TrySendAndCollect, CollectAnswers, ReadList,
  // SendThenReply) makes no pause and ends as soon as its text, after the
  // echo of its line, ends with the prompt; every time limit stays. A
  // connection whose login showed no prompt (prompt() empty) is paced as
  // the fixed pace paces it.
  Pace pace() const { return pace_; }
  void SetPace(Pace pace) { pace_ = pace; }
  // The text after the last line break of what the router printed up to
  // the end of the login ("Router> ", "> "), when it can be a prompt
  // (prompt_rule.h); empty while absent.
  const std::string& prompt() const { return prompt_; }

  // The last login's result (kNone once it succeeded), and whether any
  // login of this channel ever succeeded. The boxes a failed login shows
  // are the same either way.
  LoginFailure lastLoginFailure() const { return lastLoginFailure_; }
  bool everLoggedIn() const { return everLoggedIn_; }

  Clock& clock() { return clock_; }
  ChannelReporter& reporter() { return reporter_.shown(); }
  // While one lives, the channel shows no box of its own (a login that
  // fails, a save the router did not confirm): for an action that says
  // itself what a failure means, in one question (the save at Close).
  class MutedReports {
   public:
    explicit MutedReports(CommandChannel& channel) : channel_(channel) {
      channel_.reporter_.Mute(true);
    }
    ~MutedReports() { channel_.reporter_.Mute(false); }
    MutedReports(const MutedReports&) = delete;
    MutedReports& operator=(const MutedReports&) = delete;

   private:
    CommandChannel& channel_;
  };

  // --- Waits cut short. The front end's wait hook (none: nothing is cut
  // short) may ask for the operation under way to end: the person acted
  // during a refresh they did not ask for. While it asks, no line goes out,
  // every wait ends at once and every exchange and list read fails as it
  // would at its limit, showing no box; a page that sees WaitCancelled()
  // after a failed read knows it was cut short, and shows nothing. What the
  // router still sends of the answer left unread is read and dropped before
  // the next line goes out (for at most kAbandonedReplyLimitMs), so the next
  // exchange starts in step, a list read cut at a start key and a one-reply
  // change too. An operation that may be cut short must not log in: a
  // login while the hook asks fails at once, showing nothing.
  static constexpr std::uint32_t kAbandonedReplyLimitMs = 5000;
  void SetWaitHook(const WaitHook* hook) { waitHook_ = hook; }
  bool WaitCancelled() const;

 private:
  enum class CollectOutcome { kOk, kAbsent, kSendFailed, kTimedOut };
  enum class PromptOutcome { kPrompt, kRefused, kFailed };
  static ListStatus StatusOf(CollectOutcome outcome);
  // Sends `text` (unless !send), then collects from its echo up to the
  // prompt. With `backlog`, the text before the echo is kept there.
  // Without `paced`, the fixed pace's pauses are left out (the answer is
  // read as it comes, as in the prompt pace's reads).
  CollectOutcome Collect(std::string_view text, std::string& reply, std::uint32_t timeoutMs,
                         std::string* backlog = nullptr, bool send = true, bool paced = true);
  // SendAndCollect's boxes for an outcome; true for kOk.
  bool Told(std::string_view text, CollectOutcome outcome);
  bool WaitForPasswordPrompt(std::string& text);
  PromptOutcome WaitForCommandPrompt(const std::string& passwordRead);
  // The transcript's side of the stream: masked sent bytes, masked
  // received text, and the end of a connection's stream.
  void RecordSent(std::string_view bytes);
  void RecordReceived(std::string_view text);
  void EndStreams();
  // A wait the hook cut short: ends like a failed receive, and notes that an
  // answer was left unread.
  ReceiveResult Abandoned();
  // Reads the rest of the answer left unread and drops it. False when the
  // hook cut this short too: then nothing may be sent.
  bool DropAbandonedReply();

  // Passes every message on to the front end's reporter or, while holding,
  // keeps them instead, so that the failed attempts of a retried login show
  // nothing and only the last one shows its messages.
  class HoldingReporter : public ChannelReporter {
   public:
    explicit HoldingReporter(ChannelReporter& shown) : shown_(shown) {}
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowPossibleErrors() override;
    // From now on messages are kept; those kept before are dropped.
    void Hold();
    // Messages are passed on again; with show, the kept ones first.
    void Release(bool show);
    // While muted (counted), every message is dropped, held or not.
    void Mute(bool on) { muted_ += on ? 1 : -1; }
    ChannelReporter& shown() { return shown_; }

   private:
    struct Kept {
      bool possibleErrors;
      std::string text, caption;
    };
    ChannelReporter& shown_;
    bool holding_ = false;
    int muted_ = 0;
    std::vector<Kept> kept_;
  };

  // The prompt pace (prompt_pace.cpp).
  bool PromptPaced() const { return pace_ == Pace::kPrompt && !prompt_.empty(); }
  // The prompt that ends a reply read to its end in either pace: the one
  // learnt at login, or a ">" of its own at the start of a line.
  std::string_view EndPrompt() const {
    return prompt_.empty() ? kLinePrompt : std::string_view(prompt_);
  }
  CollectOutcome CollectToPrompt(std::string_view text, std::string& reply, std::uint32_t timeoutMs,
                                 std::string* backlog);
  ListStatus ReadListToPrompt(const ListRead& request, std::string& text);
  ListStatus ReplyToPrompt(std::string_view line, std::string& reply, std::uint32_t limitMs,
                           std::size_t readSize, std::string* backlog);
  // Logins every kLoginRetryMs from `start` on, as ReconnectRouter tells.
  bool LoginAgain(std::uint32_t start, std::uint32_t waitMs, const RestartTicker& ticker = {});
  bool RestartToPrompt(bool relogin, const RestartTicker& ticker, std::string* refusal);
  // True when `answer`, what the router printed after "restart" on a
  // connection it has not closed, refuses it (its refusing line then in
  // `refusal`, when given).
  static bool RestartRefused(std::string_view answer, std::string* refusal);
  // Notes "batch delay N", "batch execute" and "restart" as they go out.
  void NoteBatchLine(std::string_view line);
  // How long until the batch the router was handed runs (0: none waits).
  std::uint32_t BatchDueInMs();

  Network& network_;
  Clock& clock_;
  HoldingReporter reporter_;
  Transcript* transcript_ = nullptr;
  std::unique_ptr<Connection> connection_;
  TelnetFilter telnet_;
  SecretMask sentMask_;
  SecretMask receivedMask_;
  std::string routerAddress_;
  std::string routerPassword_;
  std::vector<std::string> secrets_;
  // Where the router's lines and listings hold a secret: the PPP password,
  // a write community, and the community a delete line names.
  std::vector<SecretMarker> secretMarkers_{
      {"welogin ", 1}, {"access write ", 0}, {"ip snmp access delete ", 0, true}};
  Pace pace_ = Pace::kFixed;
  LoginFailure lastLoginFailure_ = LoginFailure::kNone;
  bool everLoggedIn_ = false;
  std::string prompt_;
  bool learningPrompt_ = false;  // during a login: loginTail_ takes what is read
  std::string loginTail_;
  std::uint32_t batchDelayMs_ = 0;  // from "batch delay N", for the next "batch execute"
  bool batchPending_ = false;       // "batch execute" went out; its batch may not have run
  std::uint32_t batchExecutedAt_ = 0;
  std::uint32_t batchRunsAfterMs_ = 0;
  const WaitHook* waitHook_ = nullptr;
  ReplyEnd replyEnd_;
  bool abandonedReply_ = false;  // an answer was left unread by a cut-short wait
};

// The text with every secret the channel knows and every word its markers
// point at masked as "********", for a message box or any other record of
// a text that may hold a command line or a router's reply. The text is
// taken as whole: a start of a secret at its very end stays.
std::string MaskSecrets(std::string_view text, const CommandChannel& channel);

}  // namespace quorvik
