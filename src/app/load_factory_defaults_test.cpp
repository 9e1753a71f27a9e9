// The factory-default run, started from the sheet's window menu, against
// the simulated router.
#include "app/load_factory_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/console_sheet.h"
#include "channel/command_channel.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "platform/settings_store.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_rig.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

constexpr char kQuestion[] = "ask Help: Do you want to load default factory settings? -> yes";
constexpr char kWait[] = "wait Please wait while flashing the Default configuration.";
constexpr char kSuccess[] =
    "box Config Success: Default factory settings are loaded successfully. Please run the "
    "Quorvik again.";
constexpr char kIncomplete[] = "box Error: Loading the default factory settings did not complete";
constexpr char kNoWinsock[] = "box Error: Winsock connection is not created";

// The console with the sheet open, logged in to the router (connection 1,
// as the Log In dialog left it), its factory-default file at `defaultsFile`.
struct Console {
  explicit Console(std::filesystem::path defaultsFile)
      : sheet(desktop, SheetServices{session, rig.clock, settings, unsavedChanges, lineSession,
                                     std::move(defaultsFile)}) {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("admin");
    EXPECT_TRUE(channel.RouterLogin());
    rig.router.ClearReceived();
    sheet.Start();
  }
  // Answers the question and runs the menu entry.
  void Load(bool yes = true) {
    desktop.answers.push_back(yes);
    sheet.RunMenuCommand(ConsoleSheet::kLoadDefaultsCommand);
  }

  testing::SimRig rig;
  RecordingDesktop desktop;
  DesktopReporter reporter{desktop};
  CommandChannel channel{rig.network, rig.clock, reporter};
  RouterSession session{channel};
  MemorySettingsStore settings;
  UnsavedChanges unsavedChanges;
  LineSessionState lineSession;
  ConsoleSheet sheet;
};

class FactoryDefaultsTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::filesystem::path File(const std::string& bytes) const {
    return dir.Write("default.dat", bytes);
  }
};

TEST_F(FactoryDefaultsTest, NoSendsNothingAndLeavesTheSheetOpen) {
  Console console(File("ip route flush\n"));
  console.Load(false);
  EXPECT_THAT(console.desktop.log,
              ElementsAre("ask Help: Do you want to load default factory settings? -> no"));
  EXPECT_EQ(console.rig.router.Received(), "");
  EXPECT_EQ(console.rig.network.created, 1);
  EXPECT_FALSE(console.sheet.ended());
}

TEST_F(FactoryDefaultsTest, MissingFileIsReportedBeforeTheRouterIsTouched) {
  Console console(dir.path() / "default.dat");
  console.Load();
  EXPECT_THAT(console.desktop.log,
              ElementsAre(kQuestion, "box Quorvik: Unable to find configuration file\\n"));
  // The window shows where it looked.
  EXPECT_THAT(console.desktop.details, ElementsAre((dir.path() / "default.dat").string()));
  EXPECT_EQ(console.rig.network.created, 1);
  EXPECT_TRUE(console.channel.IsOpen());
  EXPECT_FALSE(console.sheet.ended());
}

// What the router receives: the file's sends between the first fresh login
// and the second, then the save, the restart, the third login and @close.
TEST_F(FactoryDefaultsTest, SendsEachLineAsReadThenSavesRestartsAndEnds) {
  struct Case {
    const char* name;
    std::string file;
    std::string sends;
    std::string refused;  // the first line the router refuses, shown in a box of its own
  };
  const std::string x255(255, 'x');
  const Case cases[] = {
      {"two lines", "ip route flush\nnat inbound flush\n",
       "ip route flush\n\r\nnat inbound flush\n\r\n\r\n", ""},
      {"no line feed at the end", "ip route flush\nnat inbound flush",
       "ip route flush\n\r\nnat inbound flush\r\n", ""},
      {"empty", "", "\r\n", ""},
      {"CR LF lines", "a\r\nb\r\n", "a\n\r\nb\n\r\n\r\n", "a"},
      {"a line of 255", x255 + "\n", x255 + "\r\n\n\r\n\r\n", x255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console(File(c.file));
    console.Load();
    // A refused line stops nothing: the router still ends up saved and restarted.
    EXPECT_EQ(console.rig.router.Received(),
              "admin\r\n" + c.sends + "admin\r\nconfig save\r\nrestart\r\nadmin\r\n@close\r\n");
    if (c.refused.empty()) {
      EXPECT_THAT(console.desktop.log,
                  ElementsAre(kQuestion, kWait, "wait closed 200/200", kSuccess));
    } else {
      EXPECT_THAT(console.desktop.log,
                  ElementsAre(kQuestion, kWait,
                              "box Error: The router refused \"" + c.refused +
                                  "\": ERROR: unknown command '" + c.refused + "'",
                              "wait closed 200/200", ::testing::StartsWith("box Error: Loading")));
    }
    EXPECT_TRUE(console.sheet.ended());
  }
}

// Where the Wait window's bar stands when each line goes out, and the
// pauses the run keeps between them.
TEST_F(FactoryDefaultsTest, BarStepsAndPausesFallBetweenTheSends) {
  Console console(File("a\nb\n"));
  struct Send {
    std::string bytes;
    int bar;  // -1: no Wait window shown
    std::uint32_t atMs;
  };
  std::vector<Send> sends;
  console.rig.network.onSend = [&](std::string_view bytes) {
    const Dialog* wait = console.desktop.modeless();
    sends.push_back(
        {std::string(bytes), wait ? wait->form()["progress"].pos : -1, console.rig.clock.NowMs()});
  };
  console.Load();

  std::vector<std::pair<std::string, int>> shown;
  for (const Send& s : sends) shown.emplace_back(s.bytes, s.bar);
  EXPECT_THAT(shown, ElementsAre(std::pair<std::string, int>{"admin\r\n", 20},
                                 std::pair<std::string, int>{"a\n\r\n", 40},
                                 std::pair<std::string, int>{"b\n\r\n", 40},
                                 std::pair<std::string, int>{"\r\n", 40},
                                 std::pair<std::string, int>{"admin\r\n", 100},
                                 std::pair<std::string, int>{"config save\r\n", 120},
                                 std::pair<std::string, int>{"restart\r\n", 140},
                                 std::pair<std::string, int>{"admin\r\n", 140},
                                 std::pair<std::string, int>{"@close\r\n", 180}));
  ASSERT_EQ(sends.size(), 9u);
  // 100 ms after each line of the file, nothing else between them.
  EXPECT_EQ(sends[2].atMs - sends[1].atMs, 100u);
  EXPECT_EQ(sends[3].atMs - sends[2].atMs, 100u);
  // The last pause, three steps and 5000 ms come before the second login.
  EXPECT_GE(sends[4].atMs - sends[3].atMs, 100u + 3 * 200 + 5000);
  // The router gets 15000 ms to restart before the login after it.
  EXPECT_GE(sends[7].atMs - sends[6].atMs, 15000u);
}

TEST_F(FactoryDefaultsTest, RefusesAFileThatWouldReachTheRouterBrokenBeforeSendingAnything) {
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"ip route flush\n" + std::string(256, 'x') + "\n",
       "box Error: Line 2 of \"default.dat\" is longer than 255 characters"},
      {"a\nb\n" + std::string(300, 'y'),
       "box Error: Line 3 of \"default.dat\" is longer than 255 characters"},
      {"ip route flush\nnat inbound\tflush\n",
       "box Error: Line 2 of \"default.dat\" holds a control character"},
      {std::string("a\0b\n", 4), "box Error: Line 1 of \"default.dat\" holds a control character"},
  };
  for (const Case& c : cases) {
    Console console(File(c.file));
    console.Load();
    ASSERT_EQ(console.desktop.log.size(), 2u);
    EXPECT_EQ(console.desktop.log[0], kQuestion);
    EXPECT_THAT(console.desktop.log[1], StartsWith(c.message));
    EXPECT_EQ(console.rig.network.created, 1);  // no login, no Wait window
    EXPECT_EQ(console.rig.router.Received(), "");
    EXPECT_FALSE(console.sheet.ended());
  }
}

