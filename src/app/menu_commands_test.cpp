// The sheet's "Save Snapshot...", "Restore Snapshot..." and "Discard
// Unsaved Changes..." against
// the simulated router holding the demo set-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/console_sheet.h"
#include "app/discard_changes.h"
#include "app/pace_setting.h"
#include "app/snapshot_reader.h"
#include "channel/command_channel.h"
#include "channel/reporter_switch.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/testing/temp_dir.h"
#include "sim/router_setups.h"
#include "sim/testing/sim_rig.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

constexpr int kLinePage = 1;
constexpr int kDhcpPage = 3;
constexpr char kAskDiscard[] = "ask Warning: ";
constexpr char kDiscardWait[] = "wait Please wait while the router restarts without saving.";
constexpr char kDiscarded[] =
    "box Complete: The unsaved changes are discarded: the router is back with its saved set-up.";
constexpr char kSnapshotWait[] =
    "wait Please wait a moment while the router's set-up is being read.";
constexpr char kSnapshotRestoreWait[] =
    "wait Please wait while the router's set-up is being restored.";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Sent(const sim::SimRouter& router, const std::string& line) {
  const std::vector<std::string> lines = router.ReceivedLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The console with the sheet open on the demo router, logged in as the Log
// In dialog leaves it, its channel reporting through a switch as the
// program's does.
struct Console {
  Console()
      : router(testing::RouterOptions(), clock, sim::DemoRouterState()),
        simNetwork(router, clock),
        sheet(desktop, SheetServices{session, clock, settings, unsavedChanges, lineSession,
                                     "default.dat", &reports}) {
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword("admin");
    EXPECT_TRUE(channel.RouterLogin());
    sheet.Start();
  }
  void Menu(unsigned command) {
    desktop.log.clear();
    router.ClearReceived();
    sheet.RunMenuCommand(command);
  }
  const Form& Page(int index) { return sheet.pages()[index]->form(); }

  VirtualClock clock;
  sim::SimRouter router;
  sim::SimNetwork simNetwork;
  testing::FaultyNetwork network{simNetwork};
  RecordingDesktop desktop;
  DesktopReporter shown{desktop};
  ReporterSwitch reports{shown};
  CommandChannel channel{network, clock, reports};
  RouterSession session{channel};
  MemorySettingsStore settings;
  UnsavedChanges unsavedChanges;
  LineSessionState lineSession;
  ConsoleSheet sheet;
};

TEST(SheetMenu, HasTheSnapshotDiscardAndPaceEntries) {
  Console console;
  std::vector<std::string> texts;
  for (const MenuEntry& entry : console.sheet.menu()) {
    texts.push_back(entry.text + "=" + std::to_string(entry.command) +
                    (entry.checkable ? (entry.checked ? " [x]" : " [ ]") : ""));
  }
  EXPECT_THAT(texts, ElementsAre("=0", "&About...=16", "=0", "&LoadDefaultConfiguration=32", "=0",
                                 "Save Snapshot...=48", "Restore Snapshot...=64",
                                 "Discard Unsaved Changes...=80", "=0",
                                 "Fast Exchanges (Wait for the Prompt)=112 [ ]"));
  // The pace entry turns the prompt pace on and off, and remembers it.
  for (const Pace pace : {Pace::kPrompt, Pace::kFixed}) {
    console.Menu(ConsoleSheet::kPaceCommand);
    EXPECT_EQ(console.channel.pace(), pace);
    EXPECT_EQ(console.sheet.menu().back().checked, pace == Pace::kPrompt);
    EXPECT_EQ(SavedPace(console.settings), pace);
    EXPECT_EQ(console.router.Received(), "");
  }
}

// An applied change: the running set-up differs from the saved one, the
// pages read it, UnsavedChanges is set.
void ApplyChange(Console& console) {
  sim::RouterState& running = console.router.running();
  running.ppp[0].user = "changed@isp";
  running.dhcp.lines.clear();
  console.unsavedChanges.Set();
}

TEST(DiscardUnsavedChanges, TheSavedSetUpComesBackAndCloseSavesNothing) {
  Console console;
  ApplyChange(console);
  // The DHCP page shows the change, then the Line page is the open one.
  console.sheet.SetActivePage(kDhcpPage);
  EXPECT_FALSE(console.Page(kDhcpPage)["enableDhcp"].checked);
  console.sheet.SetActivePage(kLinePage);
  EXPECT_EQ(console.Page(kLinePage)["userName"].text, "changed@isp");

  console.desktop.answers = {true};
  console.Menu(ConsoleSheet::kDiscardCommand);
  EXPECT_THAT(console.desktop.log,
              ElementsAre(kAskDiscard + EscapeBytes(kDiscardQuestion) + " -> yes", kDiscardWait,
                          "wait closed 200/200", kDiscarded));
  EXPECT_EQ(console.router.running(), sim::DemoRouterState());
  EXPECT_TRUE(Sent(console.router, "restart\r\n"));
  EXPECT_FALSE(Sent(console.router, "config save\r\n"));
  EXPECT_FALSE(console.unsavedChanges);
  // The open page is read again at once, the DHCP page when shown again.
  EXPECT_EQ(console.Page(kLinePage)["userName"].text, "demo@isp");
  console.sheet.SetActivePage(kDhcpPage);
  EXPECT_TRUE(console.Page(kDhcpPage)["enableDhcp"].checked);

  console.router.ClearReceived();
  console.sheet.Close();
  EXPECT_FALSE(Sent(console.router, "config save\r\n"));
}

TEST(DiscardUnsavedChanges, EndsEarlyOnNoOrAFailedLogin) {
  struct Case {
    const char* name;
    bool yes;
    int failConnection;  // counted from the one the console is logged in on
    bool restarted;
    bool unsavedAfter;
    std::string last;
  };
  const Case cases[] = {
      {"No", false, 0, false, true, kAskDiscard + EscapeBytes(kDiscardQuestion) + " -> no"},
      {"the fresh login fails", true, 1, false, true,
       "box Error: The unsaved changes were not discarded: Quorvik could not log in to the "
       "router, so nothing was sent."},
      {"the login after the restart fails", true, 2, true, false,
       "box Error: The router was told to restart without saving, but Quorvik could not log in "
       "to it again. Check the router, then run the Quorvik again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    ApplyChange(console);
    console.sheet.SetActivePage(kLinePage);
    if (c.failConnection != 0) {
      console.network.failCreate = {console.network.created + c.failConnection};
    }
    console.desktop.answers = {c.yes};
    console.Menu(ConsoleSheet::kDiscardCommand);
    EXPECT_EQ(console.desktop.log.back(), c.last);
    EXPECT_EQ(Sent(console.router, "restart\r\n"), c.restarted);
    EXPECT_FALSE(Sent(console.router, "config save\r\n"));
    EXPECT_EQ(bool(console.unsavedChanges), c.unsavedAfter);
    EXPECT_EQ(console.Page(kLinePage)["userName"].text, "changed@isp");
  }
}

// A router that answers "restart" with a refusal did not restart: the
// changes are still there, and so is UnsavedChanges, in both paces.
TEST(DiscardUnsavedChanges, ARefusedRestartDiscardsNothing) {
  for (const Pace pace : {Pace::kFixed, Pace::kPrompt}) {
    SCOPED_TRACE(PaceName(pace));
    Console console;
    console.channel.SetPace(pace);
    ApplyChange(console);
    const sim::RouterState changed = console.router.running();
    console.sheet.SetActivePage(kLinePage);
    console.router.options().Refuse("restart");
    console.desktop.answers = {true};
    console.Menu(ConsoleSheet::kDiscardCommand);
    EXPECT_EQ(console.desktop.log.back(),
              "box Error: The unsaved changes were not discarded: the router refused the line "
              "\"restart\", answering \"ERROR: refused\". Its set-up is as it was, the changes "
              "included.");
    EXPECT_EQ(std::count_if(console.desktop.log.begin(), console.desktop.log.end(),
                            [](const std::string& entry) { return entry.rfind("box ", 0) == 0; }),
              1);
    EXPECT_TRUE(Sent(console.router, "restart\r\n"));
    EXPECT_FALSE(Sent(console.router, "config save\r\n"));
    EXPECT_TRUE(console.unsavedChanges);
    EXPECT_EQ(console.router.running(), changed);
    EXPECT_EQ(console.Page(kLinePage)["userName"].text, "changed@isp");
    // Close still saves the changes the router holds.
    console.router.ClearReceived();
    console.sheet.Close();
    EXPECT_TRUE(Sent(console.router, "config save\r\n"));
  }
}

TEST(SaveSnapshot, WritesWhatTheRouterHoldsAndLeavesTheSheetAlone) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "router.txt";
  Console console;
  console.sheet.SetActivePage(kLinePage);
  // Typed into the open page, not applied: the snapshot holds the router's.
  Form& line = console.sheet.pages()[kLinePage]->form();
  line["vpi"].text = "99";
  const sim::RouterState before = console.router.running();

  console.desktop.fileNames = {file.string()};
  console.Menu(ConsoleSheet::kSaveSnapshotCommand);
  EXPECT_THAT(console.desktop.log,
              ElementsAre("file Save Snapshot: router-snapshot.txt -> " + file.string(),
                          kSnapshotWait, "wait closed 200/200",
                          "box Complete: The router's set-up is saved in " + file.string() + "."));
  const std::string text = ReadFile(file);
  std::string error;
  const std::optional<Snapshot> saved = ParseSnapshot(text, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->Find("Line Configuration")->Value("VPI"), "8");
  EXPECT_EQ(saved->Find("Line Configuration")->Value("Password"), kSecretMask);
  EXPECT_EQ(saved->Find("About")->Value("Firmware version"), "4.1.7");
  EXPECT_EQ(line["vpi"].text, "99");
  EXPECT_EQ(console.router.running(), before);
  EXPECT_FALSE(console.unsavedChanges);

  // Cancelling the file dialog sends nothing.
  console.Menu(ConsoleSheet::kSaveSnapshotCommand);
  EXPECT_THAT(console.desktop.log, ElementsAre("file Save Snapshot: router-snapshot.txt"));
  EXPECT_EQ(console.router.Received(), "");
}

// A read that fails ends in one box naming the section: the channel's own
// message is not shown as a box of its own, and the file is left as it was.
TEST(SaveSnapshot, AFailedReadLeavesTheFileAsItWas) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Write("router.txt", "kept\n");
  Console console;
  // The fresh login, then the Inbound dialog's login: that one fails.
  console.network.failCreate = {console.network.created + 2};
  console.desktop.fileNames = {file.string()};
  console.Menu(ConsoleSheet::kSaveSnapshotCommand);
  EXPECT_THAT(console.desktop.log,
              ElementsAre("file Save Snapshot: router-snapshot.txt -> " + file.string(),
                          // The bar stands where the read stopped: one section of eight.
                          kSnapshotWait, "wait closed 25/200",
                          "box Error: The snapshot was not saved: reading \"Inbound\" failed "
                          "(Error: Unable to create a winsock connection). Nothing was written."));
  EXPECT_EQ(ReadFile(file), "kept\n");
  EXPECT_FALSE(Sent(console.router, "version\r\n"));
  // The channel reports to the window again.
  console.channel.DropConnection();
  console.network.failCreate = {console.network.created + 1};
  console.desktop.log.clear();
  console.channel.RouterLogin();
  EXPECT_THAT(console.desktop.log,
              ElementsAre("box Error: Unable to create a winsock connection\\n"));
}

