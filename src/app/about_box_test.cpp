#include "app/about_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/router_session.h"
#include "sim/testing/sim_rig.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

TEST(AboutBoxTest, ShowsTheFirmwareVersionTheSimulatedRouterReports) {
  testing::SimRig rig;
  RecordingDesktop desktop;
  DesktopReporter reporter(desktop);
  CommandChannel channel(rig.network, rig.clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword("admin");
  ASSERT_TRUE(channel.RouterLogin());
  rig.router.ClearReceived();

  RouterSession router(channel);
  AboutBox about(desktop, router);
  EXPECT_EQ(desktop.RunModal(about), kCancel);  // closed by its close box
  EXPECT_EQ(rig.router.Received(), "version\r\n");
  EXPECT_EQ(about.form()["firmware"].text, "4.1.7");
  EXPECT_EQ(about.form().caption(), "About Quorvik");
  EXPECT_EQ(about.form()["version"].text, "Quorvik version 4.14");
  EXPECT_EQ(about.form()["firmware"].label, "Firmware version: ");
  EXPECT_TRUE(about.form()["firmware"].flags.readOnly);
  EXPECT_FALSE(about.form()["update"].enabled);
  EXPECT_EQ(about.form()["icon"].picture, "icon");
  EXPECT_THAT(desktop.log, ElementsAre("dialog About Quorvik", "end About Quorvik"));
}

// The router's output to "version" (between the echo and the prompt), and
// what the firmware box shows.
TEST(AboutBoxTest, TakesWordFourOfTheFirstLineHoldingVersion) {
  struct Case {
    std::string output;
    std::string shown;
  };
  const Case cases[] = {
      {"ADSL Router Version 5.2.1 (build 7)", "5.2.1"},
      {"boot 1.0\r\nKernel Version 2.4 x\r\nSoftware Version 9.9.9 y", "x"},
      {"firmware version 5.2.1 of today", ""},  // lower-case "version": the echo's word
      {"Version 5", "5"},                       // fewer words: the last one
      {"", ""},
  };
  for (const Case& c : cases) {
    VirtualClock clock;
    FakeNetwork network(clock, [&](const std::string& line) -> std::optional<std::string> {
      if (line == "version\r\n") return c.output;
      return std::string();
    });
    RecordingDesktop desktop;
    DesktopReporter reporter(desktop);
    CommandChannel channel(network, clock, reporter);
    channel.SetRouterAddress("127.0.0.1");
    ASSERT_TRUE(channel.RouterLogin());

    RouterSession router(channel);
    AboutBox about(desktop, router);
    desktop.OnModal("AboutBox", [](Dialog& d) { d.EnterPressed(); });
    EXPECT_EQ(desktop.RunModal(about), kOk);
    EXPECT_EQ(about.form()["firmware"].text, c.shown) << c.output;
    EXPECT_EQ(about.firmwareVersion(), c.shown);
  }
}

TEST(AboutBoxTest, OpensWithAnEmptyVersionWhenTheChannelIsAbsent) {
  VirtualClock clock;
  FakeNetwork network(clock);
  RecordingDesktop desktop;
  DesktopReporter reporter(desktop);
  CommandChannel channel(network, clock, reporter);
  RouterSession router(channel);
  AboutBox about(desktop, router);
  desktop.RunModal(about);
  EXPECT_EQ(about.form()["firmware"].text, "");
  EXPECT_THAT(desktop.log,
              ElementsAre("dialog About Quorvik", "box Error: Winsock connection is not created",
                          "end About Quorvik"));
}

}  // namespace
}  // namespace quorvik
