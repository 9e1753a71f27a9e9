// Both paces against the in-process simulated router: the whole console
// (Log In, then the sheet) tours every page's first read and each kind of
// change once in the fixed pace and once in the prompt pace, on routers
// that start alike. The router must receive the same bytes in the same
// order, and every form, box, Wait window and timer must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/console_app.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/testing/temp_dir.h"
#include "sim/router_setups.h"
#include "sim/testing/sim_rig.h"
#include "ui/records.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

// What a tour leaves to compare.
struct TourResult {
  std::string received;            // every byte the router received
  std::vector<std::string> shown;  // boxes, dialogs, Wait windows and forms, in order
  std::vector<std::string> timers;
};

// The ADSL packet counters grow with the time the line has been in
// showtime, so a faster pace reads smaller ones: they are left out.
bool TimeDependent(const std::string& record) {
  for (const char* path : {"ATM Data/Packets Transmitted\t", "ATM Data/Packets Received (Good)\t",
                           "ATM Data/Packets Received (Bad)\t"}) {
    if (record.rfind(path, 0) == 0) return true;
  }
  return false;
}

class Tour {
 public:
  Tour(Pace pace, sim::RouterState start, std::filesystem::path defaults = "default.dat")
      : router_(testing::RouterOptions(), clock_, std::move(start)),
        network_(router_, clock_),
        defaults_(std::move(defaults)),
        pace_(pace) {}

  // Runs the console: logs in, runs `script` in the sheet, closes it
  // (unless the script ended it), and returns what happened.
  TourResult Run(const std::function<void(Tour&, Sheet&)>& script) {
    desktop_.OnModal("LoginDialog", [](Dialog& d) {
      d.form()["routerAddress"].text = "127.0.0.1";
      d.form()["password"].text = "admin";
      d.Click("ok");
    });
    desktop_.sheetScript = [&](Sheet& sheet) { script(*this, sheet); };
    AppServices services{network_, clock_, settings_, nullptr, defaults_, ""};
    services.pace = pace_;
    services.changes = changes_;
    ConsoleApp app(desktop_, services);
    app.Run();
    TourResult result{router_.Received(), {}, desktop_.timerLog};
    // The forms were noted in the log as they were seen.
    for (const std::string& r : desktop_.log) {
      if (!TimeDependent(r)) result.shown.push_back(r);
    }
    return result;
  }

  // Notes the form as it stands now.
  void Note(const Form& form) {
    for (std::string& line : ShowRecords(form)) desktop_.log.push_back(std::move(line));
  }
  void NotePage(Sheet& sheet, int index) {
    sheet.SetActivePage(index);
    Note(sheet.pages()[index]->form());
  }

  RecordingDesktop& desktop() { return desktop_; }
  VirtualClock& clock() { return clock_; }
  // Every change previewed first: sent (every preview and every question
  // answered Send and Yes), or a dry run.
  void PreviewEveryChange(bool dryRun) {
    changes_.preview = true;
    changes_.dryRun = dryRun;
    desktop_.previewAnswers.assign(500, true);
    desktop_.answers.assign(50, true);
  }

 private:
  VirtualClock clock_;
  sim::SimRouter router_;
  sim::SimNetwork network_;
  RecordingDesktop desktop_;
  MemorySettingsStore settings_;
  std::filesystem::path defaults_;
  Pace pace_;
  ChangeSettings changes_;
};

// Where two records first differ, with the records around it.
std::string FirstDifference(const std::vector<std::string>& fixed,
                            const std::vector<std::string>& prompt) {
  std::size_t at = 0;
  while (at < fixed.size() && at < prompt.size() && fixed[at] == prompt[at]) ++at;
  std::string text = "first difference at record " + std::to_string(at) + "\n";
  for (std::size_t i = at >= 3 ? at - 3 : 0; i < at + 3; ++i) {
    text += "  fixed:  " + (i < fixed.size() ? fixed[i] : "(none)") + "\n";
    text += "  prompt: " + (i < prompt.size() ? prompt[i] : "(none)") + "\n";
  }
  return text;
}

enum PageIndex { kGeneral, kLine, kRoute, kDhcp, kSnmp, kMonitor };

// Runs the tour in both paces and compares; returns the fixed pace's result.
TourResult ExpectSameInBothPaces(const std::function<sim::RouterState()>& start,
                                 const std::function<void(Tour&, Sheet&)>& script,
                                 const std::filesystem::path& defaults = "default.dat") {
  const TourResult fixed = Tour(Pace::kFixed, start(), defaults).Run(script);
  const TourResult prompt = Tour(Pace::kPrompt, start(), defaults).Run(script);
  EXPECT_EQ(prompt.received, fixed.received);
  EXPECT_EQ(prompt.shown, fixed.shown) << FirstDifference(fixed.shown, prompt.shown);
  EXPECT_EQ(prompt.timers, fixed.timers);
  return fixed;
}

