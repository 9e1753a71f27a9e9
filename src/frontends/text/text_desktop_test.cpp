#include "frontends/text/text_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "ui/chart.h"

namespace quorvik {
namespace {

constexpr const char* kTestForm = R"(form TESTDLG "Test Dialog"
group wan "WAN" row=0 col=0
group lan "LAN" row=1 col=0
edit name "Name:" maxlength=5 row=2 col=0
edit vpi "VPI:" digits maxlength=5 row=3 col=0
edit notes "Notes:" multiline row=4 col=0
edit fw "Firmware:" readonly row=5 col=0
edit off "Off:" disabled row=6 col=0
address ip "IP Address:" group=wan row=0 col=0
address lanip "IP Address:" group=lan row=0 col=0
check nat "NAT" group=wan row=1 col=0
radio bridged "Bridged" group=wan row=2 col=0
radio routed "Routed" group=wan row=3 col=0
list pvcs "PVCs" columns="VPI|VCI" row=7 col=0
list rules "Rules" columns="Port" multi row=8 col=0
button nested "Nested" row=9 col=0
button done "Done" default row=9 col=1
text hint "" hidden row=10 col=0
edit pw "Password:" masked row=11 col=0
)";

struct Exited {
  int status;
};

// A dialog that logs every handler it runs. "Nested" opens a second one;
// "Done" ends it with OK.
class TestDialog : public Dialog {
 public:
  TestDialog(Desktop& desktop, std::vector<std::string>& log, std::string caption)
      : Dialog(desktop, Form::Parse(kTestForm)), log_(log) {
    form().SetCaption(std::move(caption));
    form()["pvcs"].rows = {{"0", "35"}, {"8", "81"}};
    form()["rules"].rows = {{"21"}, {"80"}, {"443"}};
    for (Control& c : form().controls()) {
      c.onChange = [this, id = c.id] { log_.push_back("change " + id); };
      c.onClick = [this, id = c.id] { log_.push_back("click " + id); };
    }
    form()["done"].onClick = [this] { Close(kOk); };
    form()["nested"].onClick = [this] {
      TestDialog inner(this->desktop(), log_, "Inner");
      log_.push_back("inner result " + std::to_string(this->desktop().RunModal(inner)));
    };
  }
  void Opened() override { log_.push_back("init " + form().caption()); }

 private:
  std::vector<std::string>& log_;
};

class TestPage : public Page {
 public:
  TestPage(Desktop& desktop, std::vector<std::string>& log, const std::string& caption, bool timer)
      : Page(desktop, Form::Parse("form P \"" + caption + "\"\nbutton ask \"Ask\" row=0 col=0\n")),
        log_(log),
        timer_(timer) {
    form()["ask"].onClick = [this] {
      const bool yes = this->desktop().AskYesNo("Sure?", "Help");
      log_.push_back(std::string("answered ") + (yes ? "yes" : "no"));
    };
  }
  void Opened() override { Log("init"); }
  void Shown() override {
    Log("active");
    if (timer_) desktop().StartTimer(*this, 3000);
  }
  void Leaving() override {
    Log("leave");
    if (timer_) desktop().StopTimer(*this);
  }
  void Closing() override {
    Log("ok");
    if (onOk) onOk();
  }
  void TimerTick() override { Log("timer"); }
  std::function<void()> onOk;

 private:
  void Log(const std::string& event) { log_.push_back(event + " " + form().caption()); }
  std::vector<std::string>& log_;
  bool timer_;
};

class TestSheet : public Sheet {
 public:
  TestSheet(Desktop& desktop, std::vector<std::string>& log)
      : Sheet(desktop, "Quorvik"),
        log_(log),
        general_(desktop, log, "General", false),
        monitor_(desktop, log, "DSL Monitoring", true) {
    AddPage(general_);
    AddPage(monitor_);
    AddMenuEntry("", 0);
    AddMenuEntry("&About...", 16);
    AddCheckableMenuEntry("Fast Exchanges", 112, false);
  }
  void RunMenuCommand(unsigned command) override {
    log_.push_back("menu " + std::to_string(command));
  }
  TestPage& general() { return general_; }

