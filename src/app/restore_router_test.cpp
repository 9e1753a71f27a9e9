// The restore against the in-process simulated router: a changed router
// brought back to a snapshot page by page, a dry run that sends nothing
// that writes, an unchanged router that gets reads only, and a failure
// that stops at its page.
#include "app/restore_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "app/snapshot_check.h"
#include "app/snapshot_reader.h"
#include "channel/command_channel.h"
#include "sim/router_setups.h"
#include "sim/testing/sim_rig.h"

namespace quorvik {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A router in process on a channel that reports to the log, as quorvik-cli
// sets it up.
struct Rig {
  explicit Rig(sim::RouterState state, sim::SimOptions options = testing::RouterOptions())
      : router(std::move(options), clock, std::move(state)), simNetwork(router, clock) {
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword("admin");
  }

  std::string Snapshot(Secrets secrets = Secrets::kMasked) {
    EXPECT_TRUE(channel.RouterLogin());
    const SnapshotReading reading = ReadRouterSnapshot(channel, clock, log, secrets);
    channel.DropConnection();
    EXPECT_TRUE(reading.snapshot) << reading.failedSection << ": " << reading.message;
    return reading.snapshot ? FormatSnapshot(*reading.snapshot) : std::string();
  }

  RestoreResult Restore(const std::string& file, bool dryRun, bool saveWhenUnchanged = false) {
    std::string error;
    const std::optional<quorvik::Snapshot> snapshot = ParseSnapshot(file, error);
    EXPECT_TRUE(snapshot) << error;
    // Every file restored here is one the check before the login passes.
    if (snapshot) {
      for (const SnapshotFault& fault : CheckSnapshotFile(*snapshot)) ADD_FAILURE() << fault.text;
    }
    EXPECT_TRUE(channel.RouterLogin());
    const std::size_t sentBefore = router.ReceivedLines().size();
    RestoreDesktop desktop(log, out);
    RestoreOptions options{.dryRun = dryRun};
    options.saveWhenUnchanged = saveWhenUnchanged;
    options.onNote = [this](const std::string& note) { notes.push_back(note); };
    RestoreResult result = RestoreRouter(channel, clock, log, desktop, *snapshot, options);
    channel.DropConnection();
    const std::vector<std::string> all = router.ReceivedLines();
    sent.assign(all.begin() + static_cast<std::ptrdiff_t>(sentBefore), all.end());
    return result;
  }

  // The lines sent during the restore that change the router.
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes;
    for (const std::string& line : sent) {
      if (line.rfind("ip route add", 0) == 0 || line.rfind("ip route delete", 0) == 0 ||
          line.rfind("ip snmp access add", 0) == 0 || line.rfind("ip snmp access delete", 0) == 0 ||
          (line.rfind("dhcpserver", 0) == 0 && line != "dhcpserver config\r\n") ||
          (line.rfind("dnsrelay", 0) == 0 && line != "dnsrelay status\r\n") ||
          line.rfind("nat inbound add", 0) == 0 || line.rfind("nat inbound delete", 0) == 0 ||
          line.rfind("config save", 0) == 0) {
        changes.push_back(line);
      }
    }
    return changes;
  }

  VirtualClock clock;
  sim::SimRouter router;
  sim::SimNetwork simNetwork;
  testing::FaultyNetwork network{simNetwork};
  MessageLog log;
  CommandChannel channel{network, clock, log};
  std::ostringstream out;
  std::vector<std::string> sent;
  std::vector<std::string> notes;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, to.empty() && from.empty() ? 0 : from.size(), to);
  return text;
}

// The demo router's snapshot with its DHCP range ending elsewhere, and the
// demo router changed on three other pages: its static route replaced, a
// write community added, an inbound rule replaced.
std::string DemoFileWithOtherDhcpRange() {
  Rig demo(sim::DemoRouterState());
  std::string file = demo.Snapshot();
  const std::string from = "IP Range End = 192.168.1.199\n";
  file.replace(file.find(from), from.size(), "IP Range End = 192.168.1.150\n");
  return file;
}

