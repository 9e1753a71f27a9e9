// The snapshot's read of the whole router against the in-process simulated
// router: what it holds, that it only reads, its secrets, its failures.
#include "app/snapshot_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "channel/command_channel.h"
#include "sim/router_setups.h"
#include "sim/testing/sim_rig.h"

namespace quorvik {
namespace {

// Every line a page sends while it only reads (the login's password line
// too): a snapshot sends nothing else.
const std::set<std::string> kReadLines = {"admin\r\n",           "ip nat\n",
                                          "bridge device\n",     "ip device\n",
                                          "ip subnet\n",         "pptp list\r\n",
                                          "fm cat initppp\n",    "ip route\r\n",
                                          "ip ipatm pvc\r\n",    "nat inbound list\r\n",
                                          "bridge device\r\n",   "ip device\r\n",
                                          "ip subnet\r\n",       "ppp config\r\n",
                                          "ip nat\r\n",          "dhcpserver config\r\n",
                                          "dnsrelay status\r\n", "snmp access list\r\n",
                                          "bsp mode\r\n",        "version\r\n"};

// A router in process, logged in on a channel that reports to the log, as
// quorvik-cli snapshot sets it up.
struct Rig {
  explicit Rig(sim::RouterState state)
      : router(testing::RouterOptions(), clock, std::move(state)), simNetwork(router, clock) {
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword("admin");
  }

  SnapshotReading Read(Secrets secrets = Secrets::kMasked) {
    EXPECT_TRUE(channel.RouterLogin());
    SnapshotReading reading = ReadRouterSnapshot(channel, clock, log, secrets);
    channel.DropConnection();
    return reading;
  }
  std::string Text(Secrets secrets = Secrets::kMasked) {
    const SnapshotReading reading = Read(secrets);
    EXPECT_TRUE(reading.snapshot) << reading.failedSection << ": " << reading.message;
    return reading.snapshot ? FormatSnapshot(*reading.snapshot) : std::string();
  }

