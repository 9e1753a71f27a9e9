// The console's pages over loopback TCP against the quorvik-router-sim
// program, on the real clock, in the fixed pace, the prompt pace or both
// side by side: each page's first read and each change it sends, with the
// console's own sleeps in it and its CPU time.
//
//   export QUORVIK_LOOPBACK_ONLY=1
//   build/default/bin/quorvik_page_bench [--runs N] [--pace fixed|prompt|both]
//   build/default/bin/quorvik_page_bench --quick   (one run in the prompt pace: CI
//                                                  checks that it still runs)
//   (N defaults to 3; both paces by default)
//
// Measured, on a router started with --setup demo (PPPoE with NAT and two
// inbound rules) unless said otherwise:
//   - Line Configuration: the first read (Opened and Shown, as
//     the sheet shows the page) and an Apply of the set-up as read, which
//     keeps the LAN and so takes the normal ending;
//   - Inbound dialog: its opening read of the demo's rules, and one Add
//     (which sends the rule and reads the list again);
//   - Multiple PVC dialog, on a router started with --setup multi-pvc:
//     the opening read of its eight PVCs (the Line page's "Multiple PVC"
//     button up to the moment the dialog is up, after its Opened) and
//     an Apply of the eight rows;
//   - DHCP, Route Table and SNMP pages: each first read (Opened and
//     Shown), the DHCP page's Apply of a server, the Route Table's
//     Add of a route and one refresh (ReadRouteList), the SNMP page's Add
//     of a community.
// What a run adds (a rule, a route, a community, a DHCP server) is removed
// again afterwards, outside the timing, so that every run reads the same;
// the demo's own DHCP server is removed, outside the timing, after the
// first read that finds it. Each pace has routers of its own, started
// alike.
//
// The floor is what the console itself sleeps: in the fixed pace every
// pause of the channel (100 ms before a reply is read, 500 ms after each
// read, 200 ms in each login step), each page's pause before its one reply,
// every step of the Wait window (200 ms), and the 5000 ms before the login
// after a batch; in the prompt pace the wait for the router to run the
// batch it was handed, and whatever pauses of the change runner and the
// Wait window still hold the console. A clock that adds up the sleeps it
// is asked for measures it, so the ratio wall / floor says how much the
// router's answers, the reads and the console's own work add (goal in the
// fixed pace: at most 1.02). Console CPU is this process's user and system
// time (the router runs in its own process).
//
// Besides the sleeps, the console reads (waits on the socket, so the
// floor does not count it): each line that acts at once is answered (echo
// and prompt) before the next goes out, which costs the router's answer
// time, not a pause; after the last answer of a change, kLateAnswerMs
// (250 ms) for a refusal printed after the prompt; and, before the login
// that follows "batch execute", the old connection until the batch has
// run (the 5000 ms the fixed pace slept before), plus those 250 ms. So
// in the fixed pace a change's ratio is above 1.02 by that read.
// Fixed pace, 2 runs, wall ms before and after these reads were added:
// Line Apply 9705.8 / 9709.2 (floor 9700 / 5048: the batch wait is read,
// not slept), Multiple PVC Apply 10405.1 / 10405.9, DHCP first read 2701.9
// / 2827.2 (the relay reset it runs), DHCP Apply 3202.8 / 3454.7, Inbound
// Add 1802.0 / 2052.4, Route Add 300.4 / 550.8, SNMP Add 901.5 / 1152.1;
// the first reads and refreshes unchanged.
//
// The side-by-side table gives each operation in both paces, the prompt
// pace's share of the fixed pace's time against its goal (a first read at
// most 5%, an Apply at most 25%), and the router's own answering time: the
// lines and logins the console sent in it, each at the round trip that a
// plain loopback connection measures for a login and for a line up to the
// router's prompt (no console in between). "over router" is the prompt
// pace's time less its sleeps, over that.
//
// A run in which any page shows a box other than its success message, asks
// a question, or in which the channel reports a failure, says so and exits
// with status 1: its figures would measure a failure, not the console.
//
// The router programs are started on 127.0.0.1 with free ports and stopped
// at the end; every connection goes to loopback only.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "bench/page_figures.h"
#include "bench/router_link.h"
#include "channel/command_channel.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/dhcp_page.h"
#include "lan/inbound_dialog.h"
#include "lan/route_page.h"
#include "lan/snmp_page.h"
#include "line/line_page.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "platform/tcp_connection.h"
#include "ui/testing/recording_desktop.h"

