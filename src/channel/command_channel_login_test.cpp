// RouterLogin, ReconnectRouter, RestartRouter and DropConnection against a
// scripted router on the virtual clock.
#include <gtest/gtest.h>

#include <functional>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"

namespace quorvik {
namespace {

using namespace std::string_literals;

constexpr std::uint32_t kStart = 1000;
// Pauses before the socket, before the connect and before the first read.
constexpr std::uint32_t kConnectAt = kStart + 400;
constexpr std::uint32_t kPasswordWaitStart = kConnectAt + 200;

const std::string kNoPassword = "Timeout trying to get password acknowledgement\n";
const std::string kNoPrompt = "Unable to receive message from modem for login via Telnet";

class LoginTest : public testing::Test {
 protected:
  LoginTest()
      : clock_(kStart),
        network_(clock_),
        reporter_(&clock_),
        channel_(network_, clock_, reporter_) {
    channel_.SetRouterAddress("127.0.0.1");
    channel_.SetRouterPassword("s3cret");
  }

  // A router that answers the password line, delayMs after it came, with `answer`.
  FakeLink& RouterAnswering(std::string prompt, std::string answer, std::uint32_t delayMs = 20) {
    FakeLink& link = network_.ScriptNext();
    link.ArriveAfterConnect(0, std::move(prompt));
    link.onSend = [answer, delayMs](FakeLink& l, std::string_view) { l.ArriveIn(delayMs, answer); };
    return link;
  }

  VirtualClock clock_;
  FakeNetwork network_;
  RecordingReporter reporter_;
  CommandChannel channel_;
};

TEST_F(LoginTest, LogsInWithThePasswordAndNothingElse) {
  FakeLink& link = RouterAnswering("Login\r\npassword: ", "\r\nWelcome\r\n> ");
  ASSERT_TRUE(channel_.RouterLogin());
  EXPECT_EQ(channel_.lastLoginFailure(), LoginFailure::kNone);
  EXPECT_TRUE(channel_.everLoggedIn());
  EXPECT_TRUE(channel_.IsOpen());
  EXPECT_TRUE(reporter_.boxes.empty());
  EXPECT_EQ(link.host(), "127.0.0.1");
  EXPECT_EQ(link.port(), CommandChannel::kTelnetPort);
  EXPECT_EQ(link.connectTimeoutMs(), CommandChannel::kConnectTimeoutMs);
  EXPECT_EQ(link.connectedAt(), kConnectAt);
  EXPECT_EQ(link.sent(), "s3cret\r\n");
  EXPECT_EQ(clock_.SleptMs(), 600u);
  EXPECT_EQ(clock_.NowMs(), kPasswordWaitStart + 20);
  EXPECT_FALSE(link.shutDown());
}

// Every failed step ends with one message (or the notice), at its time, and
// an absent channel; the router address and password survive it.
TEST_F(LoginTest, EachFailedStepShowsItsMessageAndLeavesTheChannelAbsent) {
  struct Case {
    const char* name;
    std::function<void(FakeNetwork&)> script;
    std::string message;  // empty: the Possible Errors notice, and no box
    std::uint32_t shownAt;
  };
  const std::uint32_t passwordRead = kPasswordWaitStart + 50;
  const Case cases[] = {
      {"no connection object", [](FakeNetwork& n) { n.failCreate = true; },
       "Unable to create a winsock connection\n", kStart},
      {"no socket", [](FakeNetwork& n) { n.ScriptNext().failOpen = true; },
       "Unable to create a Telnet socket connection to the modem\n", kStart + 200},
      {"connect refused", [](FakeNetwork& n) { n.ScriptNext().refuseConnect = true; }, "",
       kConnectAt},
      {"connect never answers", [](FakeNetwork& n) { n.ScriptNext().connectTakesMs = 60000; }, "",
       kConnectAt + CommandChannel::kConnectTimeoutMs},
      {"silent router", [](FakeNetwork& n) { n.ScriptNext(); }, kNoPassword,
       kPasswordWaitStart + 5001},
      {"prompt one ms late",
       [](FakeNetwork& n) { n.ScriptNext().ArriveAfterConnect(200 + 5001, "password: "); },
       kNoPassword, kPasswordWaitStart + 5001},
      {"prompt only with seven bytes of an older read",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "p");
         l.ArriveAfterConnect(260, "asswor");
         l.ArriveAfterConnect(270, "x");
         l.ArriveAfterConnect(280, "d: ");
       },
       kNoPassword, kPasswordWaitStart + 5001},
      // A closed or failed connection brings nothing more: the wait ends at once.
      {"closed before the prompt", [](FakeNetwork& n) { n.ScriptNext().CloseAfterConnect(0); },
       kNoPassword, kPasswordWaitStart},
      {"closed after half the prompt",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "Enter pass");
         l.CloseAfterConnect(300);
       },
       kNoPassword, kConnectAt + 300},
      {"read error", [](FakeNetwork& n) { n.ScriptNext().readError = true; }, kNoPassword,
       kPasswordWaitStart},
      {"password send fails",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.failSends = true;
       },
       "Unable to send password\n", passwordRead},
      {"password send sends nothing",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.sendReturns = 0;
       },
       "Unable to send password\n", passwordRead},
      // After the password, the password prompt again is a refusal, shown
      // at once, even when the new prompt holds a ">".
      {"wrong password: the prompt again",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.onSend = [](FakeLink& link, std::string_view) {
           link.ArriveIn(10, "\r\nBad password\r\npassword: ");
         };
       },
       kNoPrompt, passwordRead + 10},
      {"wrong password: a prompt holding >",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "Enter password: ");
         l.onSend = [](FakeLink& link, std::string_view) {
           link.ArriveIn(10, "\r\nLogin incorrect\r\nPassword> ");
         };
       },
       kNoPrompt, passwordRead + 10},
      {"wrong password: a prompt holding > over three reads",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.onSend = [](FakeLink& link, std::string_view) {
           link.ArriveIn(10, "\r\nLogin incorrect\r\nPas");
           link.ArriveIn(20, "sw");
           link.ArriveIn(30, "ord> ");
         };
       },
       kNoPrompt, passwordRead + 30},
      {"wrong password: the prompt in capitals, its colon in a read of its own",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "PASSWORD: ");
         l.onSend = [](FakeLink& link, std::string_view) {
           link.ArriveIn(10, "\r\nAccess denied\r\nPASSWORD");
           link.ArriveIn(20, " :  ");
         };
       },
       kNoPrompt, passwordRead + 20},
      {"wrong password: no answer",
       [](FakeNetwork& n) { n.ScriptNext().ArriveAfterConnect(250, "password: "); }, kNoPrompt,
       passwordRead + 8001},
      {"prompt one ms after the limit",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.onSend = [](FakeLink& link, std::string_view) { link.ArriveIn(8001, "> "); };
       },
       kNoPrompt, passwordRead + 8001},
      {"closed after the password",
       [](FakeNetwork& n) {
         FakeLink& l = n.ScriptNext();
         l.ArriveAfterConnect(250, "password: ");
         l.CloseAfterConnect(260);
       },
       kNoPrompt, passwordRead + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(kStart);
    FakeNetwork network(clock);
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("s3cret");
    c.script(network);

    EXPECT_FALSE(channel.RouterLogin());
    EXPECT_FALSE(channel.IsOpen());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    const ReportedBox& box = reporter.boxes[0];
    EXPECT_EQ(box.possibleErrors, c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.caption, "Error");
    }
    EXPECT_EQ(box.atMs, c.shownAt);
    // Once the router asked for the password and got it, the failure is
    // the password refused; before that the router was not reached.
    EXPECT_EQ(channel.lastLoginFailure(),
              c.message == kNoPrompt ? LoginFailure::kRefused : LoginFailure::kUnreachable);
    EXPECT_FALSE(channel.everLoggedIn());
    EXPECT_EQ(channel.RouterAddress(), "127.0.0.1");
    EXPECT_EQ(channel.RouterPassword(), "s3cret");
    for (const auto& link : network.Links()) {
      // A connection that was made is shut down and closed; none is left half-open.
      if (link->connected()) {
        EXPECT_TRUE(link->shutDown() && link->closed());
      }
      // A closed router ends the wait: it never spins reading nothing.
      EXPECT_LE(link->receiveCalls(), 8);
    }
  }
}

