// The program's start and end: the Log In dialog, the sheet, the save on
// close and the window menu, run through ConsoleApp against the
// simulated router.
#include "app/console_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/console_sheet.h"
#include "app/discard_changes.h"
#include "channel/command_channel.h"
#include "monitor/history_file.h"
#include "monitor/line_history.h"
#include "monitor/monitor_page.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/testing/temp_dir.h"
#include "sim/router_state.h"
#include "sim/testing/sim_rig.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kLoginTimeout[] =
    "box Error: Unable to receive message from modem for login via Telnet";

class ConsoleAppTest : public ::testing::Test {
 protected:
  testing::SimRig rig;
  RecordingDesktop desktop;
  MemorySettingsStore settings;
  std::string loginHint;
  std::filesystem::path lineHistoryFile;

  int Run() {
    AppServices services{rig.network, rig.clock, settings, nullptr, "default.dat", loginHint};
    services.lineHistoryFile = lineHistoryFile;
    ConsoleApp app(desktop, services);
    app_ = &app;
    const int status = app.Run();
    wasOpenAtEnd_ = app.channel().IsOpen();
    app_ = nullptr;
    return status;
  }
  // The app while Run() is running (for handlers and sheet scripts).
  ConsoleApp& app() { return *app_; }
  bool wasOpenAtEnd() const { return wasOpenAtEnd_; }

  // A Log In handler that types the address and password and presses OK.
  void LogInWith(std::string address, std::string password) {
    desktop.OnModal("LoginDialog", [address, password](Dialog& d) {
      d.form()["routerAddress"].text = address;
      d.form()["password"].text = password;
      d.Click("ok");
    });
  }

 private:
  ConsoleApp* app_ = nullptr;
  bool wasOpenAtEnd_ = true;
};