 private:
  std::vector<std::string>& log_;
  TestPage general_;
  TestPage monitor_;
};

class TextDesktopTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, bool interactive = false) {
    in_.str(script);
    reader_ = std::make_unique<ScriptReader>(in_, interactive ? &prompts_ : nullptr);
    desktop_ = std::make_unique<TextDesktop>(*reader_, out_, err_,
                                             [](int status) { throw Exited{status}; });
  }
  // Runs the script against a TestDialog; returns the dialog's result, or
  // -status when the program would have exited.
  int RunDialog(const std::string& script, bool interactive = false) {
    Start(script, interactive);
    TestDialog dialog(*desktop_, log_, "Test Dialog");
    try {
      const int result = desktop_->RunModal(dialog);
      form_ = std::make_unique<Form>(dialog.form());
      return result;
    } catch (const Exited& e) {
      form_ = std::make_unique<Form>(dialog.form());
      return -e.status;
    }
  }
  int RunSheet(const std::string& script) {
    Start(script);
    TestSheet sheet(*desktop_, log_);
    try {
      desktop_->RunSheet(sheet);
    } catch (const Exited& e) {
      return -e.status;
    }
    return 0;
  }

  std::istringstream in_;
  std::ostringstream out_, err_, prompts_;
  std::unique_ptr<ScriptReader> reader_;
  std::unique_ptr<TextDesktop> desktop_;
  std::vector<std::string> log_;
  std::unique_ptr<Form> form_;
};

