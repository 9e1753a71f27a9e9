#include "app/snapshot_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik {
namespace {

using ::testing::HasSubstr;

// The demo router's snapshot, secrets masked, and a write community.
constexpr char kGood[] =
    "# a snapshot\n"
    "[Line Configuration]\n"                                                            // 2
    "Protocol = RFC2516 (PPPoE)\n"                                                      // 3
    "VPI = 8\n"                                                                         // 4
    "VCI = 35\n"                                                                        // 5
    "Enable NAT = on\n"                                                                 // 6
    "Enable PPTP = off\n"                                                               // 7
    "Framing Mode = VC MUX\n"                                                           // 8
    "LAN IP Configuration = 192.168.1.1\n"                                              // 9
    "LAN Subnet Mask = 255.255.255.0\n"                                                 // 10
    "Obtain Wan Setting Automatically = off\n"                                          // 11
    "WAN IP Configuration =\n"                                                          // 12
    "WAN Subnet Mask =\n"                                                               // 13
    "Remote Gateway =\n"                                                                // 14
    "User Name = demo@isp\n"                                                            // 15
    "Password = ********\n"                                                             // 16
    "DNS Server Discovery = on\n"                                                       // 17
    "Channel = 1\n"                                                                     // 18
    "\n"                                                                                // 19
    "[Inbound]\n"                                                                       // 20
    "Interface | Port/Proto | New IP Addr = ppp_device | 80/TCP | \\x20192.168.1.10\n"  // 21
    "\n"                                                                                // 22
    "[Multiple PVC]\n"                                                                  // 23
    "Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = RFC 2516 (PPPoE) | 8/35 | "
    "Enable | VC MUX |  |  |\n"                                                            // 24
    "\n"                                                                                   // 25
    "[DHCP]\n"                                                                             // 26
    "Enable DHCP = on\n"                                                                   // 27
    "Network ID = 192.168.1.0\n"                                                           // 28
    "Subnet Mask = 255.255.255.0\n"                                                        // 29
    "IP Range Start = 192.168.1.100\n"                                                     // 30
    "IP Range End = 192.168.1.199\n"                                                       // 31
    "Gateway IP = 192.168.1.1\n"                                                           // 32
    "Lease Live = 1.000000\n"                                                              // 33
    "Enable DNS Relay = off\n"                                                             // 34
    "Primary = 192.168.1.1\n"                                                              // 35
    "Secondary =\n"                                                                        // 36
    "\n"                                                                                   // 37
    "[Route Table]\n"                                                                      // 38
    "Label | Dest IP | Next Hop | Mask = office | 10.1.0.0 | 192.168.1.254 | ff:ff:0:0\n"  // 39
    "\n"                                                                                   // 40
    "[SNMP]\n"                                                                             // 41
    "Access Right | Community | IP Address = Read | public |\n"                            // 42
    "Access Right | Community | IP Address = Write | ******** | 192.168.1.10\n"            // 43
    "\n"                                                                                   // 44
    "[DSL Monitoring]\n"                                                                   // 45
    "ADSL Mode = Multi\n"                                                                  // 46
    "\n"                                                                                   // 47
    "[About]\n"                                                                            // 48
    "Firmware version = 4.1.7\n";                                                          // 49

std::vector<SnapshotFault> Check(const std::string& text) {
  std::string error;
  SnapshotPlaces places;
  const std::optional<Snapshot> file = ParseSnapshot(text, error, &places);
  EXPECT_TRUE(file) << error;
  return file ? CheckSnapshotFile(*file, &places) : std::vector<SnapshotFault>{};
}

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SnapshotCheck, AWholeSnapshotPasses) {
  EXPECT_TRUE(Check(kGood).empty());
}

