// The change runner against a scripted router that echoes every line and
// answers chosen lines with a refusal: where a refusal stops a change, the
// one box it leaves, the UnsavedChanges rule, and the preview's items.
#include "dialogs/change_runner.h"

#include <gtest/gtest.h>

#include <map>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/unsaved_changes.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

class ChangeRunnerTest : public testing::Test {
 protected:
  ChangeRunnerTest()
      : network_(clock_,
                 [this](const std::string& line) -> std::optional<std::string> {
                   const auto it = answers_.find(line);
                   return it == answers_.end() ? std::string() : it->second;
                 }),
        reporter_(&clock_),
        channel_(network_, clock_, reporter_) {
    channel_.SetRouterAddress("127.0.0.1");
    channel_.SetRouterPassword("pw");
  }

  std::optional<ScriptOutcome> Run(const Script& script, ChangeOptions options = {}) {
    ChangeAction action(desktop_, channel_, clock_, unsaved_, &settings_, options);
    if (!action.Confirm(script)) return std::nullopt;
    action.Run(script);
    return action.Finish();
  }
  std::vector<std::string> LinesAfterLogin() const {
    std::vector<std::string> lines;
    for (const auto& l : network_.SentLines()) {
      if (l != "pw\r\n") lines.push_back(l);
    }
    return lines;
  }
  static Script Batch() {
    Script s;
    s.Reconnect(0)
        .Send("ip ipatm pvc flush\r\n")
        .Send("batch add ppp 1 welogin me@isp s3cret\r\n")
        .Send("batch add ip nat add ppp_device\r\n")
        .Await("batch delay 5\r\n")
        .Await("batch execute\r\n")
        .Reconnect(5000);
    return s;
  }

  VirtualClock clock_{1000};
  std::map<std::string, std::string> answers_;
  FakeNetwork network_;
  RecordingReporter reporter_;
  CommandChannel channel_;
  RecordingDesktop desktop_;
  UnsavedChanges unsaved_;
  ChangeSettings settings_;
};

