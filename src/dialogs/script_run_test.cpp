// RunScript against a scripted router: what each policy sends, where a
// stopping run stops, and the closing message it leaves.
#include "dialogs/script_run.h"

#include <gtest/gtest.h>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/wait_window.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

// A router that answers every line with its echo and a prompt, except the
// lines the test makes it ignore.
class ScriptRunTest : public testing::Test {
 protected:
  ScriptRunTest()
      : network_(clock_,
                 [this](const std::string& line) -> std::optional<std::string> {
                   if (silentLines_.count(line)) return std::nullopt;
                   return std::string();
                 }),
        reporter_(&clock_),
        channel_(network_, clock_, reporter_) {
    channel_.SetRouterAddress("127.0.0.1");
    channel_.SetRouterPassword("pw");
  }
  ScriptOutcome Run(const Script& script, ScriptPolicy policy) {
    return RunScript(script, channel_, wait_, policy);
  }
  static Script Apply() {
    Script s;
    s.Send("ip ipatm pvc flush\r\n")
        .Step()
        .Send("batch add ip device add lan ether //edd 127.0.0.1\r\n")
        .Await("batch delay 5\r\n")
        .Await("batch execute\r\n")
        .Reconnect(5000)
        .Step(3);
    return s;
  }
  std::vector<std::string> LinesAfterLogin() {
    std::vector<std::string> lines;
    for (const auto& l : network_.SentLines()) {
      if (l != "pw\r\n") lines.push_back(l);
    }
    return lines;
  }

  VirtualClock clock_{1000};
  std::set<std::string> silentLines_;
  FakeNetwork network_;
  RecordingReporter reporter_;
  CommandChannel channel_;
  RecordingDesktop desktop_;
  WaitWindow wait_{desktop_, clock_};
};

TEST_F(ScriptRunTest, AWholeRunSendsEveryLineStepsTheBarAndRunsTheBatch) {
  ASSERT_TRUE(channel_.RouterLogin());
  wait_.ResetProgress();
  const ScriptOutcome outcome = Run(Apply(), ScriptPolicy::kStopAtFirstFailure);
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.batchExecuted);
  EXPECT_EQ(LinesAfterLogin(), Apply().Lines());
  EXPECT_EQ(wait_.position(), 80);
  EXPECT_EQ(DescribeScriptFailure(outcome), "");
  EXPECT_TRUE(reporter_.boxes.empty());
}

TEST_F(ScriptRunTest, AStoppingRunEndsAtTheFirstFailureWithOneMessage) {
  struct Case {
    const char* name;
    bool loggedIn;
    std::string silent;
    std::size_t failedStep;
    bool batchExecuted;
    std::string message;
  };
  const Case cases[] = {
      {"a dead connection sends nothing", false, "", 0, false,
       "The line \"ip ipatm pvc flush\" could not be sent to the router, so nothing was sent. "
       "The router's set-up is unchanged."},
      {"batch delay times out", true, "batch delay 5\r\n", 3, false,
       "The router did not answer \"batch delay 5\" in time, so the rest of the set-up was not "
       "sent and the router did not run it. The router may hold part of the new set-up; check "
       "it and apply again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    silentLines_ = {c.silent};
    if (c.loggedIn) {
      ASSERT_TRUE(channel_.RouterLogin());
    }
    const ScriptOutcome outcome = Run(Apply(), ScriptPolicy::kStopAtFirstFailure);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failedStep, c.failedStep);
    EXPECT_EQ(outcome.batchExecuted, c.batchExecuted);
    EXPECT_EQ(DescribeScriptFailure(outcome), c.message);
    // No line after the failed one went out, and the channel showed nothing.
    for (const auto& line : LinesAfterLogin()) EXPECT_NE(line, "batch execute\r\n");
    EXPECT_TRUE(reporter_.boxes.empty());
    channel_.DropConnection();
  }
}

TEST_F(ScriptRunTest, ALoginFailureAfterTheBatchSaysTheRouterRanIt) {
  ASSERT_TRUE(channel_.RouterLogin());
  network_.ScriptNext().refuseConnect = true;  // the login after the batch
  const ScriptOutcome outcome = Run(Apply(), ScriptPolicy::kStopAtFirstFailure);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.batchExecuted);
  EXPECT_EQ(outcome.failed.kind, ScriptStep::Kind::kReconnect);
  EXPECT_NE(DescribeScriptFailure(outcome).find("has run the new set-up"), std::string::npos);
}

TEST_F(ScriptRunTest, AGoingOnRunSendsEverythingAndLetsTheChannelTell) {
  Script s;
  s.Send("a\r\n").Send("b\r\n").Pause(100);
  const auto slept = clock_.SleptMs();
  const ScriptOutcome outcome = Run(s, ScriptPolicy::kGoOn);  // never logged in
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.failedStep, 0u);
  EXPECT_EQ(reporter_.Texts(), (std::vector<std::string>{"Winsock connection is not created",
                                                         "Winsock connection is not created"}));
  EXPECT_EQ(clock_.SleptMs() - slept, 100u);
}

TEST(Script, TraceShowsEveryStepInOrder) {
  Script s;
  s.Send("x\r\n").Step().Pause(500).Await("batch execute\r\n").Reconnect(5000).Save().Restart();
  EXPECT_EQ(s.Trace(), (std::vector<std::string>{"x\r\n", "(step)", "(pause 500)",
                                                 "(await batch execute\r\n 5000)",
                                                 "(reconnect 5000)", "(save)", "(restart)"}));
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{"x\r\n", "batch execute\r\n"}));
}

}  // namespace
}  // namespace quorvik