namespace {

using namespace quorvik;

const char* const kPassword = bench::kBenchPassword;
const char kSuccess[] = "box Complete: Configuration Successful";

using bench::AllFigures;
using bench::CpuMs;
using bench::Figures;
using bench::Goal;
using bench::PrintSideBySide;
using bench::RouterLink;
using bench::SleepCountingClock;
using bench::Stopwatch;

class BenchSheet : public Sheet {
 public:
  using Sheet::Sheet;
};

bool Failed(const std::string& what) {
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  return false;
}

// What the sheet owns for one run of the console: the desktop, the sheet,
// the settings and the two program-wide records, over one router's channel.
struct Console {
  explicit Console(RouterLink& l) : link(l) {}

  // Logs in as the console does before it shows the sheet.
  bool LogIn() {
    return link.channel.ReconnectRouter(0) || Failed("login to the simulated router");
  }

  std::size_t Mark() const { return desktop.log.size(); }

  // True when the boxes, questions and notices recorded since `from` are
  // exactly `expected`, and the channel reported nothing; otherwise says
  // what was shown.
  bool ShowedOnly(const char* what, std::size_t from,
                  std::initializer_list<std::string_view> expected = {}) const {
    std::vector<std::string> shown;
    for (std::size_t i = from; i < desktop.log.size(); ++i) {
      const std::string& r = desktop.log[i];
      // A question the bench answered Yes (a Remove's) is part of the step.
      const bool answered =
          r.rfind("ask ", 0) == 0 && r.size() > 7 && r.compare(r.size() - 7, 7, " -> yes") == 0;
      if (!answered &&
          (r.rfind("box ", 0) == 0 || r.rfind("ask ", 0) == 0 || r.rfind("notice ", 0) == 0)) {
        shown.push_back(r);
      }
    }
    bool same = shown.size() == expected.size() && link.reporter.shown == 0;
    for (std::size_t i = 0; same && i < shown.size(); ++i) same = shown[i] == expected.begin()[i];
    if (same) return true;
    std::string text = std::string(what) + " showed:";
    for (const std::string& r : shown) text += " [" + r + "]";
    if (link.reporter.shown != 0) text += " [channel " + link.reporter.last + "]";
    return Failed(text);
  }

  RouterLink& link;
  RecordingDesktop desktop;
  BenchSheet sheet{desktop, "Quorvik"};
  MemorySettingsStore settings;
  UnsavedChanges unsaved;
  LineSessionState session;
  RouterSession router{link.channel};
  PageContext context{desktop, sheet, router, link.clock, settings, unsaved, session};
};

bool HasRow(const Control& list, std::size_t column, const std::string& value) {
  return std::any_of(list.rows.begin(), list.rows.end(), [&](const std::vector<std::string>& row) {
    return row.size() > column && row[column] == value;
  });
}

int RowOf(const Control& list, std::size_t column, const std::string& value) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.rows[i].size() > column && list.rows[i][column] == value) return static_cast<int>(i);
  }
  return -1;
}

// The Line page's first read, the Inbound dialog it opens (its read, one
// Add, the rule removed again), then the page's Apply of what it read.
bool LineAndInbound(RouterLink& link, AllFigures& all) {
  Console c(link);
  if (!c.LogIn()) return false;
  LinePage page(c.context);
  std::size_t mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Opened();
    page.Shown();
    watch.AddTo(all.lineRead);
  }
  if (!c.ShowedOnly("Line first read", mark)) return false;
  if (page.settings().protocol != LineProtocol::kPPPoE) {
    return Failed("Line first read did not find the demo's PPPoE");
  }

  // As the page's "Inbound" button opens it (RunModal runs Opened).
  InboundDialog inbound(c.context, static_cast<int>(page.settings().protocol));
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    inbound.Opened();
    watch.AddTo(all.inboundRead);
  }
  if (!c.ShowedOnly("Inbound opening read", mark)) return false;
  if (inbound.rules().size() != 2) {
    return Failed("Inbound opening read listed " + std::to_string(inbound.rules().size()) +
                  " rules, not the demo's 2");
  }
  Form& f = inbound.form();
  f["port"].text = "8080";
  inbound.Click("tcp");
  f["hostIp"].boxes = {"192", "168", "1", "30"};
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    inbound.Click("add");
    watch.AddTo(all.inboundAdd);
  }
  if (!c.ShowedOnly("Inbound Add", mark)) return false;
  if (inbound.rules().size() != 3) return Failed("Inbound Add: the new rule is not listed");
  f["rules"].selected = {2};
  inbound.Click("remove");
  if (!c.ShowedOnly("Inbound Remove", mark)) return false;
  if (inbound.rules().size() != 2) return Failed("Inbound Remove: the rule is still listed");

  // The set-up as read, on the same LAN: the normal ending.
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Click("apply");
    watch.AddTo(all.lineApply);
  }
  return c.ShowedOnly("Line Apply", mark, {kSuccess});
}