sim::RouterState ChangedDemoRouter() {
  sim::RouterState state = sim::DemoRouterState();
  state.routes = {{"lab", "10.2.0.0", "192.168.1.253", "ff:ff:ff:0", 1, 0}};
  state.snmp.push_back({"w-s3cret", true, ""});
  // The second rule gone, another in its place.
  state.nat.inbound.back() = {"ppp_device", "22", "tcp", "192.168.1.30"};
  return state;
}

TEST(RestoreRouter, ADryRunShowsTheLinesThatTakeEachPageBackAndChangesNothing) {
  const std::string file = DemoFileWithOtherDhcpRange();
  Rig rig(ChangedDemoRouter());
  const RestoreResult result = rig.Restore(file, true);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_EQ(result.changed, (std::vector<std::string>{"Inbound", "Route Table", "SNMP", "DHCP"}));
  EXPECT_FALSE(result.saved);
  const std::string out = rig.out.str();
  for (const char* record : {
           "command ip route delete lab\\r\\n\n",
           "command ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 \\r\\n\n",
           "command ip snmp access delete ******** \\r\\n\n",
           "command nat inbound delete 2\\r\\n\n",
           "command nat inbound add ppp_device 5060/udp 192.168.1.20\\r\\n\n",
           "command dhcpserver config add range 192.168.1.100 192.168.1.150;\\r\\n\n",
       }) {
    EXPECT_THAT(out, HasSubstr(record));
  }
  EXPECT_THAT(out, Not(HasSubstr("w-s3cret")));
  EXPECT_THAT(out, Not(HasSubstr("click Send")));
  EXPECT_THAT(rig.Changes(), IsEmpty());
  EXPECT_EQ(rig.router.running(), ChangedDemoRouter());
}

TEST(RestoreRouter, BringsTheRouterBackToTheFileAndSavesIt) {
  const std::string file = DemoFileWithOtherDhcpRange();
  Rig rig(ChangedDemoRouter());
  const RestoreResult result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_TRUE(result.saved);
  EXPECT_THAT(result.notRestored, IsEmpty());
  EXPECT_EQ(rig.Snapshot(), file);
  EXPECT_EQ(rig.router.saved(), rig.router.running());
  ASSERT_FALSE(rig.Changes().empty());
  EXPECT_EQ(rig.Changes().back(), "config save\r\n");
}

// Nothing differs: reads only, no record, no save.
TEST(RestoreRouter, AnUnchangedRouterGetsReadsOnly) {
  Rig rig(sim::DemoRouterState());
  const std::string file = rig.Snapshot();
  const RestoreResult result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_THAT(result.changed, IsEmpty());
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(rig.out.str(), "");
  EXPECT_THAT(rig.Changes(), IsEmpty());
  EXPECT_EQ(rig.router.running(), sim::DemoRouterState());
}

// The pages with one change each for the whole of them: the ADSL mode
// (chosen, then "Reconnect") and the Multiple PVC table (its rows, then
// Apply), each read again and matching the file.
TEST(RestoreRouter, TheAdslModeAndTheMultiplePvcTableComeBack) {
  Rig demo(sim::DemoRouterState());
  std::string mode = demo.Snapshot();
  const std::string from = "ADSL Mode = Multi\n";
  mode.replace(mode.find(from), from.size(), "ADSL Mode = G.Lite\n");
  Rig multi(sim::MultiplePvcRouterState());
  const std::string table = multi.Snapshot(Secrets::kIncluded);
  struct Case {
    const std::string& file;
    std::vector<std::string> changed;
    const char* sent;
  };
  for (const Case& c :
       {Case{mode, {"DSL Monitoring"}, "command bsp glite"},
        Case{table, {"Line Configuration", "Multiple PVC"}, "pvc add wanIPOA2 atm 8/39"}}) {
    Rig rig(sim::DemoRouterState());
    const RestoreResult result = rig.Restore(c.file, false);
    ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message << "\n" << rig.out.str();
    EXPECT_THAT(result.notRestored, IsEmpty());
    EXPECT_EQ(std::vector<std::string>(
                  result.changed.begin(),
                  result.changed.begin() + static_cast<std::ptrdiff_t>(
                                               std::min(result.changed.size(), c.changed.size()))),
              c.changed);
    EXPECT_THAT(rig.out.str(), HasSubstr(c.sent));
    EXPECT_EQ(rig.Snapshot(c.file == table ? Secrets::kIncluded : Secrets::kMasked), c.file)
        << rig.out.str();
  }
}