TEST_F(FactoryDefaultsTest, FirstLoginFailingStopsTheRunWithTheSheetOpen) {
  Console console(File("ip route flush\n"));
  console.rig.network.failCreate = {2};
  console.Load();
  EXPECT_THAT(console.desktop.log,
              ElementsAre(kQuestion, kWait, "box Error: Unable to create a winsock connection\\n",
                          "wait closed 20/200",
                          StartsWith("box Error: The default factory settings were not loaded")));
  EXPECT_EQ(console.rig.router.Received(), "");
  EXPECT_FALSE(console.channel.IsOpen());
  EXPECT_FALSE(console.sheet.ended());
}

// A later step failing: the run goes on to its end, and says it failed.
TEST_F(FactoryDefaultsTest, LaterFailuresEndWithAnErrorInsteadOfSuccess) {
  struct Case {
    const char* name;
    std::set<int> failCreate;
    std::string shortSendOf;
    std::string received;
    std::vector<std::string> boxes;  // the failure's boxes before the last one
  };
  const std::string file = "ip route flush\nnat inbound flush\n";
  const std::string sends = "ip route flush\n\r\nnat inbound flush\n\r\n\r\n";
  const Case cases[] = {
      {"a line not sent whole",
       {},
       "nat inbound flush\n\r\n",
       "admin\r\nip route flush\n\r\nnat inbound flush\n\r\r\nadmin\r\nconfig save\r\nrestart\r\n"
       "admin\r\n@close\r\n",
       {"box Error: Error sending Winsock command"}},
      {"the second login",
       {3},
       "",
       "admin\r\n" + sends + "admin\r\n@close\r\n",
       {"box Error: Unable to create a winsock connection\\n", kNoWinsock,
        "box Error: Error saving configuration", kNoWinsock}},
      // The router reads the rest of the save and "restart" as one line it
      // does not know: it does not restart, so no login follows.
      {"the save",
       {},
       "config save\r\n",
       "admin\r\n" + sends + "admin\r\nconfig save\rrestart\r\n@close\r\n",
       {"box SEND ERROR: Send And Return FAILED", "box Error: Error saving configuration",
        "box Error: The router refused \"restart\": ERROR: unknown command 'config save"}},
      {"the login after the restart",
       {4},
       "",
       "admin\r\n" + sends + "admin\r\nconfig save\r\nrestart\r\n",
       {"box Error: Unable to create a winsock connection\\n", kNoWinsock}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console(File(file));
    console.rig.network.failCreate = c.failCreate;
    console.rig.network.shortSendOf = c.shortSendOf;
    console.Load();

    EXPECT_EQ(console.rig.router.Received(), c.received);
    std::vector<std::string> expected = {kQuestion, kWait};
    expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
    expected.push_back("wait closed 200/200");
    ASSERT_EQ(console.desktop.log.size(), expected.size() + 1)
        << ::testing::PrintToString(console.desktop.log);
    EXPECT_THAT(
        std::vector<std::string>(console.desktop.log.begin(), console.desktop.log.end() - 1),
        ElementsAreArray(expected));
    EXPECT_THAT(console.desktop.log.back(), StartsWith(kIncomplete));
    EXPECT_TRUE(console.sheet.ended());
  }
}

}  // namespace
}  // namespace quorvik