  VirtualClock clock;
  sim::SimRouter router;
  sim::SimNetwork simNetwork;
  testing::FaultyNetwork network{simNetwork};
  MessageLog log;
  CommandChannel channel{network, clock, log};
};

std::vector<std::string> NotReads(const std::vector<std::string>& lines) {
  std::vector<std::string> others;
  for (const std::string& line : lines) {
    if (kReadLines.count(line) == 0) others.push_back(line);
  }
  return others;
}

TEST(SnapshotReader, TheDemoRouterInFullEveryFieldOfEveryPage) {
  Rig rig(sim::DemoRouterState());
  const std::string text = rig.Text();
  EXPECT_EQ(text,
            "# Quorvik snapshot of the router's set-up: a [section] per page, KEY = VALUE as the "
            "page shows it.\n"
            "# The secrets (the PPP password, the write communities) read ********; a restore "
            "keeps what the router has.\n"
            "\n"
            "[Line Configuration]\n"
            "Protocol = RFC2516 (PPPoE)\n"
            "VPI = 8\n"
            "VCI = 35\n"
            "Enable NAT = on\n"
            "Enable PPTP = off\n"
            "Framing Mode = VC MUX\n"
            "LAN IP Configuration = 192.168.1.1\n"
            "LAN Subnet Mask = 255.255.255.0\n"
            "Obtain Wan Setting Automatically = off\n"
            "WAN IP Configuration =\n"
            "WAN Subnet Mask =\n"
            "Remote Gateway =\n"
            "User Name = demo@isp\n"
            "Password = ********\n"
            "DNS Server Discovery = on\n"
            "Channel = 1\n"
            "\n"
            "[Inbound]\n"
            "Interface | Port/Proto | New IP Addr = ppp_device | 80/TCP | \\x20192.168.1.10\n"
            "Interface | Port/Proto | New IP Addr = ppp_device | 5060/UDP | \\x20192.168.1.20\n"
            "\n"
            "[Multiple PVC]\n"
            "Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = RFC 2516 (PPPoE) | "
            "8/35 | Enable | VC MUX |  |  |\n"
            "\n"
            "[DHCP]\n"
            "Enable DHCP = on\n"
            "Network ID = 192.168.1.0\n"
            "Subnet Mask = 255.255.255.0\n"
            "IP Range Start = 192.168.1.100\n"
            "IP Range End = 192.168.1.199\n"
            "Gateway IP = 192.168.1.1\n"
            "Lease Live = 1.000000\n"
            "Enable DNS Relay = off\n"
            "Primary = 192.168.1.1\n"
            "Secondary =\n"
            "\n"
            "[Route Table]\n"
            "Label | Dest IP | Next Hop | Mask = office | 10.1.0.0 | 192.168.1.254 | ff:ff:0:0\n"
            "\n"
            "[SNMP]\n"
            "Access Right | Community | IP Address = Read | public |\n"
            "Access Right | Community | IP Address = Read | monitor | 192.168.1.10\n"
            "\n"
            "[DSL Monitoring]\n"
            "ADSL Mode = Multi\n"
            "\n"
            "[About]\n"
            "Firmware version = 4.1.7\n");
  EXPECT_THAT(NotReads(rig.router.ReceivedLines()), ::testing::IsEmpty());
  EXPECT_TRUE(rig.log.messages().empty());
  EXPECT_EQ(rig.router.running(), sim::DemoRouterState());
}

// Other set-ups, read twice: byte for byte the same, and nothing but reads
// sent (the factory router has neither DHCP server nor relay: the DHCP
// page's opening would reset the relay there).
TEST(SnapshotReader, IsStableAndOnlyReadsWhateverTheSetUp) {
  struct Case {
    const char* name;
    sim::RouterState state;
    std::size_t pvcRows;
  };
  const Case cases[] = {
      {"factory", sim::DefaultRouterState(), 1},
      {"eight PVCs", sim::MultiplePvcRouterState(), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.state);
    const SnapshotReading first = rig.Read();
    ASSERT_TRUE(first.snapshot) << first.failedSection << ": " << first.message;
    EXPECT_EQ(rig.Text(), FormatSnapshot(*first.snapshot));
    EXPECT_EQ(first.snapshot->sections.size(), kSnapshotSections.size());
    EXPECT_EQ(first.snapshot->Find("Multiple PVC")->entries.size(), c.pvcRows);
    EXPECT_THAT(NotReads(rig.router.ReceivedLines()), ::testing::IsEmpty());
    EXPECT_EQ(rig.router.running(), c.state);
  }
}

TEST(SnapshotReader, SecretsOnlyWhenAskedFor) {
  sim::RouterState state = sim::DemoRouterState();
  state.ppp[0].password = "ppp-s3cret";
  state.snmp.push_back({"w-s3cret", true, ""});
  Rig rig(state);
  const std::string masked = rig.Text(Secrets::kMasked);
  const std::string open = rig.Text(Secrets::kIncluded);
  for (const char* secret : {"ppp-s3cret", "w-s3cret"}) {
    EXPECT_EQ(masked.find(secret), std::string::npos) << secret;
    EXPECT_NE(open.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(masked.find("Password = ********\n"), std::string::npos);
  EXPECT_NE(masked.find("= Write | ******** |\n"), std::string::npos);
  EXPECT_NE(open.find("# This file holds the router's secrets"), std::string::npos);
  EXPECT_EQ(open.find("********"), std::string::npos);
}

TEST(SnapshotReader, AFailedReadNamesItsSectionAndReadsNoFurther) {
  struct Case {
    const char* name;
    int failConnection;  // 0: none; the first connection is the login before the read
    bool silent;         // the router says nothing after the login
    std::string section;
    std::string message;
    std::string lastSent;  // the failure drops the connection: the page sends no more
  };
  const Case cases[] = {
      {"a listing times out", 0, true, "Line Configuration", "Error: ip nat\n", "ip nat\n"},
      {"the Inbound dialog's login", 2, false, "Inbound",
       "Error: Unable to create a winsock connection\n", "fm cat initppp\n"},
      {"the DHCP page's login", 3, false, "DHCP", "Error: Unable to create a winsock connection\n",
       "ip nat\r\n"},
      {"the SNMP page's login", 5, false, "SNMP", "Error: Unable to create a winsock connection\n",
       "ip route\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(sim::DemoRouterState());
    if (c.failConnection != 0) rig.network.failCreate = {c.failConnection};
    if (c.silent) rig.router.options().faults = {sim::Fault::kSilentAfterLogin};
    ASSERT_TRUE(rig.channel.RouterLogin());
    const SnapshotReading reading =
        ReadRouterSnapshot(rig.channel, rig.clock, rig.log, Secrets::kMasked);
    EXPECT_FALSE(reading.snapshot);
    EXPECT_EQ(reading.failedSection, c.section);
    EXPECT_EQ(reading.message, c.message);
    const std::vector<std::string> lines = rig.router.ReceivedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastSent);
    EXPECT_FALSE(rig.channel.IsOpen());
  }
}

// A Line page whose checks refuse a field (no LAN address: the router has
// no "lan" device) does not open the Multiple PVC dialog: the snapshot
// opens it with the page's values, and that is no failure.
TEST(SnapshotReader, ReadsTheMultiplePvcDialogWhereTheLinePageWouldNotOpenIt) {
  sim::RouterState state = sim::DemoRouterState();
  state.devices.erase(state.devices.begin());
  state.subnets.clear();
  Rig rig(state);
  const SnapshotReading reading = rig.Read();
  ASSERT_TRUE(reading.snapshot) << reading.failedSection << ": " << reading.message;
  EXPECT_EQ(reading.snapshot->Find("Line Configuration")->Value("LAN IP Configuration"), "");
  EXPECT_EQ(reading.snapshot->Find("Multiple PVC")
                ->Rows("Protocol | PVC | NAT | Framing Mode | "
                       "IP | Subnet | RemoteIp"),
            (std::vector<std::vector<std::string>>{
                {"RFC 2516 (PPPoE)", "8/35", "Enable", "VC MUX", "", "", ""}}));
  EXPECT_EQ(rig.log.messages(),
            (std::vector<std::string>{"Error: Please set Lan IP in the format xxx xxx xxx xxx."}));
  EXPECT_THAT(NotReads(rig.router.ReceivedLines()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace quorvik
