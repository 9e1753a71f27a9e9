// Apply's checks in their order and the DHCP page's scripts, byte for byte.
#include "lan/dhcp_script.h"

#include <gtest/gtest.h>

#include <functional>

#include "lan/testing/dhcp_values.h"

namespace quorvik {
namespace {

// A form that passes every check, with every group filled.
DhcpValues Valid() {
  return testing::FullDhcpValues();
}

std::optional<std::string> Check(const std::function<void(DhcpValues&)>& change) {
  DhcpValues v = Valid();
  change(v);
  DhcpApplyPlan plan;
  return CheckDhcpApply(v, plan);
}

TEST(DhcpApplyCheck, EachMessageForEachBox) {
  struct Group {
    AddressBoxes DhcpValues::*boxes;
    std::string messagePrefix;
  };
  const Group groups[] = {
      {&DhcpValues::primaryDns, "Error in DNS One IP"},
      {&DhcpValues::secondaryDns, "Error in DNS Two IP field"},
      {&DhcpValues::gateway, "Error in Gateway field"},
      {&DhcpValues::networkId, "Error in Network ID field "},
      {&DhcpValues::rangeStart, "Error in IP Range Start field "},
      {&DhcpValues::rangeEnd, "Error in IP Range End field "},
      {&DhcpValues::subnetMask, "Error in Subnet Mask"},
  };
  for (const Group& g : groups) {
    for (std::size_t box = 0; box < 4; ++box) {
      SCOPED_TRACE(g.messagePrefix + std::to_string(box + 1));
      EXPECT_EQ(Check([&](DhcpValues& v) { (v.*g.boxes)[box] = "256"; }),
                g.messagePrefix + std::to_string(box + 1) + ".");
    }
  }
}

TEST(DhcpApplyCheck, ChecksRunInTheirOrder) {
  const std::string empty = "NetworkID, SubnetMask, IP Range Start/End fields cannot be empty.";
  const std::string setPrimary = "Please set DNS One IP in the format xxx xxx xxx xxx.";
  struct Case {
    const char* name;
    std::function<void(DhcpValues&)> change;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"a valid form", [](DhcpValues&) {}, std::nullopt},
      {"primary DNS before everything",
       [](DhcpValues& v) {
         v.primaryDns[3] = "300";
         v.networkId[0] = "";
       },
       "Error in DNS One IP4."},
      {"a partly filled primary with the relay on, before the DHCP fields",
       [](DhcpValues& v) {
         v.relayEnabled = 1;
         v.primaryDns[2] = "";
         v.networkId = {};
       },
       setPrimary},
      {"an empty primary with the relay on, DHCP off",
       [](DhcpValues& v) {
         v.dhcpEnabled = 0;
         v.relayEnabled = 1;
         v.primaryDns = {};
       },
       setPrimary},
      {"an empty primary with the relay off is no error", [](DhcpValues& v) { v.primaryDns = {}; },
       std::nullopt},
      {"each empty DHCP group", [](DhcpValues& v) { v.rangeEnd[1] = ""; }, empty},
      {"the empty check before the secondary DNS",
       [](DhcpValues& v) {
         v.subnetMask[0] = "";
         v.secondaryDns[0] = "999";
       },
       empty},
      {"secondary before gateway",
       [](DhcpValues& v) {
         v.secondaryDns[1] = "999";
         v.gateway[0] = "999";
       },
       "Error in DNS Two IP field2."},
      {"a partly filled secondary is not checked",
       [](DhcpValues& v) {
         v.secondaryDns[0] = "";
         v.secondaryDns[1] = "999";
       },
       std::nullopt},
      {"a partly filled gateway is not checked",
       [](DhcpValues& v) {
         v.gateway[3] = "";
         v.gateway[0] = "999";
       },
       std::nullopt},
      {"gateway before lease",
       [](DhcpValues& v) {
         v.gateway[2] = "-1";
         v.lease = "1.2.3";
       },
       "Error in Gateway field3."},
      {"lease before network ID",
       [](DhcpValues& v) {
         v.lease = "1.2.3";
         v.networkId[0] = "256";
       },
       "Error in Lease line."},
      {"a lease that does not fit 32 bits", [](DhcpValues& v) { v.lease = "24856"; },
       "Error in Lease line."},
      {"a lease of very many digits", [](DhcpValues& v) { v.lease = std::string(400, '9'); },
       "Error in Lease line."},
      {"the longest lease that fits", [](DhcpValues& v) { v.lease = "24855"; }, std::nullopt},
      {"network ID before range start",
       [](DhcpValues& v) {
         v.networkId[1] = "1000";
         v.rangeStart[0] = "1000";
       },
       "Error in Network ID field 2."},
      {"range start before range end",
       [](DhcpValues& v) {
         v.rangeStart[3] = "1000";
         v.rangeEnd[0] = "1000";
       },
       "Error in IP Range Start field 4."},
      {"range end before mask",
       [](DhcpValues& v) {
         v.rangeEnd[2] = "1000";
         v.subnetMask[0] = "1000";
       },
       "Error in IP Range End field 3."},
      {"DHCP off: its fields are not looked at",
       [](DhcpValues& v) {
         v.dhcpEnabled = 0;
         v.networkId = {};
         v.gateway[0] = "999";
         v.lease = "x";
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.change), c.message);
  }
}

TEST(DhcpApplyCheck, PlanHoldsTheTrimmedDottedFormsAndTheLeaseInSeconds) {
  DhcpValues v = Valid();
  v.networkId[3] = " 0 ";
  v.gateway[1] = "";  // partly filled: not sent
  DhcpApplyPlan plan;
  ASSERT_EQ(CheckDhcpApply(v, plan), std::nullopt);
  EXPECT_EQ(v.networkId[3], " 0 ");  // the values stay as typed; the plan is trimmed
  DhcpApplyPlan expected;
  expected.dhcpEnabled = true;
  expected.networkId = "192.168.1.0";
  expected.subnetMask = "255.255.255.0";
  expected.rangeStart = "192.168.1.10";
  expected.rangeEnd = "192.168.1.100";
  expected.primaryDns = "10.0.0.1";
  expected.secondaryDns = "10.0.0.2";
  expected.leaseSeconds = 43200;
  EXPECT_EQ(plan, expected);

  struct Lease {
    const char* days;
    std::optional<int> seconds;
  };
  for (const Lease& l : {Lease{"1", 86400}, Lease{"1.000000", 86400}, Lease{"0.5", 43200},
                         Lease{"0.00001", 0}, Lease{"2.5", 216000}, Lease{"24856", std::nullopt}}) {
    EXPECT_EQ(LeaseSecondsFromDays(l.days), l.seconds) << l.days;
  }
}

TEST(DhcpScript, ApplyWithEveryOptionSendsTheBlockAndFillsTheBar) {
  DhcpApplyPlan plan;
  plan.dhcpEnabled = true;
  plan.networkId = "192.168.1.0";
  plan.subnetMask = "255.255.255.0";
  plan.rangeStart = "192.168.1.10";
  plan.rangeEnd = "192.168.1.100";
  plan.gateway = "192.168.1.1";
  plan.primaryDns = "10.0.0.1";
  plan.secondaryDns = "10.0.0.2";
  plan.leaseSeconds = 43200;
  const std::vector<std::string> block = {
      "(step)",
      "dhcpserver config flush\r\n",
      "dhcpserver config add allow unknown-clients;\r\n",
      "dhcpserver config add subnet 192.168.1.0 netmask 255.255.255.0\r\n",
      "dhcpserver config add {\r\n",
      "(step)",
      "dhcpserver config add range 192.168.1.10 192.168.1.100;\r\n",
      "dhcpserver config add option subnet-mask 255.255.255.0;\r\n",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "dhcpserver config add option routers 192.168.1.1;\r\n",
      "dhcpserver config add option domain-name-servers 10.0.0.1,10.0.0.2;\r\n",
      "(step)",
      "dhcpserver config add max-lease-time 43200;\r\n",
      "dhcpserver config add }\r\n",
      "dhcpserver config confirm\r\n",
      "dhcpserver reset\r\n",
      "(step)",
  };
  std::vector<std::string> expected = block;
  expected.push_back("(await dnsrelay config reset\r\n 10000)");
  EXPECT_EQ(DhcpApplyScript(plan).Trace(), expected);

  plan.relayEnabled = true;
  expected = block;
  expected.push_back("dnsrelay server 10.0.0.1\r\n");
  EXPECT_EQ(DhcpApplyScript(plan).Trace(), expected);
}

TEST(DhcpScript, OptionalLinesAreLeftOutButTheStepsStay) {
  DhcpApplyPlan plan;
  plan.dhcpEnabled = true;
  plan.networkId = "10.0.0.0";
  plan.subnetMask = "255.0.0.0";
  plan.rangeStart = "10.0.0.2";
  plan.rangeEnd = "10.0.0.3";
  plan.primaryDns = "10.0.0.53";
  const Script script = DhcpApplyScript(plan);
  EXPECT_EQ(script.Lines(), (std::vector<std::string>{
                                "dhcpserver config flush\r\n",
                                "dhcpserver config add allow unknown-clients;\r\n",
                                "dhcpserver config add subnet 10.0.0.0 netmask 255.0.0.0\r\n",
                                "dhcpserver config add {\r\n",
                                "dhcpserver config add range 10.0.0.2 10.0.0.3;\r\n",
                                "dhcpserver config add option subnet-mask 255.0.0.0;\r\n",
                                "dhcpserver config add option domain-name-servers 10.0.0.53;\r\n",
                                "dhcpserver config add }\r\n",
                                "dhcpserver config confirm\r\n",
                                "dhcpserver reset\r\n",
                                "dnsrelay config reset\r\n",
                            }));
  int steps = 0;
  for (const ScriptStep& s : script.steps()) steps += s.kind == ScriptStep::Kind::kStep ? 1 : 0;
  EXPECT_EQ(steps, 10);

  // DHCP off: only the relay, with no Wait window steps.
  DhcpApplyPlan relayOnly;
  relayOnly.relayEnabled = true;
  relayOnly.primaryDns = "10.0.0.53";
  EXPECT_EQ(DhcpApplyScript(relayOnly).Trace(),
            (std::vector<std::string>{"dnsrelay server 10.0.0.53\r\n"}));
  EXPECT_EQ(DhcpApplyScript(DhcpApplyPlan{}).Trace(),
            (std::vector<std::string>{"(await dnsrelay config reset\r\n 10000)"}));
}

TEST(DhcpScript, RemoveEmptiesTheServerAndResetsTheRelayOnlyWhenItIsOff) {
  const std::vector<std::string> head = {
      "(step)",
      "(reconnect 0)",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "(step)",
      "dhcpserver config flush\r\n",
      "dhcpserver config confirm\r\n",
      "dhcpserver reset\r\n",
  };
  std::vector<std::string> relayOff = head;
  relayOff.insert(relayOff.end(),
                  {"(await dnsrelay config reset\r\n 10000)", "(step)", "(step)", "(step)"});
  EXPECT_EQ(DhcpRemoveScript(false).Trace(), relayOff);
  std::vector<std::string> relayOn = head;
  relayOn.insert(relayOn.end(), {"(step)", "(step)", "(step)"});
  EXPECT_EQ(DhcpRemoveScript(true).Trace(), relayOn);
}

}  // namespace
}  // namespace quorvik