TEST_F(TextDesktopTest, CommandsChangeControlsAsAPersonWould) {
  ASSERT_EQ(RunDialog("set Name: abcde\n"  // as much as maxlength 5 holds
                      "set vpi 0123\n"
                      "set Notes: \"two\\r\\nlines\"\n"
                      "set \"WAN/IP Address:\" 192.168.1.1\n"
                      "set \"LAN/IP Address:\" 3 255\n"  // one box
                      "click NAT\n"
                      "click NAT\n"
                      "click NAT\n"
                      "click Routed\n"
                      "select PVCs 1\n"
                      "select rules 2 0\n"
                      "select rules\n"
                      "select rules 1\n"
                      "click Done\n"
                      "show\n"),  // never read: the dialog has ended
            kOk)
      << err_.str();
  const Form& f = *form_;
  EXPECT_EQ(f["name"].text, "abcde");
  EXPECT_EQ(f["vpi"].text, "0123");
  EXPECT_EQ(f["notes"].text, "two\r\nlines");
  EXPECT_EQ(f["ip"].boxes, (std::array<std::string, 4>{"192", "168", "1", "1"}));
  EXPECT_EQ(f["lanip"].boxes, (std::array<std::string, 4>{"", "", "255", ""}));
  EXPECT_TRUE(f["nat"].checked);
  EXPECT_TRUE(f["routed"].checked);
  EXPECT_FALSE(f["bridged"].checked);
  EXPECT_EQ(f["pvcs"].selected, std::set<int>{1});
  EXPECT_EQ(f["rules"].selected, std::set<int>{1});
  const std::vector<std::string> expectedLog{
      "init Test Dialog", "change name",  "change vpi",   "change notes", "change ip",
      "change lanip",     "click nat",    "click nat",    "click nat",    "click routed",
      "change pvcs",      "change rules", "change rules", "change rules"};
  EXPECT_EQ(log_, expectedLog);
  EXPECT_EQ(out_.str(), "dialog Test Dialog\nend Test Dialog\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(TextDesktopTest, ScriptErrorsNameTheLineAndExitWithTwo) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frobnicate\n", "error line 1: unknown command \"frobnicate\""},
      {"# ok\nset Nope x\n", "error line 2: no control \"Nope\" in \"Test Dialog\""},
      {"set \"IP Address:\" 1.2.3.4\n", "\"IP Address:\" is not unique"},
      {"set vpi 12a\n", "\"VPI:\" takes digits only"},
      {"set fw 1.0\n", "\"Firmware:\" is read-only"},
      {"set off x\n", "\"Off:\" is disabled"},
      {"set hint x\n", "is a text: cannot type into it"},
      {"set name \"a\\tb\"\n", "\"Name:\" takes no control characters"},
      {"set name a b\n", "usage: set CONTROL TEXT"},
      {"set ip 1.2.3\n", "takes A.B.C.D"},
      {"set ip 1.2.3.4.5\n", "takes A.B.C.D"},
      {"set ip 5 1\n", "numbered 1 to 4"},
      {"set ip 1.x.3.4\n", "boxes take digits only"},
      // What a box cannot hold is refused, never cut short.
      {"set Name: abcdef\n", "error line 1: \"Name\" holds at most 5 characters\n"},
      {"set vpi 123456\n", "error line 1: \"VPI\" holds at most 5 characters\n"},
      {"set \"LAN/IP Address:\" 3 2555\n",
       "error line 1: \"IP Address\" boxes hold at most 3 digits\n"},
      {"set ip 192.168.1.0001\n", "error line 1: \"IP Address\" boxes hold at most 3 digits\n"},
      {"click Name:\n", "only buttons, check boxes and radio buttons can be clicked"},
      {"select PVCs 2\n", "\"PVCs\" has no row 2 (it has 2)"},
      {"select PVCs 0 1\n", "\"PVCs\" takes one row at a time"},
      {"select PVCs one\n", "row \"one\" is not a number"},
      {"answer maybe\n", "usage: answer yes|no"},
      {"page General\n", "page works on the sheet"},
      {"tick\n", "tick works on the sheet"},
      {"set name \"open\n", "error line 1: unterminated quote"},
      // Words of the script come back escaped: no byte of them reaches the terminal raw.
      {"\x1b[2Jclear\n", "error line 1: unknown command \"\\x1b[2Jclear\""},
      {"set \"\\x9b31m\" x\n", "error line 1: no control \"\\x9b31m\" in"},
  };
  for (const Case& c : cases) {
    out_.str("");
    err_.str("");
    log_.clear();
    EXPECT_EQ(RunDialog(std::string(c.script) + "click Done\n"), -TextDesktop::kScriptErrorStatus)
        << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.script << " -> " << err_.str();
    // Nothing ran: the opening step only.
    EXPECT_EQ(log_, std::vector<std::string>{"init Test Dialog"}) << c.script;
  }
}

TEST_F(TextDesktopTest, ControlsAreFoundByIdLabelOrGroupPath) {
  ASSERT_EQ(RunDialog("set name a\nset VPI: 1\nset \"LAN/IP Address:\" 10.0.0.1\nset lanip 4 9\n"
                      "click WAN/NAT\nclick Done\n"),
            kOk)
      << err_.str();
  EXPECT_EQ(form_->Find("name")->text, "a");
  EXPECT_EQ(form_->Find("vpi")->text, "1");
  EXPECT_EQ(form_->Find("lanip")->boxes, (std::array<std::string, 4>{"10", "0", "0", "9"}));
  EXPECT_TRUE(form_->Find("nat")->checked);
}

TEST_F(TextDesktopTest, InteractivePromptReportsErrorsAndGoesOn) {
  EXPECT_EQ(RunDialog("bogus\nset vpi x\nset vpi 7\nclick Done\n", true), kOk);
  EXPECT_EQ(err_.str(),
            "error line 1: unknown command \"bogus\" (help lists the commands)\n"
            "error line 2: \"VPI:\" takes digits only\n");
  EXPECT_EQ(form_->Find("vpi")->text, "7");
  EXPECT_EQ(prompts_.str(), "quorvik> quorvik> quorvik> quorvik> ");
}