std::vector<std::string> Records(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& record : log) {
    if (record.rfind(prefix, 0) == 0) found.push_back(record);
  }
  return found;
}

// The router's static route replaced since the snapshot was saved: one
// preview lists every change, page by page, and the save; Send takes the
// router back to the file and saves it, Cancel sends nothing.
TEST(RestoreSnapshot, OnePreviewOfEveryChangeThenSendOrCancel) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "router.txt";
  Console console;
  console.desktop.fileNames = {file.string()};
  console.Menu(ConsoleSheet::kSaveSnapshotCommand);
  const sim::RouterState before = console.router.running();

  for (const bool send : {false, true}) {
    SCOPED_TRACE(send ? "Send" : "Cancel");
    console.router.running().routes = {{"lab", "10.2.0.0", "192.168.1.253", "ff:ff:ff:0", 1, 0}};
    console.router.running().snmp = before.snmp;
    console.router.running().snmp.push_back({"other", false, ""});
    const sim::RouterState changed = console.router.running();
    console.desktop.fileNames = {file.string()};
    console.desktop.previewAnswers = {send};
    console.Menu(ConsoleSheet::kRestoreSnapshotCommand);
    const std::vector<std::string>& log = console.desktop.log;
    EXPECT_EQ(log.front(), "file Restore Snapshot: router-snapshot.txt -> " + file.string());
    EXPECT_EQ(Records(log, "dialog Commands to Send").size(), 1u);
    const auto preview = std::find(log.begin(), log.end(), "dialog Commands to Send");
    std::vector<std::string> expected = {
        "dialog Commands to Send",
        "note Route Table:",
        "command ip route delete lab\\r\\n",
        "command ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 \\r\\n",
        "note SNMP:",
        "command ip snmp access delete other \\r\\n",
        "note save the configuration:",
        "note log in again",
        "command config save\\r\\n",
        send ? "click Send" : "click Cancel"};
    if (send) {
      expected.insert(expected.end(),
                      {kSnapshotRestoreWait, "wait closed 200/200",
                       "box Complete: The router's set-up is restored from " + file.string() +
                           ": Route Table, SNMP. The configuration is saved."});
    }
    EXPECT_EQ(std::vector<std::string>(preview, log.end()), expected);
    if (!send) {
      EXPECT_EQ(console.router.running(), changed);
      continue;
    }
    EXPECT_EQ(console.router.running(), before);
    EXPECT_TRUE(Sent(console.router, "config save\r\n"));
    EXPECT_FALSE(console.unsavedChanges);
  }
  // Now the router holds the file: nothing to send.
  console.desktop.fileNames = {file.string()};
  console.Menu(ConsoleSheet::kRestoreSnapshotCommand);
  EXPECT_EQ(console.desktop.log.back(), "box Complete: The router already holds the set-up in " +
                                            file.string() + ". Nothing was sent.");
  EXPECT_TRUE(Records(console.desktop.log, "dialog").empty());
}