TEST_F(ConsoleAppTest, LogInOffersTheSavedAddressWhenItFitsSixteenBytes) {
  struct Case {
    std::optional<std::string> saved;
    std::string offered;
  };
  const Case cases[] = {
      {std::nullopt, "192.168.1.1"},
      {"127.0.0.1", "127.0.0.1"},
      {"127.000.000.0001", "127.000.000.0001"},  // 16 bytes
      {"127.000.000.00001", "192.168.1.1"},      // 17 bytes: ignored
      {"not an address", "not an address"},      // offered as it stands
      {"", ""},
  };
  for (const Case& c : cases) {
    settings.values.clear();
    if (c.saved) settings.values["IPAddress"] = *c.saved;
    std::string offered, password;
    desktop.OnModal("LoginDialog", [&](Dialog& d) {
      offered = d.form()["routerAddress"].text;
      password = d.form()["password"].text;
      d.Click("cancel");
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(offered, c.offered) << c.saved.value_or("(none)");
    EXPECT_EQ(password, "");
  }
  // The dialog only reads the store; Cancel never shows the sheet or talks
  // to the router.
  EXPECT_EQ(settings.values["IPAddress"], "");
  EXPECT_EQ(desktop.sheetsRun(), 0);
  EXPECT_EQ(rig.network.created, 0);
}

// A settings file read as damaged is kept aside, and a box says so before
// the Log In dialog; a sound one shows no box.
TEST(ConsoleAppSettingsTest, ADamagedSettingsFileIsToldBeforeTheLogIn) {
  const quorvik::testing::TempDir temp;
  const std::filesystem::path dir = temp.path();
  const std::filesystem::path file = std::filesystem::path(dir) / "Quorvik.conf";
  for (const bool damaged : {true, false}) {
    std::ofstream(file, std::ios::binary)
        << (damaged ? std::string("[General]\nIPAddress=127.0.0.1\0\n", 31)
                    : std::string("[General]\nIPAddress=127.0.0.1\n"));
    std::ostringstream notices;
    IniSettingsStore settings(file, notices);
    testing::SimRig rig;
    RecordingDesktop desktop;
    desktop.OnModal("LoginDialog", [](Dialog& d) { d.Click("cancel"); });
    ConsoleApp app(desktop,
                   AppServices{rig.network, rig.clock, settings, nullptr, "default.dat", ""});
    EXPECT_EQ(app.Run(), 0);
    ASSERT_FALSE(desktop.log.empty());
    if (damaged) {
      EXPECT_EQ(desktop.log.front(),
                "box Warning: " + KeptAsideText({file, file.string() + ".damaged"}));
      EXPECT_TRUE(desktop.log[1].starts_with("dialog Log In")) << desktop.log[1];
      EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    } else {
      EXPECT_TRUE(desktop.log.front().starts_with("dialog Log In")) << desktop.log.front();
    }
  }
}

TEST_F(ConsoleAppTest, LogInFormPutsTheMaskedPasswordFirstAndShowsAHintOnlyWhenGiven) {
  for (const std::string hint : {"", "Demo router password: x7"}) {
    loginHint = hint;
    Form shown = Form::Parse("form X \"X\"\n");
    desktop.OnModal("LoginDialog", [&](Dialog& d) {
      shown = d.form();
      d.EscapePressed();
    });
    Run();
    EXPECT_EQ(shown.caption(), "Log In");
    ASSERT_FALSE(shown.controls().empty());
    const Control& first = shown.controls().front();
    EXPECT_EQ(first.id, "password");
    EXPECT_EQ(first.label, "Password:");
    EXPECT_TRUE(first.flags.masked);
    EXPECT_EQ(shown["routerAddress"].label, "Router IP Address:");
    EXPECT_TRUE(shown["ok"].flags.defaultButton);
    EXPECT_EQ(shown["hint"].flags.hidden, hint.empty()) << hint;
    EXPECT_EQ(shown["hint"].text, hint);
  }
  EXPECT_EQ(desktop.sheetsRun(), 0);
}

TEST_F(ConsoleAppTest, WrongPasswordKeepsTheDialogAndItsFieldsThenOkTriesAgain) {
  int attempts = 0;
  std::uint32_t pressedAt = 0;
  desktop.OnModal("LoginDialog", [&](Dialog& d) {
    d.form()["routerAddress"].text = "127.0.0.1";
    d.form()["password"].text = "wrong";
    pressedAt = rig.clock.NowMs();
    d.Click("ok");
    ++attempts;
    EXPECT_FALSE(d.ended());
    EXPECT_THAT(desktop.log, Contains(kLoginTimeout));
    // The router asked for the password again: a refusal, told at once.
    EXPECT_LT(rig.clock.NowMs() - pressedAt, 8000u);
    EXPECT_EQ(d.form()["routerAddress"].text, "127.0.0.1");
    EXPECT_EQ(d.form()["password"].text, "wrong");
    EXPECT_FALSE(app().channel().IsOpen());

    d.form()["password"].text = "admin";
    d.Click("ok");
    EXPECT_TRUE(d.ended());
  });
  bool sheetSawOpenChannel = false;
  desktop.sheetScript = [&](Sheet&) { sheetSawOpenChannel = app().channel().IsOpen(); };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(rig.network.created, 2);  // the second OK starts from a new connection
  EXPECT_EQ(rig.router.Received(), "wrong\r\nadmin\r\n");
  EXPECT_TRUE(sheetSawOpenChannel);
  EXPECT_FALSE(wasOpenAtEnd());
}

TEST_F(ConsoleAppTest, CancelAfterAFailedAttemptEndsWithoutTheSheet) {
  for (bool unreachable : {false, true}) {
    rig.simNetwork.refuseConnections = unreachable;
    desktop.log.clear();
    desktop.OnModal("LoginDialog", [&](Dialog& d) {
      d.form()["routerAddress"].text = "127.0.0.1";
      d.form()["password"].text = "wrong";
      d.Click("ok");
      d.Click("cancel");
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.sheetsRun(), 0);
    EXPECT_FALSE(wasOpenAtEnd());
    if (unreachable) {
      // The Possible Errors notice instead of a box.
      ASSERT_EQ(desktop.log.size(), 3u);
      EXPECT_THAT(desktop.log[1], ::testing::StartsWith("notice Possible Errors: 1. Please"));
    } else {
      EXPECT_THAT(desktop.log, ElementsAre("dialog Log In", kLoginTimeout, "end Log In"));
    }
  }
}

TEST_F(ConsoleAppTest, PasswordWithAControlCharacterIsRefusedBeforeAnythingIsSent) {
  desktop.OnModal("LoginDialog", [&](Dialog& d) {
    d.form()["routerAddress"].text = "127.0.0.1";
    d.form()["password"].text = "admin\r\nrestart";
    d.Click("ok");
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.form()["password"].text, "admin\r\nrestart");
    d.Click("cancel");
  });
  Run();
  ASSERT_EQ(desktop.log.size(), 3u);
  EXPECT_THAT(desktop.log[1], ::testing::StartsWith("box Error: The password holds a control"));
  EXPECT_EQ(rig.network.created, 0);
}

// The desktop program keeps the line's history in a file: the sheet's DSL
// Monitoring page appends each refresh to it, and a later run's page loads it.
TEST_F(ConsoleAppTest, TheDslPageAppendsEachRefreshToTheProgramsHistoryFile) {
  testing::TempDir dir;
  const auto file = dir.path() / "line-history.csv";
  lineHistoryFile = file;
  for (int run = 0; run < 2; ++run) {
    LogInWith("127.0.0.1", "admin");
    std::size_t shown = 0;
    desktop.sheetScript = [&](Sheet& sheet) {
      const int last = static_cast<int>(sheet.pages().size()) - 1;
      ASSERT_EQ(sheet.pages()[last]->form().caption(), "DSL Monitoring");
      sheet.SetActivePage(last);  // the first refresh
      rig.clock.Advance(3000);
      ASSERT_TRUE(desktop.FireTimer());  // the second
      auto* monitor = dynamic_cast<MonitorPage*>(sheet.pages()[last]);
      ASSERT_NE(monitor, nullptr);
      shown = monitor->history().samples().size();
      sheet.End();
    };
    Run();
    // Each run's page shows what the runs before it left, and its own two.
    EXPECT_EQ(shown, 2u * (run + 1));
  }
  const HistoryFile::Loaded loaded = HistoryFile::Load(file);
  EXPECT_EQ(loaded.samples.size(), 4u);
  EXPECT_EQ(loaded.skipped, 0u);
  for (const LineSample& s : loaded.samples) EXPECT_TRUE(s.lineUp);
}

TEST_F(ConsoleAppTest, SheetShowsItsPagesAndMenuAndEndingItAnyWayDropsTheConnection) {
  for (bool endByItself : {false, true}) {
    LogInWith("127.0.0.1", "admin");
    desktop.sheetScript = [&](Sheet& sheet) {
      EXPECT_EQ(sheet.caption(), "Quorvik");
      std::vector<std::string> captions;
      for (Page* page : sheet.pages()) captions.push_back(page->form().caption());
      EXPECT_THAT(captions, ElementsAre("General", "Line Configuration", "Route Table", "DHCP",
                                        "SNMP", "DSL Monitoring"));
      EXPECT_EQ(sheet.activeIndex(), 0);
      // The General page has made the sheet's OK read Close and put Cancel out.
      EXPECT_EQ(sheet.okText(), "Close");
      EXPECT_FALSE(sheet.cancelEnabled());
      sheet.Cancel();
      EXPECT_FALSE(sheet.ended());
      std::vector<std::pair<std::string, unsigned>> menu;
      for (const MenuEntry& e : sheet.menu()) menu.emplace_back(e.text, e.command);
      EXPECT_THAT(
          menu, ElementsAre(
                    std::pair<std::string, unsigned>{"", 0},
                    std::pair<std::string, unsigned>{"&About...", 16},
                    std::pair<std::string, unsigned>{"", 0},
                    std::pair<std::string, unsigned>{"&LoadDefaultConfiguration", 32},
                    std::pair<std::string, unsigned>{"", 0},
                    std::pair<std::string, unsigned>{"Save Snapshot...", 48},
                    std::pair<std::string, unsigned>{"Restore Snapshot...", 64},
                    std::pair<std::string, unsigned>{"Discard Unsaved Changes...", 80},
                    std::pair<std::string, unsigned>{"", 0},
                    std::pair<std::string, unsigned>{"&Preview Commands Before Sending", 96},
                    std::pair<std::string, unsigned>{"", 0},
                    std::pair<std::string, unsigned>{"Fast Exchanges (Wait for the Prompt)", 112}));
      EXPECT_TRUE(app().channel().IsOpen());
      if (endByItself) sheet.End();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(wasOpenAtEnd()) << endByItself;
  }
}

TEST_F(ConsoleAppTest, CloseWithoutAChangeSendsNothing) {
  LogInWith("127.0.0.1", "admin");
  Run();
  EXPECT_EQ(rig.router.Received(), "admin\r\n");
  EXPECT_THAT(desktop.log, ElementsAre("dialog Log In", "end Log In", "sheet Quorvik"));
}

TEST_F(ConsoleAppTest, CloseAfterAChangeLogsInAfreshAndSavesWithTheBarEndingFull) {
  LogInWith("127.0.0.1", "admin");
  // Where the Wait window's bar stands as each line goes out.
  std::vector<std::pair<std::string, int>> sends;
  desktop.sheetScript = [&](Sheet&) {
    app().unsavedChanges().Set();
    rig.router.ClearReceived();
    rig.network.onSend = [&](std::string_view bytes) {
      const Dialog* wait = desktop.modeless();
      sends.emplace_back(std::string(bytes), wait ? wait->form()["progress"].pos : -1);
    };
  };
  const std::uint64_t sleptBefore = rig.clock.SleptMs();
  Run();
  EXPECT_EQ(rig.router.Received(), "admin\r\nconfig save\r\n");
  EXPECT_THAT(sends, ElementsAre(std::pair<std::string, int>{"admin\r\n", 20},
                                 std::pair<std::string, int>{"config save\r\n", 80}));
  EXPECT_EQ(rig.network.created, 2);
  EXPECT_THAT(desktop.log, ElementsAre("dialog Log In", "end Log In", "sheet Quorvik",
                                       "wait Please wait a moment while config is being saved.",
                                       "wait closed 200/200"));
  // Ten steps of 200 ms at least, besides the login's and the save's own pauses.
  EXPECT_GE(rig.clock.SleptMs() - sleptBefore, 2000u);
  EXPECT_FALSE(wasOpenAtEnd());
}

// With the router gone the save on close cannot happen: one question
// (Warning, default No) instead of closing, and no box of the login's. Yes
// closes unsaved; No keeps the sheet open, and closing again once the router
// answers saves.
TEST_F(ConsoleAppTest, ASaveOnCloseThatFailsAsksAndNoKeepsTheSheetOpen) {
  constexpr char kAsked[] =
      "ask Warning: The router's configuration was not saved. Close anyway? -> ";
  for (const bool closeAnyway : {true, false}) {
    SCOPED_TRACE(closeAnyway ? "yes" : "no");
    rig.simNetwork.refuseConnections = false;
    LogInWith("127.0.0.1", "admin");
    desktop.log.clear();
    bool openAfterNo = false;
    desktop.sheetScript = [&](Sheet& sheet) {
      app().unsavedChanges().Set();
      rig.simNetwork.refuseConnections = true;  // the router has gone away
      desktop.answers.push_back(closeAnyway);
      sheet.Close();
      if (closeAnyway) return;
      openAfterNo = !sheet.ended();
      rig.simNetwork.refuseConnections = false;
      rig.router.ClearReceived();
      sheet.Close();
    };
    Run();
    ASSERT_GE(desktop.log.size(), 6u) << ::testing::PrintToString(desktop.log);
    const std::vector<std::string> tail(desktop.log.begin() + 3, desktop.log.end());
    EXPECT_EQ(tail[0], "wait Please wait a moment while config is being saved.");
    // The run stopped at the login, which shows nothing: the question tells.
    EXPECT_THAT(tail[1], ::testing::StartsWith("wait closed "));
    EXPECT_EQ(tail[2], kAsked + std::string(closeAnyway ? "yes" : "no"));
    if (closeAnyway) {
      EXPECT_EQ(tail.size(), 3u);
    } else {
      EXPECT_TRUE(openAfterNo);
      EXPECT_THAT(std::vector<std::string>(tail.begin() + 3, tail.end()),
                  ElementsAre("wait Please wait a moment while config is being saved.",
                              "wait closed 200/200"));
      EXPECT_EQ(rig.router.Received(), "admin\r\nconfig save\r\n");
    }
    EXPECT_FALSE(wasOpenAtEnd());
  }
}

TEST_F(ConsoleAppTest, WindowMenuLooksAtTheCommandWithoutItsLowFourBits) {
  struct Case {
    unsigned command;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {16, {"dialog About Quorvik", "end About Quorvik"}},
      {17, {"dialog About Quorvik", "end About Quorvik"}},
      {31, {"dialog About Quorvik", "end About Quorvik"}},
      {32, {"ask Help: Do you want to load default factory settings?"}},
      {33, {"ask Help: Do you want to load default factory settings?"}},
      {49, {"file Save Snapshot: router-snapshot.txt"}},
      {95, {"ask Warning: " + EscapeBytes(kDiscardQuestion)}},
      {96, {}},
      {0xF060, {}},  // the window's own Close: left to the front end
      {0, {}},
  };
  for (const Case& c : cases) {
    LogInWith("127.0.0.1", "admin");
    std::vector<std::string> records;
    desktop.sheetScript = [&](Sheet& sheet) {
      const std::size_t before = desktop.log.size();
      sheet.RunMenuCommand(c.command);
      records.assign(desktop.log.begin() + before, desktop.log.end());
      EXPECT_FALSE(sheet.ended());
    };
    Run();
    EXPECT_EQ(records, c.records) << c.command;
  }
}

// The PPP account's line cut short on its way out: the box that says which
// line could not be sent shows the PPP password as the mask; a box quoting
// a line with the login password as a write community masks it there and
// keeps the quotation around it, while the password's characters anywhere
// else (a caption, a plain sentence) stay as they are.
TEST_F(ConsoleAppTest, NoBoxShowsASecret) {
  for (sim::IpDevice& device : rig.router.running().devices) {
    if (device.name == "lan") device.address = "127.0.0.1";
  }
  for (sim::IpSubnet& subnet : rig.router.running().subnets) {
    if (subnet.name == "lan.home") subnet.address = "127.0.0.1";
  }
  LogInWith("127.0.0.1", "admin");
  rig.network.shortSendOf = "batch add ppp 1 welogin someone pppsecret\r\n";
  desktop.sheetScript = [&](Sheet& sheet) {
    sheet.SetActivePage(1);
    Page& line = *sheet.activePage();
    line.Click("protoPppoe");
    line.form()["userName"].text = "someone";
    line.form()["password"].text = "pppsecret";
    line.Click("apply");
    sheet.desktop().MessageBox(
        "the password is admin: the line \"ip snmp access write admin\" answering \"ERROR\"",
        "admin");
  };
  Run();
  const auto shows = [&](const std::string& text) {
    return std::any_of(desktop.log.begin(), desktop.log.end(), [&](const std::string& record) {
      return record.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(shows("welogin someone ********")) << ::testing::PrintToString(desktop.log);
  EXPECT_FALSE(shows("pppsecret"));
  EXPECT_TRUE(
      shows("box admin: the password is admin: the line \"ip snmp access write ********\" "
            "answering \"ERROR\""))
      << ::testing::PrintToString(desktop.log);
}

}  // namespace
}  // namespace quorvik