// Each kind of file a restore refuses before it logs in: the first fault
// is on the line that holds it and says what the page would say.
TEST(SnapshotCheck, EachKindOfBadFileIsFoundOnItsLine) {
  const std::string route = "Label | Dest IP | Next Hop | Mask = office";
  const std::string pvc = "RemoteIp = RFC 2516 (PPPoE) | 8/35 | Enable | VC MUX |  |  |\n";
  std::string nine;
  for (int i = 0; i < 9; ++i) {
    nine += "Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = RFC 1483 Bridged | 8/" +
            std::to_string(40 + i) + " | Disable | LLC SNAP |  |  |\n";
  }
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"a misspelt list key", Replaced("Dest IP | Next Hop", "Dest | Next Hop"), 39,
       "[Route Table] has no key \"Label | Dest | Next Hop | Mask\""},
      {"a key given twice", Replaced("VCI = 35\n", "VCI = 36\nVCI = 37\n"), 6,
       "\"VCI\" is given twice (first on line 5)"},
      {"a key no page has", Replaced("Enable NAT = on\n", "Colour = x\nEnable NAT = on\n"), 6,
       "[Line Configuration] has no key \"Colour\""},
      {"a field left out", Replaced("Channel = 1\n", ""), 2,
       "[Line Configuration] has no \"Channel\""},
      {"a route label of two words", Replaced(route, "Label | Dest IP | Next Hop | Mask = a b"), 39,
       "Error in Label: it cannot hold spaces"},
      {"an inbound port with another word", Replaced("80/TCP", "80 x/TCP"), 21,
       "Error in Port value."},
      {"a host holding a line end", Replaced("192.168.1.10\n", "192.168.1.10\\r\\n\n"), 21,
       "a cell holds a control character"},
      {"a user name holding a line end", Replaced("demo@isp", "demo\\r\\nrestart"), 15,
       "it holds a control character"},
      {"a user name of two words", Replaced("demo@isp", "demo isp"), 15,
       "The User Name may hold only"},
      {"a PVC cell with another word", Replaced("8/35 | Enable", "8/36 INJ | Enable"), 24,
       "Error in VCI"},
      {"a bridged IP with another word",
       Replaced(pvc,
                "RemoteIp = RFC 1483 Bridged | 8/35 | Disable | LLC SNAP | 10.0.0.2 INJ |  |\n"),
       24, "Error in the IP"},
      {"nine PVC rows",
       Replaced("Protocol | PVC | NAT | Framing Mode | IP | Subnet | " + pvc, nine), 32,
       "[Multiple PVC] holds 9 rows: the table takes at most 8"},
      {"a VPI past its range", Replaced("VPI = 8\n", "VPI = 300\n"), 4, "Error in VPI"},
      {"a check box neither on nor off", Replaced("Enable NAT = on", "Enable NAT = yes"), 6,
       "it is on or off"},
      {"an address that is none", Replaced("Network ID = 192.168.1.0", "Network ID = 192.168.1"),
       28, "it is an address A.B.C.D"},
      {"a protocol no button has", Replaced("Protocol = RFC2516 (PPPoE)", "Protocol = PPPoX"), 3,
       "it is one of"},
      {"an SNMP right neither Read nor Write", Replaced("Read | public", "Peek | public"), 42,
       "Read or Write"},
      {"a lease that is no number", Replaced("Lease Live = 1.000000", "Lease Live = soon"), 33,
       "Error in Lease line."},
      {"a row with a cell too many", Replaced("ff:ff:0:0\n", "ff:ff:0:0 | 1\n"), 39,
       "a row has 4 cells, not 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SnapshotFault> faults = Check(c.text);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].line, c.line);
    EXPECT_THAT(faults[0].text, HasSubstr(c.says));
  }
}

// A secret is never shown in a fault, not even one the file holds.
TEST(SnapshotCheck, AFaultNeverShowsASecret) {
  for (const std::string& text :
       {Replaced("Password = ********", "Password = sec ret"),
        Replaced("Write | ******** | 192.168.1.10", "Write | sec ret | 192.168.1.10")}) {
    const std::vector<SnapshotFault> faults = Check(text);
    ASSERT_EQ(faults.size(), 1u) << text;
    EXPECT_THAT(faults[0].text, ::testing::Not(HasSubstr("sec")));
  }
}

// Without places (a snapshot that was no text), a fault names its section
// and key.
TEST(SnapshotCheck, WithoutLinesAFaultNamesItsSectionAndKey) {
  std::string error;
  const std::optional<Snapshot> file = ParseSnapshot(Replaced("VPI = 8\n", "VPI = x\n"), error);
  ASSERT_TRUE(file) << error;
  const std::vector<SnapshotFault> faults = CheckSnapshotFile(*file);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].line, 0);
  EXPECT_THAT(faults[0].text, HasSubstr("[Line Configuration] VPI: \"VPI = x\": Error in VPI"));
}

}  // namespace
}  // namespace quorvik