// The Line page's "Multiple PVC" button on a router with eight PVCs: the
// dialog's opening read, then its Apply of the eight rows it listed.
bool MultiplePvc(RouterLink& link, AllFigures& all) {
  Console c(link);
  if (!c.LogIn()) return false;
  LinePage page(c.context);
  std::size_t mark = c.Mark();
  page.Opened();
  page.Shown();
  if (!c.ShowedOnly("Line read of the multiple-PVC router", mark)) return false;
  if (c.session.singlePvc != 0) return Failed("the Line page did not read multiple PVCs");

  bool ok = false;
  bool opened = false;
  std::optional<Stopwatch> opening;
  c.desktop.OnModal("MultiPvcDialog", [&](Dialog& d) {
    opened = true;
    opening->AddTo(all.pvcRead);  // RunModal has run the dialog's Opened
    const std::size_t rows = d.form()["pvcs"].rows.size();
    if (!c.ShowedOnly("Multiple PVC opening read", mark)) return;
    if (rows != 8) {
      Failed("Multiple PVC opening read listed " + std::to_string(rows) + " rows, not 8");
      return;
    }
    const std::size_t applyMark = c.Mark();
    {
      const Stopwatch watch(link);
      d.Click("apply");
      watch.AddTo(all.pvcApply);
    }
    ok = c.ShowedOnly("Multiple PVC Apply", applyMark, {kSuccess});
    d.Click("close");
  });
  mark = c.Mark();
  opening.emplace(link);
  page.Click("multiPvc");
  return ok || (!opened && Failed("the Multiple PVC dialog did not open"));
}

bool Dhcp(RouterLink& link, AllFigures& all) {
  Console c(link);
  if (!c.LogIn()) return false;
  DhcpPage page(c.context);
  std::size_t mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Opened();
    page.Shown();
    watch.AddTo(all.dhcpRead);
  }
  if (!c.ShowedOnly("DHCP first read", mark)) return false;
  Form& f = page.form();
  if (f["enableDhcp"].checked) {
    // The demo's own server, found by the first run: removed outside the
    // timing, so that every Apply below sets up a server afresh.
    mark = c.Mark();
    c.desktop.answers.push_back(true);
    page.Click("removeDhcp");
    if (!c.ShowedOnly("DHCP Remove of the demo's server", mark,
                      {"box Done: DHCP Removed Successfully"})) {
      return false;
    }
    if (f["enableDhcp"].checked) return Failed("DHCP first read: a server is left from before");
  }
  page.Click("enableDhcp");
  f["networkId"].boxes = {"192", "168", "1", "0"};
  f["subnetMask"].boxes = {"255", "255", "255", "0"};
  f["rangeStart"].boxes = {"192", "168", "1", "20"};
  f["rangeEnd"].boxes = {"192", "168", "1", "60"};
  f["gateway"].boxes = {"192", "168", "1", "1"};
  f["lease"].text = "1";
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Click("apply");
    watch.AddTo(all.dhcpApply);
  }
  if (!c.ShowedOnly("DHCP Apply", mark, {kSuccess})) return false;
  mark = c.Mark();
  c.desktop.answers.push_back(true);
  page.Click("removeDhcp");
  return c.ShowedOnly("DHCP Remove", mark, {"box Done: DHCP Removed Successfully"});
}

