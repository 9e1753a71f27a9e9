// The prompt pace against a scripted router on the virtual clock: the
// prompt learnt at login, exchanges and list reads that end at it, and the
// logins after a batch or a restart that are tried again until the router
// is back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/prompt_rule.h"
#include "channel/testing/channel_test_fixture.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"

namespace quorvik {
namespace {

using namespace std::string_literals;
using Status = CommandChannel::ListStatus;

const std::string kMode = "bsp mode\r\n";
const std::string kNoPassword = "Timeout trying to get password acknowledgement\n";

TEST(PromptRuleTest, APromptEndsTheTextOnlyAtTheStartOfALineAfterTheEcho) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t from;
    std::string prompt;
    bool ends;
  };
  const Case cases[] = {
      {"after the output", kMode + "X\r\nRouter> ", kMode.size(), "Router> ", true},
      {"right after the echo", kMode + "Router> ", kMode.size(), "Router> ", true},
      {"its blank not here yet", kMode + "X\r\nRouter>", kMode.size(), "Router> ", true},
      {"blanks after it", kMode + "X\r\nRouter>   ", kMode.size(), "Router> ", true},
      {"after a bare CR", kMode + "X\rRouter> ", kMode.size(), "Router> ", true},
      {"inside a line", kMode + "a Router> ", kMode.size(), "Router> ", false},
      {"a > inside a line", kMode + "a > ", kMode.size(), "> ", false},
      {"another prompt", kMode + "X\r\n> ", kMode.size(), "Router> ", false},
      {"before the echo's end", "> " + kMode, 2 + kMode.size(), "> ", false},
      {"a line after it", kMode + "Router> \r\n", kMode.size(), "Router> ", false},
      {"only part of it", kMode + "X\r\nuter> ", kMode.size(), "Router> ", false},
      {"no prompt known", kMode + "X\r\n> ", kMode.size(), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EndsWithPrompt(c.text, c.from, c.prompt), c.ends);
  }
}

// The router answers the next send with these reads.
void AnswerNextSend(FakeLink& link, std::vector<TimedRead> reads) {
  link.onSend = [reads](FakeLink& l, std::string_view) {
    for (const auto& r : reads) l.ArriveIn(r.afterSendMs, r.bytes);
    l.onSend = nullptr;
  };
}

// One channel in prompt pace per table row, on a scripted router whose
// login ends with `loginReads` after the password (10 ms apart).
struct PromptRig {
  explicit PromptRig(std::vector<std::string> loginReads = {"\r\nWelcome\r\nRouter> "},
                     std::string passwordPrompt = "Login\r\npassword: ") {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("s3cret");
    channel.SetPace(Pace::kPrompt);
    link.ArriveAfterConnect(0, std::move(passwordPrompt));
    link.onSend = [loginReads](FakeLink& l, std::string_view) {
      std::uint32_t at = 0;
      for (const std::string& r : loginReads) l.ArriveIn(at += 10, r);
      l.onSend = nullptr;
    };
  }

  VirtualClock clock{1000};
  FakeNetwork network{clock};
  RecordingReporter reporter{&clock};
  CommandChannel channel{network, clock, reporter};
  FakeLink& link = network.ScriptNext();
};

TEST(PromptPaceTest, TheLoginLearnsThePromptFromTheTextThatEndsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // after the password
    std::string passwordPrompt;
    std::string prompt;
  };
  const std::string kLogin = "Login\r\npassword: ";
  const Case cases[] = {
      {"a named prompt", {"\r\nWelcome\r\nRouter> "}, kLogin, "Router> "},
      {"split across reads", {"\r\nWelcome\r\nRou", "ter", "> "}, kLogin, "Router> "},
      {"its blank in a later read", {"\r\n>", " "}, kLogin, ">"},
      {"CR NUL line ends", {"\r\0\r\n> "s}, kLogin, "> "},
      {"the password prompt and the prompt in one read", {}, "password: \r\n> ", "> "},
      // The login completes on the read that asked for the password: the
      // prompt never stood on a line of its own.
      {"no line of its own", {}, "password: >", ""},
      {"a line too long to be a prompt", {"\r\n" + std::string(70, 'x') + "> "}, kLogin, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Pace pace : {Pace::kFixed, Pace::kPrompt}) {
      PromptRig rig(c.reads, c.passwordPrompt);
      rig.channel.SetPace(pace);
      ASSERT_TRUE(rig.channel.RouterLogin());
      EXPECT_EQ(rig.channel.prompt(), c.prompt);
      // The prompt pace's login makes no pause of its own.
      EXPECT_EQ(rig.clock.SleptMs(), pace == Pace::kFixed ? 600u : 0u);
      rig.channel.DropConnection();
      EXPECT_EQ(rig.channel.prompt(), "");
    }
  }
}