TEST_F(TextDesktopTest, MaskedBoxTakesHiddenInputAtThePrompt) {
  Start("set pw\nset name\nclick Done\n", true);
  std::vector<std::string> prompts;
  desktop_->SetHiddenInput([&](const std::string& prompt) {
    prompts.push_back(prompt);
    return std::optional<std::string>("hunter2");
  });
  TestDialog dialog(*desktop_, log_, "Test Dialog");
  EXPECT_EQ(desktop_->RunModal(dialog), kOk);
  EXPECT_EQ(dialog.form()["pw"].text, "hunter2");
  EXPECT_EQ(prompts, std::vector<std::string>{"Password: "});
  EXPECT_NE(err_.str().find("error line 2: usage: set CONTROL TEXT"), std::string::npos)
      << err_.str();
  EXPECT_EQ(out_.str().find("hunter2"), std::string::npos);

  // A script has no hidden input: the text must be given.
  EXPECT_EQ(RunDialog("set pw\n"), -TextDesktop::kScriptErrorStatus);
}

TEST_F(TextDesktopTest, EndOfInputCancelsEveryOpenDialog) {
  // The inner dialog is open when the script ends; the outer one ends as well,
  // and a dialog opened after the end closes at once without its opening step.
  EXPECT_EQ(RunDialog("click Nested\nset name x\n"), kCancel);
  EXPECT_EQ(out_.str(), "dialog Test Dialog\ndialog Inner\nend Inner\nend Test Dialog\n");
  EXPECT_EQ(log_, (std::vector<std::string>{"init Test Dialog", "init Inner", "change name",
                                            "inner result 2"}));
  EXPECT_TRUE(desktop_->finished());
  TestDialog late(*desktop_, log_, "Late");
  EXPECT_EQ(desktop_->RunModal(late), kCancel);
  EXPECT_EQ(log_.back(), "inner result 2");
}

TEST_F(TextDesktopTest, QuitEndsLikeTheEndOfInput) {
  EXPECT_EQ(RunDialog("click Nested\nquit\nclick Done\n"), kCancel);
  EXPECT_EQ(out_.str(), "dialog Test Dialog\ndialog Inner\nend Inner\nend Test Dialog\n");
}

