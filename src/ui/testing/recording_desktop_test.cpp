#include "ui/testing/recording_desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik {
namespace {

using ::testing::ElementsAre;

constexpr char kTemplate[] = R"(form PLAIN "Plain"
button ok "OK" row=0 col=0 default
button cancel "Cancel" row=0 col=1
)";

constexpr char kNotice[] = R"(form NOTE "Note" notice
text a "first" row=0 col=0
text b "second\nline" row=1 col=0
button ok "OK" row=2 col=0
)";

// A dialog whose keys can be switched off, to see which way the fake closes it.
class TestDialog : public Dialog {
 public:
  TestDialog(Desktop& desktop, const char* text, bool closeBoxWorks)
      : Dialog(desktop, Form::Parse(text)), closeBoxWorks_(closeBoxWorks) {
    if (Control* ok = form().Find("ok")) ok->onClick = [this] { Close(kOk); };
  }
  void CloseBoxClicked() override {
    if (closeBoxWorks_) Close(kCancel);
  }

 private:
  bool closeBoxWorks_;
};

TEST(RecordingDesktopTest, ClosesUnhandledDialogsAsAPersonWould) {
  struct Case {
    const char* text;
    bool closeBoxWorks;
    int result;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {kTemplate, true, kCancel, {"dialog Plain", "end Plain"}},
      {kTemplate, false, kOk, {"dialog Plain", "end Plain"}},
      {kNotice, false, kOk, {"notice Note: first | second\\nline"}},
  };
  for (const Case& c : cases) {
    RecordingDesktop desktop;
    TestDialog dialog(desktop, c.text, c.closeBoxWorks);
    EXPECT_EQ(desktop.RunModal(dialog), c.result) << c.text;
    EXPECT_EQ(desktop.log, c.log) << c.text;
  }
}

TEST(RecordingDesktopTest, HandlerRunsAfterInitAndMayLeaveTheDialogOpen) {
  RecordingDesktop desktop;
  int handled = 0;
  desktop.OnModal("PLAIN", [&](Dialog& d) {
    ++handled;
    d.Click("cancel");  // no handler on cancel: the dialog stays open
  });
  TestDialog dialog(desktop, kTemplate, false);
  EXPECT_EQ(desktop.RunModal(dialog), kOk);
  EXPECT_EQ(handled, 1);
}

TEST(RecordingDesktopTest, QuestionsTakeQueuedAnswersThenSayNo) {
  RecordingDesktop desktop;
  desktop.answers = {true, false};
  EXPECT_TRUE(desktop.AskYesNo("Go?", "Help"));
  EXPECT_FALSE(desktop.AskYesNo("Go?", "Help"));
  EXPECT_FALSE(desktop.AskYesNo("Go?", "Help"));
  desktop.MessageBox("done\n", "Error");
  EXPECT_THAT(desktop.log, ElementsAre("ask Help: Go? -> yes", "ask Help: Go? -> no",
                                       "ask Help: Go?", "box Error: done\\n"));
}

class TimedPage : public Page {
 public:
  explicit TimedPage(Desktop& desktop) : Page(desktop, Form::Parse("form P \"Timed\"\n")) {}
  void Shown() override { desktop().StartTimer(*this, 3000); }
  void Leaving() override { desktop().StopTimer(*this); }
  void TimerTick() override { ++ticks; }
  void Closing() override { ++oks; }
  int ticks = 0;
  int oks = 0;
};

class TwoPageSheet : public Sheet {
 public:
  explicit TwoPageSheet(Desktop& desktop)
      : Sheet(desktop, "Quorvik"), first(desktop), second(desktop) {
    AddPage(first);
    AddPage(second);
  }
  TimedPage first, second;
};

TEST(RecordingDesktopTest, SheetScriptThenCloseAndTimersFollowTheActivePage) {
  RecordingDesktop desktop;
  TwoPageSheet sheet(desktop);
  desktop.sheetScript = [&](Sheet& s) {
    EXPECT_TRUE(desktop.FireTimer());
    s.SetActivePage(1);
    EXPECT_EQ(desktop.TimerMs(sheet.first), 0u);
    EXPECT_EQ(desktop.TimerMs(sheet.second), 3000u);
    EXPECT_TRUE(desktop.FireTimer());
  };
  desktop.RunSheet(sheet);
  EXPECT_TRUE(sheet.ended());
  EXPECT_EQ(sheet.first.ticks, 1);
  EXPECT_EQ(sheet.second.ticks, 1);
  EXPECT_EQ(sheet.first.oks + sheet.second.oks, 2);
  EXPECT_EQ(desktop.TimerMs(sheet.second), 0u);
  EXPECT_FALSE(desktop.FireTimer());
  EXPECT_THAT(desktop.log, ElementsAre("sheet Quorvik"));
  EXPECT_THAT(desktop.timerLog,
              ElementsAre("set Timed 3000", "kill Timed", "set Timed 3000", "kill Timed"));
}

}  // namespace
}  // namespace quorvik