bool Holds(const std::vector<std::string>& records, const std::string& record) {
  return std::find(records.begin(), records.end(), record) != records.end();
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr char kSuccess[] = "box Complete: Configuration Successful";

// Every page's first read and refresh, then each change the pages make:
// the Inbound rules added and removed, the Line page's Apply, a route, the
// DHCP server, an SNMP community, the ADSL mode, then the About box and
// the save on close.
void EveryPage(Tour& t, Sheet& sheet) {
  t.Note(sheet.pages()[kGeneral]->form());
  for (int page : {kLine, kRoute, kDhcp, kSnmp, kMonitor}) t.NotePage(sheet, page);

  t.NotePage(sheet, kLine);
  Page& line = *sheet.pages()[kLine];
  t.desktop().OnModal("InboundDialog", [&t](Dialog& d) {
    t.Note(d.form());
    d.form()["port"].text = "8080";
    d.Click("tcp");
    d.form()["hostIp"].boxes = {"192", "168", "1", "30"};
    d.Click("add");
    t.Note(d.form());
    d.form()["rules"].selected = {2};
    d.Click("remove");
    t.Note(d.form());
    d.Click("removeAll");
    t.Note(d.form());
    d.Click("exit");
  });
  line.Click("inbound");
  line.Click("apply");
  t.Note(line.form());

  t.NotePage(sheet, kRoute);
  Page& route = *sheet.pages()[kRoute];
  Form& r = route.form();
  r["label"].text = "tour";
  r["destination"].boxes = {"10", "2", "0", "0"};
  r["nextHop"].boxes = {"192", "168", "1", "253"};
  r["netmask"].boxes = {"255", "255", "0", "0"};
  route.Click("add");
  t.Note(r);
  t.desktop().FireTimer();
  t.Note(r);
  r["routes"].selected = {0};
  route.Click("remove");
  t.Note(r);
  route.Click("removeAll");
  t.Note(r);

  t.NotePage(sheet, kDhcp);
  Page& dhcp = *sheet.pages()[kDhcp];
  dhcp.Click("removeDhcp");
  t.Note(dhcp.form());
  Form& d = dhcp.form();
  if (!d["enableDhcp"].checked) dhcp.Click("enableDhcp");
  d["networkId"].boxes = {"192", "168", "1", "0"};
  d["subnetMask"].boxes = {"255", "255", "255", "0"};
  d["rangeStart"].boxes = {"192", "168", "1", "20"};
  d["rangeEnd"].boxes = {"192", "168", "1", "60"};
  d["gateway"].boxes = {"192", "168", "1", "1"};
  d["lease"].text = "2";
  dhcp.Click("apply");
  t.Note(d);

  t.NotePage(sheet, kSnmp);
  Page& snmp = *sheet.pages()[kSnmp];
  snmp.Click("read");
  snmp.form()["community"].text = "tour";
  snmp.Click("add");
  t.Note(snmp.form());
  snmp.form()["access"].selected = {0};
  snmp.Click("remove");
  t.Note(snmp.form());

  t.NotePage(sheet, kMonitor);
  t.desktop().FireTimer();
  t.Note(sheet.pages()[kMonitor]->form());
  Page& monitor = *sheet.pages()[kMonitor];
  monitor.Click("modeGlite");
  monitor.Click("reconnect");
  // The person looks at the page until the line has trained again.
  t.clock().SleepMs(10000);
  t.desktop().FireTimer();
  t.Note(monitor.form());

  t.desktop().OnModal("AboutBox", [&t](Dialog& about) { t.Note(about.form()); });
  sheet.RunMenuCommand(16);
  sheet.Close();
}

TEST(PaceTourTest, EveryPageReadsAndChangesAlikeInBothPaces) {
  const TourResult tour = ExpectSameInBothPaces(sim::DemoRouterState, EveryPage);
  EXPECT_TRUE(Holds(tour.shown, kSuccess));
  EXPECT_TRUE(Holds(tour.timers, "set DSL Monitoring 3000"));
  EXPECT_TRUE(EndsWith(tour.received, "config save\r\n"));
}

// The lines a router received, one per line end.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', from)) {
    lines.push_back(bytes.substr(from, at + 1 - from));
    from = at + 1;
  }
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