TEST_F(TextDesktopTest, CloseUsesTheCloseBoxAndShowPrintsTheForm) {
  EXPECT_EQ(RunDialog("set name ab\nshow\nclose\n"), kCancel);
  const std::string out = out_.str();
  EXPECT_NE(out.find("form Test Dialog\nName:\tedit\tenabled\tab\n"), std::string::npos) << out;
  EXPECT_NE(out.find("PVCs\tlist\tenabled\trows=2\n\trow 0\t0 | 35\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 16), "end Test Dialog\n");
}

TEST_F(TextDesktopTest, NoticeIsOneRecordAndReadsNoCommand) {
  Start("show\n");
  Dialog notice(*desktop_, Form::Parse("form N \"Possible Errors\" notice\n"
                                       "text a \"1. One.\" row=0 col=0\n"
                                       "text b \"2. Two.\" row=1 col=0\n"
                                       "button ok \"OK\" row=2 col=0\n"));
  EXPECT_EQ(desktop_->RunModal(notice), kOk);
  EXPECT_EQ(out_.str(), "notice Possible Errors: 1. One. | 2. Two.\n");
  EXPECT_FALSE(desktop_->finished());
}

TEST_F(TextDesktopTest, QuestionsTakeQueuedAnswersElseExitWithFour) {
  EXPECT_EQ(RunSheet("answer yes\nanswer no\nclick Ask\nclick Ask\nclick Ask\nclose\n"),
            -TextDesktop::kUnansweredStatus);
  EXPECT_EQ(out_.str(), "ask Help: Sure? -> yes\nask Help: Sure? -> no\nask Help: Sure?\n");
  EXPECT_EQ(log_.back(), "answered no");
}

TEST_F(TextDesktopTest, FileDialogsTakeQueuedPathsElseTheyAreCancelled) {
  EXPECT_EQ(RunDialog("answer file \"my router.txt\"\nclick done\n"), kOk);
  EXPECT_EQ(desktop_->AskFileName("Save Snapshot", "a.txt", FileUse::kSave), "my router.txt");
  EXPECT_EQ(desktop_->AskFileName("Save Snapshot", "a.txt", FileUse::kSave), std::nullopt);
  EXPECT_EQ(out_.str(),
            "dialog Test Dialog\nend Test Dialog\nfile Save Snapshot: a.txt -> my router.txt\n"
            "file Save Snapshot: a.txt\n");

  // At the prompt the person types the name; the end of the input cancels.
  Start("saved.txt\n", true);
  EXPECT_EQ(desktop_->AskFileName("Save Snapshot", "a.txt", FileUse::kSave), "saved.txt");
  EXPECT_EQ(desktop_->AskFileName("Save Snapshot", "a.txt", FileUse::kSave), std::nullopt);
  EXPECT_EQ(prompts_.str(), "file name> file name> \n");
}

TEST_F(TextDesktopTest, InteractivePromptAsksForAnUnqueuedAnswer) {
  Start("click Ask\nshow\nanswer yes\nclick Ask\n", true);
  TestSheet sheet(*desktop_, log_);
  try {
    desktop_->RunSheet(sheet);
    FAIL() << "the input ended in a question";
  } catch (const Exited& e) {
    EXPECT_EQ(e.status, TextDesktop::kUnansweredStatus);
  }
  EXPECT_EQ(out_.str(), "ask Help: Sure?\nask Help: Sure?\n");
  EXPECT_EQ(err_.str(), "error line 2: answer the question first: yes or no\n");
  EXPECT_EQ(prompts_.str(), "quorvik> yes or no> yes or no> quorvik> yes or no> \n");
  EXPECT_EQ(log_.back(), "answered yes");
}

TEST_F(TextDesktopTest, MenuTakesAnEntrysNumberOrItsTextAndHelpListsBoth) {
  ASSERT_EQ(RunSheet("menu 16\nmenu About...\nmenu &About...\nmenu \"Fast Exchanges\"\nhelp\n"
                     "close\n"),
            0)
      << err_.str();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "menu 16"), 3);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "menu 112"), 1);
  EXPECT_NE(out_.str().find("  16   \"About...\"\n  112  \"Fast Exchanges\"\n"), std::string::npos)
      << out_.str();

  EXPECT_EQ(RunSheet("menu About\n"), -TextDesktop::kScriptErrorStatus);
  EXPECT_NE(err_.str().find("error line 1: menu \"About\" is neither a number nor an entry (the "
                            "entries are \"About...\", \"Fast Exchanges\")"),
            std::string::npos)
      << err_.str();
}

