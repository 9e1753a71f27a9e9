// The DSL Monitoring page against the in-process simulated router: what the
// page reads from the router's own listings, and a retrain through
// "Reconnect" that the following refreshes watch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/router_session.h"
#include "dialogs/testing/page_rig.h"
#include "monitor/line_history.h"
#include "monitor/monitor_page.h"
#include "platform/clock.h"
#include "sim/adsl_line.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::IsEmpty;

bool IsNumber(const std::string& text) {
  return LineHistory::ParseNumber(text).has_value();
}

class MonitorSimTest : public ::testing::Test {
 protected:
  MonitorSimTest() {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword(sim::SimOptions{}.password);
    EXPECT_TRUE(channel.RouterLogin());
  }

  const std::string& Shown(const char* id) const { return page.form()[id].text; }
  std::vector<std::string> CheckedRadios() const {
    std::vector<std::string> ids;
    for (const Control& c : page.form().controls()) {
      if (c.kind == ControlKind::kRadio && c.checked) ids.push_back(c.id);
    }
    return ids;
  }
  // One period of the page timer: the time passes, then the timer fires.
  void NextTick() {
    clock.Advance(MonitorPage::kRefreshMs);
    wallMs += MonitorPage::kRefreshMs;
    ASSERT_TRUE(desktop.FireTimer(page));
  }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork network{router, clock};
  RecordingReporter reporter{&clock};
  CommandChannel channel{network, clock, reporter};
  RouterSession session{channel};
  RecordingDesktop desktop;
  std::int64_t wallMs = 1700000000000;
  MonitorPage page{desktop, session, [this] { return wallMs; }};
};

TEST_F(MonitorSimTest, ActivationShowsTheRoutersLine) {
  page.Opened();
  page.Shown();

  EXPECT_THAT(reporter.boxes, IsEmpty());
  EXPECT_EQ(Shown("linkStatus"), "Alive");
  EXPECT_EQ(Shown("adslMode"), "multi");
  EXPECT_THAT(CheckedRadios(), ::testing::ElementsAre("modeMulti"));
  EXPECT_FALSE(Shown("operationMode").empty());
  for (const char* id :
       {"downRateFast", "downRateInterleaved", "downNoiseMargin", "downAttenuation",
        "downOutputPower", "upRateFast", "upRateInterleaved", "upNoiseMargin", "upAttenuation",
        "upOutputPower", "txPackets", "rxGoodPackets", "rxBadPackets", "txVpi", "txVci"}) {
    EXPECT_TRUE(IsNumber(Shown(id))) << id << " = \"" << Shown(id) << '"';
  }
  // The router's one PVC, not its management channels.
  EXPECT_EQ(Shown("txVpi") + "/" + Shown("txVci"), "0/35");

  ASSERT_EQ(page.history().samples().size(), 1u);
  const LineHistory::Sample& s = page.history().samples()[0];
  EXPECT_TRUE(s.lineUp);
  EXPECT_GT(s.downRate.value_or(0), 0);
  EXPECT_GT(s.upRate.value_or(0), 0);
  EXPECT_TRUE(s.downNoiseMargin && s.upNoiseMargin);
}

TEST_F(MonitorSimTest, ReconnectRetrainsAndTheLineComesBack) {
  page.Opened();
  page.Shown();
  page.Click("modeGlite");
  desktop.answers.push_back(true);
  page.Click("reconnect");
  EXPECT_EQ(router.saved().adsl.mode, sim::AdslMode::kGlite);

  NextTick();
  EXPECT_EQ(Shown("linkStatus"), "Idle");
  EXPECT_EQ(Shown("adslMode"), "glite");
  EXPECT_EQ(Shown("downRateInterleaved"), "");

  // Back within the router's retrain time, a refresh or two later.
  int ticks = 0;
  while (Shown("linkStatus") == "Idle" && ticks < 10) {
    NextTick();
    ++ticks;
  }
  EXPECT_EQ(Shown("linkStatus"), "Alive");
  EXPECT_LE(ticks * MonitorPage::kRefreshMs, sim::AdslLine::kRetrainMs + MonitorPage::kRefreshMs);
  EXPECT_TRUE(IsNumber(Shown("downNoiseMargin")));
  EXPECT_THAT(CheckedRadios(), ::testing::ElementsAre("modeGlite"));
  EXPECT_THAT(reporter.boxes, IsEmpty());

  // Up, idle for each refresh while training, up again.
  const auto& samples = page.history().samples();
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(ticks) + 2);
  EXPECT_TRUE(samples.front().lineUp);
  EXPECT_FALSE(samples[1].lineUp);
  EXPECT_TRUE(samples.back().lineUp);
  EXPECT_LT(samples.front().unixMs, samples.back().unixMs);
}

// Reconnect's save is a save: what the router took before it is saved, and
// nothing is left for Close to save, whether or not something was unsaved.
TEST(MonitorReconnect, TheSaveLeavesNothingUnsaved) {
  for (const bool unsavedBefore : {false, true}) {
    SCOPED_TRACE(unsavedBefore ? "a change unsaved before" : "nothing unsaved before");
    VirtualClock clock;
    sim::SimRouter router{sim::SimOptions{}, clock};
    sim::SimNetwork network{router, clock};
    testing::PageRig rig{network, clock, sim::SimOptions{}.password};
    ASSERT_TRUE(rig.channel.RouterLogin());
    MonitorPage page{rig.context};
    page.Opened();
    page.Shown();
    if (unsavedBefore) rig.unsaved.Set();
    page.Click("modeGlite");
    rig.desktop.answers.push_back(true);
    page.Click("reconnect");
    EXPECT_EQ(router.saved().adsl.mode, sim::AdslMode::kGlite);
    EXPECT_FALSE(rig.unsaved.value);
    EXPECT_THAT(rig.Boxes(), IsEmpty());
  }
}

}  // namespace
}  // namespace quorvik