// True when a preview's record shows this line: the same escaped text,
// where "********" stands for a secret word.
bool Shows(const std::string& record, const std::string& line) {
  const std::string shown = EscapeBytes(line);
  const std::string kMask = "********";
  std::size_t r = 0, l = 0;
  while (r < record.size() && l < shown.size()) {
    if (record.compare(r, kMask.size(), kMask) == 0) {
      // The secret: at least one character, up to what the record shows next.
      r += kMask.size();
      const char next = r < record.size() ? record[r] : ' ';
      ++l;
      while (l < shown.size() && shown[l] != next && shown[l] != ' ' && shown[l] != '\\') ++l;
    } else if (record[r++] != shown[l++]) {
      return false;
    }
  }
  return r == record.size() && l == shown.size();
}

// Every change of the tour previewed and sent: the lines each preview
// lists are exactly the lines the router then receives, in order. What
// else the router receives (the logins and the reads) is what a dry run of
// the same tour sends, where nothing that writes goes out.
TEST(PaceTourTest, EveryChangesPreviewListsExactlyTheLinesItSends) {
  Tour dry(Pace::kFixed, sim::DemoRouterState());
  dry.PreviewEveryChange(true);
  const std::vector<std::string> readLines = LinesOf(dry.Run(EveryPage).received);
  const std::set<std::string> reads(readLines.begin(), readLines.end());

  Tour sent(Pace::kFixed, sim::DemoRouterState());
  sent.PreviewEveryChange(false);
  const TourResult tour = sent.Run(EveryPage);
  std::vector<std::string> previewed;
  for (const std::string& record : sent.desktop().log) {
    if (record.rfind("command ", 0) == 0) previewed.push_back(record.substr(8));
  }
  std::vector<std::string> changes;
  for (const std::string& line : LinesOf(tour.received)) {
    if (!reads.count(line)) changes.push_back(line);
  }
  ASSERT_EQ(changes.size(), previewed.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_TRUE(Shows(previewed[i], changes[i])) << previewed[i] << " / " << changes[i];
  }
  // Every kind of change was among them.
  for (const char* start :
       {"nat inbound add ", "nat inbound delete ", "nat inbound flush", "batch execute",
        "ip route add ", "ip route delete ", "ip route flush", "dhcpserver config flush",
        "ip snmp access ", "bsp glite", " bsp up", "config save"}) {
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [start](const std::string& l) {
      return l.rfind(start, 0) == 0;
    })) << start;
  }
}

// The Multiple PVC dialog's read and its Apply of the eight PVCs it
// listed, and then the Line page read again.
TEST(PaceTourTest, TheMultiplePvcDialogReadsAndAppliesAlikeInBothPaces) {
  const TourResult tour =
      ExpectSameInBothPaces(sim::MultiplePvcRouterState, [](Tour& t, Sheet& sheet) {
        t.NotePage(sheet, kLine);
        Page& line = *sheet.pages()[kLine];
        t.desktop().OnModal("MultiPvcDialog", [&t](Dialog& d) {
          t.Note(d.form());
          d.Click("apply");
          t.Note(d.form());
          d.Click("close");
        });
        line.Click("multiPvc");
        t.NotePage(sheet, kRoute);
        t.NotePage(sheet, kLine);
      });
  EXPECT_TRUE(Holds(tour.shown, kSuccess));
}

// An Apply that moves the LAN: the router runs the batch on its own, the
// notice is shown and the sheet ends.
TEST(PaceTourTest, AnApplyThatMovesTheLanEndsAlikeInBothPaces) {
  const TourResult tour = ExpectSameInBothPaces(sim::DemoRouterState, [](Tour& t, Sheet& sheet) {
    t.NotePage(sheet, kLine);
    Page& line = *sheet.pages()[kLine];
    line.form()["lanIp"].boxes = {"127", "0", "0", "2"};
    t.desktop().answers.push_back(true);  // the LAN change's question
    line.Click("apply");
    t.Note(line.form());
  });
  EXPECT_TRUE(EndsWith(tour.received, "batch execute\r\n@close\r\n"));
}

// The factory-default run: the file replayed, the save, the restart and
// the login once the router is back.
TEST(PaceTourTest, TheFactoryDefaultRunGoesAlikeInBothPaces) {
  testing::TempDir dir;
  const auto defaults = dir.Write("default.dat", "bsp glite\nbatch add ip relay all\nbsp multi\n");
  const TourResult tour = ExpectSameInBothPaces(
      sim::DemoRouterState,
      [](Tour& t, Sheet& sheet) {
        t.desktop().answers.push_back(true);
        sheet.RunMenuCommand(32);
      },
      defaults);
  // Saved and restarted, and logged in again once the router was back.
  EXPECT_TRUE(EndsWith(tour.received, "config save\r\nrestart\r\nadmin\r\n@close\r\n"));
  EXPECT_TRUE(Holds(tour.shown,
                    "box Config Success: Default factory settings are loaded successfully. "
                    "Please run the Quorvik again."));
}

}  // namespace
}  // namespace quorvik