// The router refuses the SNMP page's change: the restore stops there, with
// the page named and the Inbound and Route Table changes already made, and
// the DHCP page is not touched.
TEST(RestoreRouter, AFailureStopsAtItsPage) {
  const std::string file = DemoFileWithOtherDhcpRange();
  sim::SimOptions options = testing::RouterOptions();
  options.faults.insert(sim::Fault::kRefuse);
  options.refusedPrefixes = {"ip snmp access delete"};
  Rig rig(ChangedDemoRouter(), options);
  const RestoreResult result = rig.Restore(file, false);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedPage, "SNMP");
  EXPECT_THAT(result.message, HasSubstr("Error"));
  EXPECT_EQ(result.changed, (std::vector<std::string>{"Inbound", "Route Table"}));
  EXPECT_FALSE(result.saved);
  for (const std::string& line : rig.Changes()) {
    EXPECT_EQ(line.rfind("dhcpserver", 0), std::string::npos) << line;
    EXPECT_NE(line, "config save\r\n");
  }
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// The Line page, first (its Apply sets up the WAN side afresh): a field of
// the same encapsulation, and another encapsulation altogether (the factory
// router's bridged line on the demo router's PPPoE one).
TEST(RestoreRouter, TheLinePageIsAppliedFirstAndTakesTheFileBack) {
  Rig demo(sim::DemoRouterState());
  std::string userName = demo.Snapshot();
  const std::string from = "User Name = demo@isp\n";
  userName.replace(userName.find(from), from.size(), "User Name = other@isp\n");
  Rig factory(sim::DefaultRouterState());
  const std::string bridged = factory.Snapshot();
  for (const std::string& file : {userName, bridged}) {
    Rig rig(sim::DemoRouterState());
    const RestoreResult result = rig.Restore(file, false);
    ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message << "\n" << rig.out.str();
    ASSERT_FALSE(result.changed.empty());
    EXPECT_EQ(result.changed.front(), "Line Configuration");
    EXPECT_EQ(rig.Snapshot(), file) << rig.out.str();
  }
}

// A LAN address that moves: asked (and answered Yes), the notice, the
// router saves and moves itself; nothing is sent after it, and the rest is
// left to a restore from the new address.
TEST(RestoreRouter, TheLanAddressMovesWithTheLinePagesEndingAndTheRestWaits) {
  Rig demo(sim::DemoRouterState());
  std::string file = demo.Snapshot();
  const std::string from = "LAN IP Configuration = 192.168.1.1\n";
  file.replace(file.find(from), from.size(), "LAN IP Configuration = 192.168.1.2\n");
  Rig rig(sim::DemoRouterState());
  const RestoreResult result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message << "\n" << rig.out.str();
  EXPECT_EQ(result.changed, std::vector<std::string>{"Line Configuration"});
  EXPECT_EQ(result.movedTo, "192.168.1.2");
  ASSERT_EQ(result.notRestored.size(), 1u);
  EXPECT_THAT(result.notRestored[0], HasSubstr("log in at that address"));
  EXPECT_FALSE(result.saved);
  EXPECT_THAT(rig.out.str(),
              HasSubstr("ask Warning: The router's LAN address will change to 192.168.1.2."));
  EXPECT_EQ(std::count(rig.sent.begin(), rig.sent.end(), "batch add config save\r\n"), 1);
  EXPECT_EQ(std::count(rig.sent.begin(), rig.sent.end(), "config save\r\n"), 0);
  // The router runs the batch, its save included, once its delay is over.
  rig.clock.Advance(6000);
  rig.router.Poll();
  EXPECT_EQ(rig.router.saved(), rig.router.running());
  EXPECT_EQ(rig.Snapshot(), file);
}