TEST(PromptPaceTest, AnExchangeEndsAsSoonAsItsTextEndsWithThePrompt) {
  struct Case {
    const char* name;
    std::vector<TimedRead> reads;
    bool closeAfterSend;
    bool ok;
    std::string reply;
    std::uint32_t tookMs;  // from the send to the return
  };
  std::string listing;
  for (int n = 0; n < 1024; ++n) listing += "entry " + std::to_string(1000 + n) + " ----\r\n";
  std::vector<TimedRead> listingReads;
  const std::string all = kMode + listing + "Router> ";
  for (std::size_t at = 0; at < all.size(); at += 2048) {
    listingReads.push_back(
        {static_cast<std::uint32_t>(listingReads.size()) * 20, all.substr(at, 2048)});
  }
  const auto lastRead = static_cast<std::uint32_t>(listingReads.size() - 1) * 20;
  const Case cases[] = {
      {"one read",
       {{0, kMode + "Mode: G.dmt\r\nRouter> "}},
       false,
       true,
       kMode + "Mode: G.dmt\r\nRouter> ",
       0},
      {"pieces with pauses between them are read whole",
       {{0, kMode}, {300, "Mode"}, {900, ": G.dmt\r\n"}, {1500, "Router> "}},
       false,
       true,
       kMode + "Mode: G.dmt\r\nRouter> ",
       1500},
      {"the prompt split across reads",
       {{0, kMode + "X\r\nRou"}, {40, "ter"}, {80, "> "}},
       false,
       true,
       kMode + "X\r\nRouter> ",
       80},
      {"every read that has arrived is taken before the end is looked for",
       {{0, kMode + "X\r\nRouter> "}, {0, "Y\r\nRouter> "}},
       false,
       true,
       kMode + "X\r\nRouter> Y\r\nRouter> ",
       0},
      {"> inside the listing does not end it",
       {{0, kMode + "a > b\r\nRouter>x\r\n"}, {700, "> \r\n"}, {1200, "Router> "}},
       false,
       true,
       kMode + "a > b\r\nRouter>x\r\n> \r\nRouter> ",
       1200},
      {"unread output of earlier lines dropped, its prompt too",
       {{0, "batch add a\r\nRouter> junk"}, {300, kMode + "X\r\nRouter> "}},
       false,
       true,
       kMode + "X\r\nRouter> ",
       300},
      {"a 64 KB listing in 2 KB reads, 20 ms apart", listingReads, false, true, all, lastRead},
      {"prompt exactly at the limit",
       {{5000, kMode + "Router> "}},
       false,
       true,
       kMode + "Router> ",
       5000},
      {"prompt one ms after the limit", {{5001, kMode + "Router> "}}, false, false, "", 5001},
      {"no prompt until the limit", {{0, kMode + "X\r\n"}, {100, "> "}}, false, false, "", 5001},
      {"silent router", {}, false, false, "", 5001},
      {"closed in mid-reply", {{0, kMode + "Mode: G"}}, true, false, "", 0},
      {"closed after a whole reply",
       {{0, kMode + "X\r\nRouter> "}},
       true,
       true,
       kMode + "X\r\nRouter> ",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRig rig;
    ASSERT_TRUE(rig.channel.RouterLogin());
    AnswerNextSend(rig.link, c.reads);
    if (c.closeAfterSend) rig.link.CloseAfterConnect(rig.clock.NowMs() - rig.link.connectedAt());

    std::string reply = "stale";
    const std::uint32_t sentAt = rig.clock.NowMs();
    EXPECT_EQ(rig.channel.SendAndCollect(kMode, reply, 5000), c.ok);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(rig.clock.NowMs() - sentAt, c.tookMs);
    EXPECT_EQ(rig.clock.SleptMs(), 0u);
    EXPECT_EQ(rig.reporter.Texts(),
              c.ok ? std::vector<std::string>{} : std::vector<std::string>{kMode});
  }
}

// A login that showed no prompt leaves the connection to the fixed pace.
TEST(PromptPaceTest, WithoutALearntPromptTheFixedPausesStay) {
  PromptRig rig({}, "password: >");
  ASSERT_TRUE(rig.channel.RouterLogin());
  AnswerNextSend(rig.link, {{0, kMode + "X\r\n> "}});
  std::string reply;
  EXPECT_TRUE(rig.channel.SendAndCollect(kMode, reply, 5000));
  EXPECT_EQ(reply, kMode + "X\r\n> ");
  EXPECT_EQ(rig.clock.SleptMs(), 600u);
}

TEST(PromptPaceTest, ListReadsAndSingleRepliesEndAtThePrompt) {
  CommandChannel::ListRead route;
  route.line = "ip route\r\n";
  route.startKey = "ip route";
  route.endKeys = {">", "ip route"};
  route.allEndKeys = true;
  route.pauseMs = 500;
  CommandChannel::ListRead inbound;
  inbound.line = "nat inbound list\r\n";
  inbound.startKey = "NAT INBOUND LIST";
  inbound.endKeys = {">", "(NATINBOUNDLIST):"};
  inbound.ignoreCase = true;
  struct Case {
    const char* name;
    CommandChannel::ListRead read;
    std::vector<TimedRead> reads;
    Status status;
    std::string text;
    std::uint32_t tookMs;
    bool closeAfterSend = false;
  };
  const Case cases[] = {
      {"a > in a route line does not end it",
       route,
       {{0, "ip route\r\n10.0.0.0 > gw\r\n"}, {400, "0.0.0.0 default\r\nRouter> "}},
       Status::kOk,
       "ip route\r\n10.0.0.0 > gw\r\n0.0.0.0 default\r\nRouter> ",
       400},
      {"a prompt before the start key does not end it",
       route,
       {{0, "x\r\nRouter> "}, {50, "ip route\r\n"}, {90, "Router> "}},
       Status::kOk,
       "ip route\r\nRouter> ",
       90},
      {"the other end key still ends it",
       inbound,
       {{0, "NAT INBOUND LIST (NATINBOU"}, {10, "NDLIST): more"}},
       Status::kOk,
       "NAT INBOUND LIST (NATINBOUNDLIST): more",
       10},
      {"no prompt until the limit",
       route,
       {{0, "ip route\r\n"}, {10, "\r\n> "}},
       Status::kTimeout,
       "ip route\r\n\r\n> ",
       5001},
      {"closed in mid-list",
       route,
       {{0, "ip route\r\n10.0"}},
       Status::kTimeout,
       "ip route\r\n10.0",
       0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRig rig;
    ASSERT_TRUE(rig.channel.RouterLogin());
    AnswerNextSend(rig.link, c.reads);
    if (c.closeAfterSend) rig.link.CloseAfterConnect(rig.clock.NowMs() - rig.link.connectedAt());
    std::string text = "stale";
    const std::uint32_t sentAt = rig.clock.NowMs();
    EXPECT_EQ(rig.channel.ReadList(c.read, text), c.status);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(rig.clock.NowMs() - sentAt, c.tookMs);
    EXPECT_EQ(rig.clock.SleptMs(), 0u);
  }

  // One reply: read until the prompt (not one read after a pause), kept
  // whole; a silent router is kTimeout with nothing, as in the fixed pace.
  PromptRig rig;
  ASSERT_TRUE(rig.channel.RouterLogin());
  AnswerNextSend(rig.link,
                 {{0, "old\r\nRouter> nat inbound add x\r\nERROR: "}, {300, "no\r\nRouter> "}});
  std::string reply;
  EXPECT_EQ(rig.channel.SendThenReply("nat inbound add x\r\n", 500, reply, 5000, 16), Status::kOk);
  EXPECT_EQ(reply, "old\r\nRouter> nat inbound add x\r\nERROR: no\r\nRouter> ");
  const std::uint32_t sentAt = rig.clock.NowMs();
  EXPECT_EQ(rig.channel.SendThenReply("ip route flush\r\n", 500, reply, 5000), Status::kTimeout);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(rig.clock.NowMs() - sentAt, 5001u);
  AnswerNextSend(rig.link, {{0, "ip route flush\r\nhalf"}});
  EXPECT_EQ(rig.channel.SendThenReply("ip route flush\r\n", 500, reply, 5000), Status::kOk);
  EXPECT_EQ(reply, "ip route flush\r\nhalf");
  EXPECT_EQ(rig.clock.SleptMs(), 0u);
  EXPECT_TRUE(rig.reporter.boxes.empty());
}

// The router refuses `refused` connections (or all of them), then takes
// the login: the channel tries every 250 ms, shows nothing for the failed
// attempts and, when none succeeds, the last attempt's message alone.
TEST(PromptPaceTest, ALoginAfterAWaitIsTriedAgainUntilTheRouterIsBack) {
  struct Case {
    const char* name;
    int refused;  // -1: every connection refused
    bool silent;  // the router connects but never asks for the password
    bool ok;
    std::vector<std::string> boxes;  // "" for the Possible Errors notice
    std::uint32_t endsAfterMs;
  };
  constexpr std::uint32_t kWait = 5000;
  constexpr std::uint32_t kWindow = kWait + CommandChannel::kLoginLimitMs;
  const Case cases[] = {
      {"back at once", 0, false, true, {}, 0},
      {"back after three refusals", 3, false, true, {}, 750},
      {"back just before the window ends", kWindow / 250, false, true, {}, kWindow},
      {"never back: one notice, at the last attempt", -1, false, false, {""}, kWindow},
      // Each attempt waits its own limit; the one begun in the window ends
      // after it.
      {"silent: one message", 0, true, false, {kNoPassword}, 6 * 5001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(1000);
    FakeNetwork network(clock);
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetPace(Pace::kPrompt);
    const int refusing = c.refused < 0 ? static_cast<int>(kWindow / 250) + 1 : c.refused;
    for (int i = 0; i < refusing; ++i) network.ScriptNext().refuseConnect = true;
    if (!c.silent && c.refused >= 0) {
      FakeLink& back = network.ScriptNext();
      back.ArriveAfterConnect(0, "password: ");
      back.onSend = [](FakeLink& l, std::string_view) { l.ArriveIn(0, "\r\n> "); };
    }
    const std::uint32_t start = clock.NowMs();
    EXPECT_EQ(channel.ReconnectRouter(kWait), c.ok);
    EXPECT_EQ(clock.NowMs() - start, c.endsAfterMs);
    std::vector<std::string> shown;
    for (const ReportedBox& b : reporter.boxes) shown.push_back(b.possibleErrors ? "" : b.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(channel.IsOpen(), c.ok);
  }
}

// Without a wait there is nothing to try again within: one login, as in
// the fixed pace.
TEST(PromptPaceTest, ALoginWithoutAWaitIsTriedOnce) {
  VirtualClock clock(1000);
  FakeNetwork network(clock);
  RecordingReporter reporter(&clock);
  CommandChannel channel(network, clock, reporter);
  channel.SetPace(Pace::kPrompt);
  network.ScriptNext().refuseConnect = true;
  EXPECT_FALSE(channel.ReconnectRouter(0));
  EXPECT_EQ(network.ConnectionsCreated(), 1);
  EXPECT_EQ(reporter.PossibleErrorsShown(), 1);
  EXPECT_EQ(clock.NowMs(), 1000u);
}

// Asks for the password, then answers every line, 30 ms after it, with
// its echo and the prompt.
void EchoingRouter(FakeLink& link) {
  link.ArriveAfterConnect(0, "password: ");
  link.onSend = [first = true](FakeLink& l, std::string_view bytes) mutable {
    l.ArriveIn(30, (first ? "" : std::string(bytes)) + "\r\n> ");
    first = false;
  };
}

// "batch execute" after "batch delay N": the router runs the batch N s
// later, so the login after it waits for that (at most its own wait);
// without a batch it logs in at once.
TEST(PromptPaceTest, ALoginAfterABatchWaitsUntilTheBatchHasRun) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::uint32_t batchDelayMs;  // after "batch execute" went out; 0: no batch waits
  };
  constexpr std::uint32_t kWait = 5000;
  const Case cases[] = {
      {"no batch", {"bsp mode\r\n"}, 0},
      {"batch delay 5", {"batch delay 5\r\n", "batch execute\r\n"}, 5000},
      {"batch delay 2", {"batch delay 2\r\n", "batch execute\r\n"}, 2000},
      {"batch delay 9: the wait bounds it", {"batch delay 9\r\n", "batch execute\r\n"}, 9000},
      {"a batch without a delay", {"batch execute\r\n"}, 0},
      {"a restart cancels it", {"batch delay 5\r\n", "batch execute\r\n", "restart\r\n"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(1000);
    FakeNetwork network(clock);
    for (int i = 0; i < 2; ++i) EchoingRouter(network.ScriptNext());
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    channel.SetPace(Pace::kPrompt);
    ASSERT_TRUE(channel.RouterLogin());
    ASSERT_EQ(channel.prompt(), "> ");
    std::uint32_t executeSent = 0;
    for (const std::string& line : c.lines) {
      if (line == "batch execute\r\n") executeSent = clock.NowMs();
      std::string reply;
      if (line == "restart\r\n") {
        channel.SendCommand(line);
      } else {
        ASSERT_TRUE(channel.SendAndCollect(line, reply, 5000));
      }
    }
    const std::uint32_t start = clock.NowMs();
    ASSERT_TRUE(channel.ReconnectRouter(kWait));
    const std::uint32_t due =
        c.batchDelayMs == 0 ? start : std::min(executeSent + c.batchDelayMs, start + kWait);
    EXPECT_EQ(network.LastLink().connectedAt(), due);
    EXPECT_EQ(network.ConnectionsMade(), 2);
    EXPECT_TRUE(reporter.boxes.empty());
  }
}

}  // namespace
}  // namespace quorvik