TEST_F(TextDesktopTest, SheetCommandsDriveThePages) {
  EXPECT_EQ(RunSheet("tick\n"), -TextDesktop::kScriptErrorStatus);
  EXPECT_NE(err_.str().find("no timer is set on the page \"General\""), std::string::npos);

  log_.clear();
  // Choosing the page that is already shown runs nothing: it neither leaves
  // nor becomes active again.
  ASSERT_EQ(RunSheet("page General\npage \"DSL Monitoring\"\ntick\npage \"DSL Monitoring\"\n"
                     "tick\nmenu 17\npage General\nclose\n"),
            0)
      << err_.str();
  const std::vector<std::string> expected{"init General",          "active General",
                                          "leave General",         "init DSL Monitoring",
                                          "active DSL Monitoring", "timer DSL Monitoring",
                                          "timer DSL Monitoring",  "menu 17",
                                          "leave DSL Monitoring",  "active General",
                                          "leave General",         "ok General",
                                          "ok DSL Monitoring"};
  EXPECT_EQ(log_, expected);

  // Close runs the OK step only of the pages that have been shown.
  log_.clear();
  ASSERT_EQ(RunSheet("close\n"), 0) << err_.str();
  EXPECT_EQ(log_, (std::vector<std::string>{"init General", "active General", "leave General",
                                            "ok General"}));

  log_.clear();
  EXPECT_EQ(RunSheet("page \"DSL Monitoring\"\npage General\ntick\n"),
            -TextDesktop::kScriptErrorStatus);
  EXPECT_NE(err_.str().find("error line 3: no timer"), std::string::npos) << err_.str();
  EXPECT_EQ(RunSheet("page Nowhere\n"), -TextDesktop::kScriptErrorStatus);
  EXPECT_NE(err_.str().find("no page \"Nowhere\" (the pages are \"General\", \"DSL Monitoring\")"),
            std::string::npos);
}

// An OK step that keeps the sheet open (a save that failed, and the person
// chose to stay): `close` then leaves the sheet running, its active page
// active again, and the commands after it go on; a later close ends it.
TEST_F(TextDesktopTest, AnOkStepCanKeepTheSheetOpen) {
  Start("page \"DSL Monitoring\"\nanswer no\nclose\nshow\nanswer yes\nclose\nshow\n");
  TestSheet sheet(*desktop_, log_);
  sheet.general().onOk = [&] {
    if (!desktop_->AskYesNo("Close anyway?", "Warning")) sheet.KeepOpen();
  };
  desktop_->RunSheet(sheet);
  EXPECT_TRUE(sheet.ended());
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(out_.str(),
            "ask Warning: Close anyway? -> no\n"
            "form DSL Monitoring\n"
            "Ask\tbutton\tenabled\t\n"
            "ask Warning: Close anyway? -> yes\n");
  EXPECT_EQ(log_,
            (std::vector<std::string>{"init General", "active General", "leave General",
                                      "init DSL Monitoring", "active DSL Monitoring",
                                      "leave DSL Monitoring", "ok General", "active DSL Monitoring",
                                      "leave DSL Monitoring", "ok General", "ok DSL Monitoring"}));
}

TEST_F(TextDesktopTest, EndOfInputEndsTheSheetWithoutItsOkSteps) {
  ASSERT_EQ(RunSheet("page \"DSL Monitoring\"\n"), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"init General", "active General", "leave General",
                                            "init DSL Monitoring", "active DSL Monitoring"}));
}

class FixedChart : public ChartSource {
 public:
  std::string Title() const override { return "DSL line"; }
  std::vector<ChartSeries> Series() const override { return {}; }
  std::string Csv() const override { return "time,down\n2026-01-01T00:00:00,8000\n"; }
};

TEST_F(TextDesktopTest, WaitWindowAndChartRecords) {
  Start("");
  Dialog wait(*desktop_, Form::Parse("form W \"Wait\" noclosebox\n"
                                     "text message \"Please wait.\" row=0 col=0\n"
                                     "progress progress \"\" row=1 col=0 max=200\n"));
  Dialog other(*desktop_, Form::Parse("form O \"Other\"\n"));
  desktop_->ShowModeless(wait);
  wait.form()["progress"].pos = 200;
  desktop_->DestroyModeless(other);  // not shown: nothing happens
  desktop_->DestroyModeless(wait);
  FixedChart chart;
  desktop_->ShowChart(chart);
  EXPECT_EQ(out_.str(),
            "wait Please wait.\nwait closed 200/200\nchart DSL line\n\ttime,down\n"
            "\t2026-01-01T00:00:00,8000\n");
}

}  // namespace
}  // namespace quorvik
