// Changes run through the change runner against the simulated router behind
// a hostile proxy that makes it answer as other routers do: late, after
// its prompt, in other words, in pieces. In both paces, on the virtual
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/change_runner.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "platform/testing/hostile_network.h"
#include "sim/testing/sim_rig.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using testing::HostileNetwork;

class HostileRouterTest : public ::testing::TestWithParam<Pace> {
 protected:
  HostileRouterTest() {
    channel_.SetRouterAddress("127.0.0.1");
    channel_.SetRouterPassword("admin");
    channel_.SetPace(GetParam());
  }

  void LogIn() {
    ASSERT_TRUE(channel_.RouterLogin());
    rig_.router.ClearReceived();
  }
  std::optional<ScriptOutcome> Run(const Script& script, ChangeOptions options = {}) {
    ChangeAction action(desktop_, channel_, rig_.clock, unsaved_, nullptr, options);
    if (!action.Confirm(script)) return std::nullopt;
    action.Run(script);
    return action.Finish();
  }
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    for (const std::string& l : rig_.router.ReceivedLines()) {
      if (l != "admin\r\n") lines.push_back(l);
    }
    return lines;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& r : desktop_.log) {
      if (r.starts_with("box ")) boxes.push_back(r);
    }
    return boxes;
  }

  testing::SimRig rig_;
  HostileNetwork proxy_{rig_.network, rig_.clock};
  RecordingReporter reporter_{&rig_.clock};
  CommandChannel channel_{proxy_, rig_.clock, reporter_};
  RecordingDesktop desktop_;
  UnsavedChanges unsaved_;
};

INSTANTIATE_TEST_SUITE_P(BothPaces, HostileRouterTest,
                         ::testing::Values(Pace::kFixed, Pace::kPrompt),
                         [](const auto& info) { return std::string(PaceName(info.param)); });

// The end of a Line Apply: the ping queued, the batch's delay and its run.
Script BatchEnd() {
  Script s;
  s.Send("batch add ip ping 192.168.1.1\r\n")
      .Await("batch delay 5\r\n", 5000)
      .Await("batch execute\r\n", 5000)
      .Reconnect(5000);
  return s;
}

// Text that comes when no line is waiting for its answer belongs to the
// last line sent: a refusal there is that line's, never a crash.
TEST_P(HostileRouterTest, LateTextAfterAnAnsweredLineBelongsToIt) {
  for (const std::uint32_t afterMs : {50u, 300u, 700u}) {
    for (const char* late : {"% note\r\n", "ERROR: late\r\n"}) {
      SCOPED_TRACE(std::string(late) + " after " + std::to_string(afterMs) + " ms");
      proxy_.ClearRules();
      proxy_.LateText("batch delay 5", late, afterMs);
      LogIn();
      const auto outcome = Run(BatchEnd());
      ASSERT_TRUE(outcome);
      EXPECT_FALSE(outcome->ok);
      EXPECT_EQ(outcome->refusedLine, "batch delay 5\r\n");
      EXPECT_FALSE(unsaved_.value);
      channel_.DropConnection();
      desktop_.log.clear();
    }
  }
}

// The DHCP page's relay reset as it opens, after a late word of the relay.
TEST_P(HostileRouterTest, LateTextBeforeAnAwaitedLineIsNoCrash) {
  proxy_.LateText("dnsrelay status", "% relay: discovery failed\r\n", 300);
  LogIn();
  std::string relay;
  ASSERT_TRUE(channel_.SendAndCollect("dnsrelay status\r\n", relay, 5000));
  ChangeOptions options;
  options.marksUnsaved = false;
  const auto outcome = Run(Script().Await("dnsrelay config reset\r\n", 5000), options);
  ASSERT_TRUE(outcome);
  // Nothing the run sent was refused: the late word is not its own.
  EXPECT_TRUE(outcome->ok);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Received(),
            (std::vector<std::string>{"dnsrelay status\r\n", "dnsrelay config reset\r\n"}));
}

// Lines that act at once go out one by one, each after the answer to the
// line before it: a refused one is the last the router gets, and the box
// says so.
TEST_P(HostileRouterTest, ARefusedLineThatActsAtOnceIsTheLastSent) {
  rig_.router.options().Refuse("dhcpserver config confirm");
  LogIn();
  Script s;
  s.Send("dhcpserver config flush\r\n")
      .Send("dhcpserver config add option routers 192.168.1.1;\r\n")
      .Send("dhcpserver config confirm\r\n")
      .Send("dhcpserver reset\r\n")
      .Send("dnsrelay server 10.0.0.1\r\n");
  const auto outcome = Run(s);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(Received(),
            (std::vector<std::string>{"dhcpserver config flush\r\n",
                                      "dhcpserver config add option routers 192.168.1.1;\r\n",
                                      "dhcpserver config confirm\r\n"}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "box Error: The router refused the line \"dhcpserver config confirm\", "
                         "answering \"ERROR: refused\". The lines after it were not sent. The "
                         "router may hold part of the new set-up; check it and apply again."}));
  // The lines before it were taken.
  EXPECT_TRUE(unsaved_.value);
}

// A refusal the router prints after the prompt of a line is that line's
// answer: no success is claimed and nothing is left for Close to save.
TEST_P(HostileRouterTest, ARefusalAfterThePromptIsARefusal) {
  struct Case {
    const char* name;
    Script script;
    std::string line;  // the line whose answer comes late
    std::uint32_t afterMs;
  };
  const Case cases[] = {
      {"batch execute, at once", BatchEnd(), "batch execute", 100},
      {"batch execute, as the batch runs", BatchEnd(), "batch execute", 5000},
      {"dnsrelay config reset", Script().Step().Await("dnsrelay config reset\r\n", 5000).Step(3),
       "dnsrelay config reset", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proxy_.ClearRules();
    proxy_.LateText(c.line, "ERROR: failed to apply\r\n", c.afterMs);
    LogIn();
    unsaved_.Clear();
    desktop_.log.clear();
    const auto outcome = Run(c.script);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->ok);
    EXPECT_EQ(outcome->refusedLine, c.line + "\r\n");
    EXPECT_EQ(outcome->refusal, "ERROR: failed to apply");
    EXPECT_FALSE(outcome->batchExecuted);
    EXPECT_FALSE(unsaved_.value);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].starts_with("box Error: The router refused the line \"" + c.line));
    channel_.DropConnection();
  }
}