TEST_F(ChangeRunnerTest, ARefusedLineStopsTheChangeBeforeTheBatchRuns) {
  struct Case {
    const char* name;
    std::string refused;
    std::vector<std::string> sent;  // after the login
    bool unsaved;
  };
  const Case cases[] = {
      {"a batch line, sent without waiting",
       "batch add ppp 1 welogin me@isp s3cret\r\n",
       {"ip ipatm pvc flush\r\n", "batch add ppp 1 welogin me@isp s3cret\r\n",
        "batch add ip nat add ppp_device\r\n", "batch delay 5\r\n"},
       false},
      {"batch execute itself",
       "batch execute\r\n",
       {"ip ipatm pvc flush\r\n", "batch add ppp 1 welogin me@isp s3cret\r\n",
        "batch add ip nat add ppp_device\r\n", "batch delay 5\r\n", "batch execute\r\n"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    network_.ClearLog();
    desktop_.log.clear();
    unsaved_ = UnsavedChanges{};
    channel_.AddSecret("s3cret");
    answers_ = {{c.refused, "ERROR: batch failed\r\n"}};
    const std::optional<ScriptOutcome> outcome = Run(Batch());
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->ok);
    EXPECT_FALSE(outcome->batchExecuted);
    EXPECT_EQ(LinesAfterLogin(), c.sent);
    EXPECT_EQ(static_cast<bool>(unsaved_), c.unsaved);
    ASSERT_EQ(desktop_.log.size(), 1u);
    // The line and the router's answer, the secret masked, and the warning.
    EXPECT_EQ(desktop_.log[0].rfind("box Error: The router refused the line \"", 0), 0u);
    EXPECT_NE(desktop_.log[0].find("answering \"ERROR: batch failed\""), std::string::npos);
    EXPECT_NE(desktop_.log[0].find("may hold part of the new set-up"), std::string::npos);
    EXPECT_EQ(desktop_.log[0].find("s3cret"), std::string::npos);
  }
}

TEST_F(ChangeRunnerTest, UnsavedChangesIsSetWhenTheRouterTookAChange) {
  struct Case {
    const char* name;
    Script script;
    std::string refused;
    bool unsaved;
  };
  const Case cases[] = {
      {"a batch that ran", Batch(), "", true},
      {"a batch whose line was refused", Batch(), "batch add ip nat add ppp_device\r\n", false},
      {"a one-line change taken", Script().Reply("ip route flush\r\n", 200, 1024), "", true},
      {"a one-line change refused", Script().Reply("ip route flush\r\n", 200, 1024),
       "ip route flush\r\n", false},
      {"lines that act at once, the second refused",
       Script().Send("bsp multi\r\n").Send(" bsp down\r\n"), " bsp down\r\n", true},
      {"a login and a save alone", Script().Reconnect(0).Save(), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsaved_ = UnsavedChanges{};
    answers_ = {{"config save\r\n", "Configuration saved\r\n"}};
    if (!c.refused.empty()) answers_[c.refused] = "% Invalid input\r\n";
    ASSERT_TRUE(channel_.RouterLogin());
    const std::optional<ScriptOutcome> outcome = Run(c.script);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ok, c.refused.empty());
    EXPECT_EQ(static_cast<bool>(unsaved_), c.unsaved);
  }
}

// The runner alone writes UnsavedChanges, from the kinds of steps the
// router took; the record as it was before the run counts as well.
TEST_F(ChangeRunnerTest, UnsavedChangesFollowsTheKindsOfStepsTheRouterTook) {
  const Script line = Script().Reply("ip route flush\r\n", 200, 1024);
  const Script ownRefusal = Script()
                                .Reply("nat inbound add wan1 21/tcp 10.0.0.2\r\n", 500, 1024)
                                .RefusedWhen("DOES NOT EXIST");
  struct Case {
    const char* name;
    bool before;
    Script script;
    std::map<std::string, std::string> answers;
    bool failed;  // the run fails (a refusal, a save not confirmed)
    bool after;
  };
  const std::string saved = "Configuration saved\r\n";
  const Case cases[] = {
      {"a line taken", false, line, {}, false, true},
      {"a line refused", false, line, {{"ip route flush\r\n", "% Invalid input\r\n"}}, true, false},
      {"a line refused keeps an earlier change",
       true,
       line,
       {{"ip route flush\r\n", "% Invalid input\r\n"}},
       true,
       true},
      {"a line's own refusing answer",
       false,
       ownRefusal,
       {{"nat inbound add wan1 21/tcp 10.0.0.2\r\n", "Interface wan1 does not exist\r\n"}},
       true,
       false},
      {"an own refusing answer counts for its own line alone",
       false,
       Script().Send("ip x\r\n").RefusedWhen("DOES NOT EXIST").Append(line),
       {{"ip route flush\r\n", "route DOES NOT EXIST yet\r\n"}},
       false,
       true},
      {"a save taken", true, Script().Save(), {{"config save\r\n", saved}}, false, false},
      {"a save refused",
       true,
       Script().Save(),
       {{"config save\r\n", "ERROR: save failed\r\n"}},
       true,
       true},
      {"a line taken after a save",
       false,
       Script().Save().Append(line),
       {{"config save\r\n", saved}},
       false,
       true},
      {"a restart taken", true, Script().Restart(), {}, false, false},
      {"a restart refused",
       true,
       Script().Restart(),
       {{"restart\r\n", "% not now\r\n"}},
       true,
       true},
      {"a line taken, then a restart", false, Script(line).Restart(), {}, false, false},
      {"a restart, then a line taken", true, Script().Restart().Append(line), {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsaved_ = UnsavedChanges{};
    if (c.before) unsaved_.Set();
    answers_ = c.answers;
    ASSERT_TRUE(channel_.RouterLogin());
    const std::optional<ScriptOutcome> outcome = Run(c.script, ChangeOptions::OwnFailureBox());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ok, !c.failed);
    EXPECT_EQ(static_cast<bool>(unsaved_), c.after);
  }
}

TEST_F(ChangeRunnerTest, APreviewListsTheLinesAndNotesAndCancelSendsNothing) {
  settings_.preview = true;
  channel_.AddSecret("s3cret");
  Script script = Batch();
  script.Pause(100).Pause(2000).Note("the list is read again").Save().Restart();
  const std::optional<ScriptOutcome> cancelled = Run(script);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(network_.SentLines().empty());
  EXPECT_FALSE(unsaved_);
  EXPECT_EQ(desktop_.log, (std::vector<std::string>{
                              "dialog Commands to Send",
                              "note log in again",
                              "command ip ipatm pvc flush\\r\\n",
                              "command batch add ppp 1 welogin me@isp ********\\r\\n",
                              "command batch add ip nat add ppp_device\\r\\n",
                              "command batch delay 5\\r\\n",
                              "command batch execute\\r\\n",
                              "note wait 5 s, log in again",
                              "note wait 2 s",
                              "note the list is read again",
                              "command config save\\r\\n",
                              "command restart\\r\\n",
                              "note restart, wait 15 s, log in again",
                              "click Cancel",
                          }));

  // Sent: the lines the router receives are the ones listed.
  desktop_.log.clear();
  desktop_.previewAnswers = {true};
  const std::optional<ScriptOutcome> sent = Run(Batch());
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->ok);
  std::vector<std::string> listed;
  for (const std::string& record : desktop_.log) {
    if (record.rfind("command ", 0) == 0) listed.push_back(record);
  }
  std::vector<std::string> received;
  for (std::string line : LinesAfterLogin()) {
    const std::size_t at = line.find("s3cret");
    if (at != std::string::npos) line.replace(at, 6, "********");
    received.push_back("command " + line.substr(0, line.size() - 2) + "\\r\\n");
  }
  EXPECT_EQ(listed, received);
}

}  // namespace
}  // namespace quorvik