TEST_F(LoginTest, FindsThePromptWhereverItsReadsBreakIt) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // one read every 10 ms, then the answer
    int receivesAfterPassword;
  };
  const Case cases[] = {
      {"password prompt split", {"Login pass", "word: "}, 1},
      {"split one byte from its end", {"passwor", "d:"}, 1},
      {"split after its first byte", {"\r\np", "assword"}, 1},
      {"split in three pieces", {"Enter pa", "ss", "word: "}, 1},
      {"a byte at a time", {"E", ":", " ", "p", "a", "s", "s", "w", "o", "r", "d", ":", " "}, 1},
      {"NUL bytes inside the prompt", {"pass\0wo\0rd\0: "s}, 1},
      {"prompt and > in one read", {"password: \r\n> "}, 0},
      {"capital P", {"Password: "}, 1},
      {"capitals split", {"\r\nPASS", "WORD:"}, 1},
      {"> before the prompt in one read", {"> password"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(kStart);
    FakeNetwork network(clock);
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetRouterPassword("pw");
    FakeLink& link = network.ScriptNext();
    std::uint32_t at = 250;
    for (const auto& r : c.reads) link.ArriveAfterConnect(at += 10, r);
    int receivesBefore = 0;
    link.onSend = [&receivesBefore](FakeLink& l, std::string_view) {
      receivesBefore = l.receiveCalls();
      l.ArriveIn(5, "\r\n> ");
    };

    EXPECT_TRUE(channel.RouterLogin());
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(link.sent(), "pw\r\n");
    // With ">" already in the prompt's read, the answer to the password is never read.
    EXPECT_EQ(link.receiveCalls() - receivesBefore, c.receivesAfterPassword);
  }
}

// After the password, only a read that ends with the password prompt is a
// refusal: a banner that mentions the word, whole or cut in two, is not.
TEST_F(LoginTest, ABannerHoldingTheWordIsNoRefusal) {
  const std::vector<std::vector<std::string>> answers = {
      {"\r\nWarning: the default password is in use\r\n> "},
      {"\r\nWarning: the default password", " is in use\r\n", "> "},
      {"\r\nPassword: accepted\r\n", "> "},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.front());
    VirtualClock clock(kStart);
    FakeNetwork network(clock);
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetRouterPassword("pw");
    FakeLink& link = network.ScriptNext();
    link.ArriveAfterConnect(250, "Password: ");
    link.onSend = [&answer](FakeLink& l, std::string_view) {
      std::uint32_t at = 0;
      for (const std::string& read : answer) l.ArriveIn(at += 10, read);
    };
    EXPECT_TRUE(channel.RouterLogin());
    EXPECT_TRUE(reporter.boxes.empty());
  }
}