// A restore that the router stopped part way (it refused the SNMP page's
// delete after the Route Table and Inbound took theirs) runs again once the
// router takes it: it changes what still differs, then saves, and the
// router ends where a whole run leaves it.
TEST(RestoreRouter, ARestoreThatStoppedPartWayRunsAgainToTheEnd) {
  const std::string file = DemoFileWithOtherDhcpRange();
  sim::SimOptions options = testing::RouterOptions();
  options.faults.insert(sim::Fault::kRefuse);
  options.refusedPrefixes = {"ip snmp access delete"};
  Rig rig(ChangedDemoRouter(), options);
  RestoreResult result = rig.Restore(file, false);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.changed, (std::vector<std::string>{"Inbound", "Route Table"}));
  EXPECT_THAT(RestoreFailureText(result),
              HasSubstr("; the router took the changes of Inbound, Route Table: they are applied "
                        "but not saved"));

  rig.router.options().faults.erase(sim::Fault::kRefuse);
  result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_EQ(result.changed, (std::vector<std::string>{"SNMP", "DHCP"}));
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(rig.router.saved(), rig.router.running());
  EXPECT_EQ(rig.Snapshot(), file);
}

// The router refuses the very first change: a line that changes it went
// out, so the restore does not say "nothing had been changed", but that the
// router took none of them.
TEST(RestoreRouter, AFirstChangeRefusedIsNotNothingChanged) {
  sim::SimOptions options = testing::RouterOptions();
  options.faults.insert(sim::Fault::kRefuse);
  options.refusedPrefixes = {"nat inbound delete"};
  Rig rig(ChangedDemoRouter(), options);
  const RestoreResult result = rig.Restore(DemoFileWithOtherDhcpRange(), false);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedPage, "Inbound");
  EXPECT_THAT(result.changed, IsEmpty());
  EXPECT_TRUE(result.sent);
  EXPECT_THAT(RestoreFailureText(result), HasSubstr("; the router took none of the changes sent"));
  EXPECT_EQ(rig.router.running(), ChangedDemoRouter());
}

// The router refuses the save after it took every page's change: run again
// once it takes it, the restore finds nothing that differs, and saves all
// the same when told an earlier one left changes unsaved.
TEST(RestoreRouter, ARestoreWhoseSaveFailedSavesWhenRunAgain) {
  const std::string file = DemoFileWithOtherDhcpRange();
  sim::SimOptions options = testing::RouterOptions();
  options.faults.insert(sim::Fault::kRefuse);
  options.refusedPrefixes = {"config save"};
  Rig rig(ChangedDemoRouter(), options);
  RestoreResult result = rig.Restore(file, false);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.failedPage, kSaveStep);
  EXPECT_FALSE(result.changed.empty());
  EXPECT_NE(rig.router.saved(), rig.router.running());

  rig.router.options().faults.erase(sim::Fault::kRefuse);
  result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_THAT(result.changed, IsEmpty());
  EXPECT_FALSE(result.saved);
  result = rig.Restore(file, false, true);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_THAT(result.changed, IsEmpty());
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(rig.router.saved(), rig.router.running());
  // A dry run saves nothing, told or not.
  EXPECT_FALSE(rig.Restore(file, true, true).saved);
}