// A file that is no snapshot, or that cannot be read: one box, nothing sent.
TEST(RestoreSnapshot, AFileThatIsNoSnapshotSendsNothing) {
  testing::TempDir dir;
  const std::filesystem::path notes = dir.Write("notes.txt", "shopping list\n");
  // A snapshot with a fault the check finds: a key given twice.
  const std::filesystem::path twice =
      dir.Write("twice.txt", "[DSL Monitoring]\nADSL Mode = Multi\nADSL Mode = G.Lite\n");
  Console console;
  for (const std::filesystem::path& file : {notes, dir.path() / "missing.txt", twice}) {
    console.desktop.fileNames = {file.string()};
    console.Menu(ConsoleSheet::kRestoreSnapshotCommand);
    ASSERT_EQ(console.desktop.log.size(), 2u);
    EXPECT_THAT(console.desktop.log.back(),
                ::testing::StartsWith("box Error: The snapshot was not restored: "));
    EXPECT_THAT(console.desktop.log.back(), ::testing::EndsWith(". Nothing was sent."));
    EXPECT_EQ(console.router.Received(), "");
  }
  EXPECT_THAT(console.desktop.log.back(),
              ::testing::HasSubstr("twice.txt:3: \"ADSL Mode\" is given twice (first on line 2)"));
}

}  // namespace
}  // namespace quorvik