TEST_F(LoginTest, PromptAtExactlyTheLimitIsStillInTime) {
  FakeLink& link = network_.ScriptNext();
  link.ArriveAfterConnect(200 + 5000, "password: ");
  link.onSend = [](FakeLink& l, std::string_view) { l.ArriveIn(8000, ">"); };
  EXPECT_TRUE(channel_.RouterLogin());
  EXPECT_TRUE(reporter_.boxes.empty());
  EXPECT_EQ(clock_.NowMs(), kPasswordWaitStart + 5000 + 8000);
}

TEST_F(LoginTest, LoginNearTheCounterWrapKeepsItsLimits) {
  for (std::uint32_t start : {0xFFFFFFFFu - 700, 0xFFFFFFFFu - 3000, 0xFFFFFFFFu}) {
    SCOPED_TRACE(start);
    VirtualClock clock(start);
    FakeNetwork network(clock);
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    network.ScriptNext().ArriveAfterConnect(0, "password: ");  // then silence
    EXPECT_FALSE(channel.RouterLogin());
    ASSERT_EQ(reporter.Texts(), std::vector<std::string>{kNoPrompt});
    EXPECT_EQ(reporter.boxes[0].atMs, start + 600 + 8001);
  }
}

TEST_F(LoginTest, DropConnectionShutsDownClosesAndIsHarmlessWhenAbsent) {
  FakeLink& link = RouterAnswering("password:", ">");
  ASSERT_TRUE(channel_.RouterLogin());
  channel_.DropConnection();
  EXPECT_FALSE(channel_.IsOpen());
  EXPECT_TRUE(link.shutDown());
  EXPECT_TRUE(link.closed());
  channel_.DropConnection();
  EXPECT_TRUE(reporter_.boxes.empty());
}

TEST_F(LoginTest, ReconnectDropsPausesAndLogsInAgain) {
  for (std::uint32_t delay : {0u, 5000u}) {
    SCOPED_TRACE(delay);
    VirtualClock clock(kStart);
    FakeNetwork network(clock, [](const std::string&) { return std::string(); });
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    ASSERT_TRUE(channel.RouterLogin());
    const std::uint64_t slept = clock.SleptMs();

    EXPECT_TRUE(channel.ReconnectRouter(delay));
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(clock.SleptMs() - slept, delay + 600);
    ASSERT_EQ(network.Links().size(), 2u);
    EXPECT_TRUE(network.Links()[0]->shutDown() && network.Links()[0]->closed());
    EXPECT_EQ(network.ConnectionsMade(), 2);
  }
}

TEST_F(LoginTest, ReconnectWhileAbsentJustLogsIn) {
  RouterAnswering("password:", ">");
  EXPECT_TRUE(channel_.ReconnectRouter(0));
  EXPECT_EQ(clock_.SleptMs(), 600u);
}

TEST_F(LoginTest, RestartSendsRestartWaitsDropsAndLogsInAgainWhenAsked) {
  for (bool relogin : {true, false}) {
    SCOPED_TRACE(relogin);
    VirtualClock clock(kStart);
    FakeNetwork network(clock, [](const std::string&) { return std::string(); });
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetRouterPassword("pw");
    ASSERT_TRUE(channel.RouterLogin());
    const std::uint64_t slept = clock.SleptMs();

    EXPECT_EQ(channel.RestartRouter(relogin), relogin);
    EXPECT_EQ(channel.IsOpen(), relogin);
    EXPECT_EQ(network.Links()[0]->sent(), "pw\r\nrestart\r\n");
    EXPECT_TRUE(network.Links()[0]->closed());
    EXPECT_EQ(network.ConnectionsMade(), relogin ? 2 : 1);
    EXPECT_EQ(clock.SleptMs() - slept, 15000u + (relogin ? 600u : 0u));
    EXPECT_TRUE(reporter.boxes.empty());
  }
}

}  // namespace
}  // namespace quorvik