// The pages' own checks refuse a later page (the DNS relay on with no
// primary server, which only the DHCP page's Apply checks): nothing is
// sent, not even the Route Table's change that comes before it.
TEST(RestoreRouter, APageItsOwnChecksRefuseStopsTheRestoreBeforeAnythingIsSent) {
  std::string file = DemoFileWithOtherDhcpRange();
  file = Replaced(file, "Enable DNS Relay = off\n", "Enable DNS Relay = on\n");
  file = Replaced(file, "Primary = 192.168.1.1\n", "Primary =\n");
  Rig rig(ChangedDemoRouter());
  const RestoreResult result = rig.Restore(file, false);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedPage, "DHCP");
  EXPECT_THAT(result.message, HasSubstr("Please set DNS One IP"));
  EXPECT_THAT(result.changed, IsEmpty());
  EXPECT_THAT(RestoreFailureText(result), HasSubstr("nothing had been changed"));
  EXPECT_THAT(rig.Changes(), IsEmpty());
  EXPECT_EQ(rig.out.str(), "");
  EXPECT_EQ(rig.router.running(), ChangedDemoRouter());
}

// A dry run after a Line Configuration change says that the later pages are
// compared as they are now; a real run does not need to.
TEST(RestoreRouter, ADryRunSaysTheLaterPagesAreComparedAsTheyAreNow) {
  Rig factory(sim::DefaultRouterState());
  const std::string bridged = factory.Snapshot();
  const std::string kNote =
      "the pages after this one are compared as the router has them after this change; the dry "
      "run compares them as they are now";
  Rig rig(sim::DemoRouterState());
  RestoreResult result = rig.Restore(bridged, true);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  ASSERT_FALSE(result.changed.empty());
  EXPECT_EQ(result.changed.front(), "Line Configuration");
  // One after each change that sets up the WAN side afresh.
  const auto rewrites =
      std::count_if(result.changed.begin(), result.changed.end(), [](const std::string& page) {
        return page == "Line Configuration" || page == "Multiple PVC";
      });
  EXPECT_EQ(std::count(rig.notes.begin(), rig.notes.end(), kNote), rewrites);
  rig.notes.clear();
  result = rig.Restore(bridged, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  EXPECT_EQ(std::count(rig.notes.begin(), rig.notes.end(), kNote), 0);
}

// A PPP password that the file masks and the router lacks (its line is
// bridged now): the Line page is left as it is, with one line that says to
// take the snapshot with the secrets, and so are the table and the rules
// that need its line; the other pages are restored and saved. Where the
// router has the password, a note says it was kept.
TEST(RestoreRouter, APppPasswordTheRouterLacksLeavesTheLinePageAndRestoresTheRest) {
  Rig demo(sim::DemoRouterState());
  const std::string file = demo.Snapshot();
  Rig rig(sim::DefaultRouterState());
  const RestoreResult result = rig.Restore(file, false);
  ASSERT_TRUE(result.ok) << result.failedPage << ": " << result.message;
  // The line, then what needs the PPPoE line: the table (applied with the
  // Line page's PPP fields) and the two rules on its interface.
  ASSERT_EQ(result.notRestored.size(), 4u);
  EXPECT_THAT(result.notRestored[0],
              HasSubstr("[Line Configuration] Password: the router has none and the file holds "
                        "it as ********; take the snapshot --with-secrets"));
  EXPECT_THAT(result.notRestored[1], HasSubstr("[Multiple PVC]: left as the router has it"));
  EXPECT_THAT(result.notRestored[2],
              HasSubstr("ppp_device | 80/TCP | \\x20192.168.1.10: the Inbound dialog adds rules on "
                        "the WAN interface of the line's encapsulation only"));
  EXPECT_THAT(result.changed, Not(::testing::Contains("Line Configuration")));
  EXPECT_THAT(result.changed, ::testing::Contains("Route Table"));
  EXPECT_TRUE(result.saved);
  EXPECT_THAT(rig.notes, IsEmpty());

  Rig same(sim::DemoRouterState());
  const RestoreResult kept = same.Restore(demo.Snapshot(), false);
  ASSERT_TRUE(kept.ok) << kept.failedPage << ": " << kept.message;
  EXPECT_EQ(same.notes,
            std::vector<std::string>{"kept the router's Password: the file holds ********"});
}

}  // namespace
}  // namespace quorvik
