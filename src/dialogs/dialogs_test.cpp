#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/desktop_reporter.h"
#include "dialogs/lan_change_notice.h"
#include "dialogs/possible_errors_dialog.h"
#include "dialogs/wait_window.h"
#include "platform/clock.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

class WaitDialogTest : public ::testing::Test {
 protected:
  RecordingDesktop desktop;
  VirtualClock clock;
  WaitWindow wait{desktop, clock};

  void Steps(int n) {
    for (int i = 0; i < n; ++i) wait.StepProgress();
  }
};

// The fixed pace holds the operation 200 ms a step; the prompt pace moves
// and repaints the bar the same way without holding it.
TEST_F(WaitDialogTest, TenStepsFillTheBarAndEachHoldsTheOperationInTheFixedPace) {
  struct Case {
    int steps;
    bool finish;
    int position;
  };
  const Case cases[] = {
      {1, false, 20}, {4, true, 200},  {10, false, 200},
      {11, false, 0}, {12, false, 20}, {5, true, 0},  // six more past a half-full bar wrap
  };
  for (const Pace pace : {Pace::kFixed, Pace::kPrompt}) {
    SCOPED_TRACE(PaceName(pace));
    wait.SetPace(pace);
    for (const Case& c : cases) {
      wait.ResetProgress();
      const auto slept = clock.SleptMs();
      const int repaints = desktop.repaints;
      Steps(c.steps);
      if (c.finish) wait.FinishProgress();
      const int total = c.steps + (c.finish ? WaitWindow::kFinishSteps : 0);
      EXPECT_EQ(wait.position(), c.position) << c.steps << (c.finish ? " + finish" : "");
      EXPECT_EQ(desktop.repaints - repaints, total);
      EXPECT_EQ(clock.SleptMs() - slept, pace == Pace::kFixed ? 200u * total : 0u);
    }
  }
  EXPECT_EQ(wait.form()["progress"].max, 200);
  EXPECT_EQ(WaitWindow(desktop, clock, Pace::kPrompt).pace(), Pace::kPrompt);
}

TEST_F(WaitDialogTest, ShowsTheMessageAndClosesWhenDestroyedOrDropped) {
  {
    WaitWindow scoped(desktop, clock);
    scoped.ResetProgress();
    scoped.SetMessage("Please wait a moment while config is being saved.");
    scoped.Show();
    EXPECT_EQ(desktop.modeless(), &scoped);
    scoped.StepProgress();
    EXPECT_EQ(desktop.repaints, 2);  // shown, then stepped
  }
  EXPECT_EQ(desktop.modeless(), nullptr);
  wait.ResetProgress();
  wait.Show();
  wait.FinishProgress();
  wait.Destroy();
  wait.Destroy();
  EXPECT_THAT(
      desktop.log,
      ElementsAre("wait Please wait a moment while config is being saved.", "wait closed 20/200",
                  "wait Please wait a moment while setting the protocol.", "wait closed 120/200"));
}

// What each dialog does with each way a person may try to close it.
TEST(NoticeDialogTest, KeysThatCloseAndKeysThatDoNot) {
  enum Key { kEscape, kCloseBox, kEnter, kOk };
  struct Case {
    const char* name;
    Key key;
    bool closes;
  };
  const Case cases[] = {
      {"WaitWindow", kEscape, false},
      {"WaitWindow", kCloseBox, false},
      {"WaitWindow", kEnter, false},
      {"PossibleErrorsDialog", kEscape, true},
      {"PossibleErrorsDialog", kCloseBox, true},
      {"PossibleErrorsDialog", kOk, true},
      {"PossibleErrorsDialog", kEnter, false},
      {"LanChangeNotice", kEscape, false},
      {"LanChangeNotice", kCloseBox, false},
      {"LanChangeNotice", kOk, true},
      {"LanChangeNotice", kEnter, true},
  };
  for (const Case& c : cases) {
    RecordingDesktop desktop;
    VirtualClock clock;
    std::unique_ptr<Dialog> dialog;
    const std::string name = c.name;
    if (name == "WaitWindow") dialog = std::make_unique<WaitWindow>(desktop, clock);
    if (name == "PossibleErrorsDialog") dialog = std::make_unique<PossibleErrorsDialog>(desktop);
    if (name == "LanChangeNotice") dialog = std::make_unique<LanChangeNotice>(desktop);
    switch (c.key) {
      case kEscape:
        dialog->EscapePressed();
        break;
      case kCloseBox:
        dialog->CloseBoxClicked();
        break;
      case kEnter:
        dialog->EnterPressed();
        break;
      case kOk:
        dialog->Click("ok");
        break;
    }
    EXPECT_EQ(dialog->ended(), c.closes) << c.name << " key " << c.key;
  }
}

TEST(NoticeDialogTest, FixedTextsAndCaptions) {
  RecordingDesktop desktop;
  LanChangeNotice lanExit(desktop);
  EXPECT_EQ(lanExit.form().caption(), "Exiting program due to LAN IP changes...");
  EXPECT_EQ(lanExit.form()["upper"].text,
            "The link to Quorvik will be lost as you have changed the subnet of the router's "
            "LAN IP.\n\nTo continue, you need to change your system's IP to be in the same "
            "subnet as the router, and run Quorvik again.");
  EXPECT_EQ(lanExit.form()["lower"].text,
            "PLEASE DO NOT SWITCH OFF THE ROUTER while configuration saving proceeds in the "
            "background...");
  EXPECT_TRUE(lanExit.form()["ok"].flags.defaultButton);

  DesktopReporter reporter(desktop);
  reporter.ShowPossibleErrors();
  reporter.ShowMessage("Unable to send password\n", "Error");
  EXPECT_THAT(
      desktop.log,
      ElementsAre("notice Possible Errors: 1. Please check that the DSL Router is On. | 2. Check "
                  "that the Ethernet cable is connected properly between the Network Card and "
                  "the DSL Router. | 3. Please check that the IP address of network card "
                  "belongs to the  same subnet of the  DSL Router.",
                  "box Error: Unable to send password\\n"));
}

}  // namespace
}  // namespace quorvik