bool RouteTable(RouterLink& link, AllFigures& all) {
  Console c(link);
  if (!c.LogIn()) return false;
  RoutePage page(c.context);
  std::size_t mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Opened();
    page.Shown();
    watch.AddTo(all.routeRead);
  }
  if (!c.ShowedOnly("Route Table first read", mark)) return false;
  Form& f = page.form();
  const Control& list = f["routes"];
  if (HasRow(list, 0, "bench"))
    return Failed("Route Table first read: a route is left from before");
  f["label"].text = "bench";
  f["destination"].boxes = {"10", "2", "0", "0"};
  f["nextHop"].boxes = {"192", "168", "1", "253"};
  f["netmask"].boxes = {"255", "255", "0", "0"};
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Click("add");
    watch.AddTo(all.routeAdd);
  }
  if (!c.ShowedOnly("Route Table Add", mark)) return false;
  if (!HasRow(list, 0, "bench")) return Failed("Route Table Add: the route is not listed");
  {
    const Stopwatch watch(link);
    page.ReadRouteList();
    watch.AddTo(all.routeRefresh);
  }
  if (!c.ShowedOnly("Route Table refresh", mark)) return false;
  const int row = RowOf(list, 0, "bench");
  if (row < 0) return Failed("Route Table refresh: the route is not listed");
  f["routes"].selected = {row};
  page.Click("remove");
  page.Leaving();
  return c.ShowedOnly("Route Table Remove", mark);
}

bool Snmp(RouterLink& link, AllFigures& all) {
  Console c(link);
  if (!c.LogIn()) return false;
  SnmpPage page(c.context);
  std::size_t mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Opened();
    page.Shown();
    watch.AddTo(all.snmpRead);
  }
  if (!c.ShowedOnly("SNMP first read", mark)) return false;
  Form& f = page.form();
  const Control& list = f["access"];
  if (HasRow(list, 1, "bench")) return Failed("SNMP first read: a community is left from before");
  page.Click("read");
  f["community"].text = "bench";
  mark = c.Mark();
  {
    const Stopwatch watch(link);
    page.Click("add");
    watch.AddTo(all.snmpAdd);
  }
  if (!c.ShowedOnly("SNMP Add", mark)) return false;
  const int row = RowOf(list, 1, "bench");
  if (row < 0) return Failed("SNMP Add: the community is not listed");
  f["access"].selected = {row};
  page.Click("remove");
  if (!c.ShowedOnly("SNMP Remove", mark)) return false;
  return !HasRow(list, 1, "bench") || Failed("SNMP Remove: the community is still listed");
}

// Every page's reads and changes, `runs` times, in one pace, on routers of
// its own; nullopt when a run measured a failure.
std::optional<AllFigures> RunPace(Pace pace, int runs,
                                  std::optional<bench::RouterRoundTrips>* router) {
  RouterLink demo("demo", pace);
  RouterLink multi("multi-pvc", pace);
  if (!demo.router.running() || !multi.router.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return std::nullopt;
  }
  AllFigures all;
  for (int run = 0; run < runs; ++run) {
    if (!LineAndInbound(demo, all) || !MultiplePvc(multi, all) || !Dhcp(demo, all) ||
        !RouteTable(demo, all) || !Snmp(demo, all)) {
      std::fprintf(stderr, "%s pace: run %d measured a failure; no figures\n",
                   std::string(PaceName(pace)).c_str(), run + 1);
      return std::nullopt;
    }
  }
  if (router && !*router) {
    demo.channel.DropConnection();
    *router = bench::RouterRoundTrips::Measure(
        demo.router.port(), kPassword,
        {"ip route\r\n", "nat inbound list\r\n", "bsp line\r\n", "ip device\r\n"});
  }
  std::printf("%s pace, %d runs\n", std::string(PaceName(pace)).c_str(), runs);
  all.Print();
  std::printf("router cpu %.1f ms (demo) and %.1f ms (multi-pvc) in all\n\n", demo.router.Stop(),
              multi.router.Stop());
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  std::vector<Pace> paces = bench::PacesFromArguments(argc, argv);
  // --quick: one run in the prompt pace, only to check that every step still
  // runs to its end (CI runs it; its figures mean little).
  if (quick) {
    runs = 1;
    paces = {Pace::kPrompt};
  }
  if (paces.empty()) {
    std::fprintf(stderr, "--pace takes fixed, prompt or both\n");
    return 2;
  }
  std::vector<AllFigures> figures;
  std::optional<bench::RouterRoundTrips> router;
  for (const Pace pace : paces) {
    std::optional<AllFigures> all = RunPace(pace, runs, pace == Pace::kPrompt ? &router : nullptr);
    if (!all) return 1;
    figures.push_back(std::move(*all));
  }
  if (figures.size() == 2) {
    if (!router) {
      std::fprintf(stderr, "the router's own round trips could not be measured\n");
      return 1;
    }
    PrintSideBySide(figures[0], figures[1], *router);
  }
  return 0;
}