// What comes before the next line goes out is the answer of the line
// before: in the fixed pace, whose steps pause, a late refusal stops the
// run before the next line; in the prompt pace the next line is already
// out, and the box says so.
TEST_P(HostileRouterTest, ALateRefusalStopsWhatIsNotSentYet) {
  proxy_.LateText("dhcpserver config confirm", "ERROR: late\r\n", 100);
  LogIn();
  Script s;
  s.Send("dhcpserver config confirm\r\n").Step().Send("dhcpserver reset\r\n").Step();
  WaitWindow wait(desktop_, rig_.clock);
  const ScriptOutcome outcome = RunScript(s, channel_, wait, ScriptPolicy::kStopAtFirstFailure);
  EXPECT_FALSE(outcome.ok);
  if (GetParam() == Pace::kFixed) {
    EXPECT_EQ(Received(), (std::vector<std::string>{"dhcpserver config confirm\r\n"}));
    EXPECT_EQ(outcome.refusedLine, "dhcpserver config confirm\r\n");
  } else {
    EXPECT_EQ(Received(),
              (std::vector<std::string>{"dhcpserver config confirm\r\n", "dhcpserver reset\r\n"}));
    EXPECT_EQ(outcome.refusedLine, "dhcpserver reset\r\n");
  }
}

// A one-line change's answer is read to the prompt in both paces: a
// refusal that comes late or after a long listing is seen.
TEST_P(HostileRouterTest, AOneLineChangeIsReadToItsPrompt) {
  const std::string line = "ip route add 10.9.0.0 255.255.0.0 192.168.1.254 1\r\n";
  struct Case {
    const char* name;
    std::uint32_t answerAfterMs;
    bool bigListing;
  };
  const Case cases[] = {{"the refusal 400 ms after the echo", 400, false},
                        {"the refusal after a long listing", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proxy_.ClearRules();
    if (c.answerAfterMs != 0) proxy_.AnswerAfter("ip route add", c.answerAfterMs);
    rig_.router.options().Refuse("ip route add");
    LogIn();
    if (c.bigListing) rig_.router.options().faults.insert(sim::Fault::kBigListing);
    unsaved_.Clear();
    const auto outcome = Run(Script().Reply(line, 300, 1024));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->refusedLine, line);
    EXPECT_EQ(outcome->refusal, "ERROR: refused");
    EXPECT_FALSE(unsaved_.value);
    rig_.router.options().faults.erase(sim::Fault::kBigListing);
    channel_.DropConnection();
  }
}

// Refusals in other routers' words are refusals.
TEST_P(HostileRouterTest, RefusalsWordedOtherwiseAreRefusals) {
  const std::string line = "ip route add 10.9.0.0 255.255.0.0 192.168.1.254 1\r\n";
  rig_.router.options().Refuse("ip route add");
  for (const char* words : {"Failed to add", "FAILED", " ERROR", "\tERROR", "\x1b[31mERROR\x1b[0m",
                            "Syntax error", "Bad command"}) {
    SCOPED_TRACE(words);
    proxy_.ClearRules();
    proxy_.Reword("ip route add", "ERROR: refused", words);
    LogIn();
    unsaved_.Clear();
    const auto outcome = Run(Script().Reply(line, 300, 1024));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->refusal, words);
    EXPECT_FALSE(unsaved_.value);
    channel_.DropConnection();
  }
}

// A router that trims the blanks before the line end of its echoes: the
// echo is still found, and each answer is its own line's.
TEST_P(HostileRouterTest, AnEchoWithoutItsTrailingBlankIsFound) {
  proxy_.TrimEchoBlanks();
  rig_.router.options().Refuse("batch add ppp 1 tunnel");
  LogIn();
  Script s;
  s.Send("pptp 1 delete \r\n")
      .Send("batch add ppp 1 interface 0 \r\n")
      .Send("batch add ppp 1 tunnel 1 \r\n")
      .Await("batch delay 5\r\n", 5000)
      .Await("batch execute\r\n", 5000);
  const auto outcome = Run(s);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->refusedLine, "batch add ppp 1 tunnel 1 \r\n");
  EXPECT_EQ(outcome->refusal, "ERROR: refused");
  const std::vector<std::string> received = Received();
  EXPECT_EQ(std::find(received.begin(), received.end(), "batch execute\r\n"), received.end());
}

// Text left over from an earlier read (here a listing's stray line, which
// looks like a refusal) is no part of a change's answer: only what follows
// the change's echo is.
TEST_P(HostileRouterTest, AChangesAnswerIsWhatFollowsItsEcho) {
  proxy_.LateText("ip route\r\n", "failed1 is the last\r\n", 50);
  LogIn();
  std::string listing;
  ASSERT_TRUE(channel_.SendAndCollect("ip route\r\n", listing, 5000));
  const auto outcome =
      Run(Script().Reply("ip route add lab 10.77.0.0 192.168.1.253 ff:ff:0:0 1\r\n", 300, 1024));
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->ok);
  EXPECT_EQ(outcome->refusedLine, "");
  EXPECT_TRUE(unsaved_.value);
}

}  // namespace
}  // namespace quorvik
