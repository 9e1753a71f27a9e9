// The DHCP, Route Table, SNMP and Inbound lines for the values of the
// router's listing fixtures, kept as golden traces under
// testdata/traces/<page>_<action>.txt: the simulated router's family tests
// replay them and read the listings back, so both sides agree on the lines
// the pages really send without linking each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lan/dhcp_script.h"
#include "lan/inbound_script.h"
#include "lan/route_script.h"
#include "lan/snmp_script.h"
#include "lan/testing/dhcp_values.h"
#include "platform/testing/golden_trace.h"

namespace quorvik {
namespace {

using quorvik::testing::ExpectGoldenTrace;

// A line the page builds, which must pass the page's checks.
std::string Built(const BuiltLine& built) {
  EXPECT_EQ(built.error, "");
  return built.line;
}

TEST(LanScriptTraceTest, DhcpApplyAndRemove) {
  const DhcpValues values = testing::FullDhcpValues();
  DhcpApplyPlan plan;
  ASSERT_EQ(CheckDhcpApply(values, plan), std::nullopt);
  ExpectGoldenTrace("dhcp_apply_full", DhcpApplyScript(plan).Lines());
  ExpectGoldenTrace("dhcp_remove", DhcpRemoveScript(false).Lines());
}

TEST(LanScriptTraceTest, RouteAddDeleteAndFlush) {
  RouteValues office;
  office.label = "office";
  office.destination = {"10", "1", "0", "0"};
  office.nextHop = {"192", "168", "1", "254"};
  office.netmask = {"255", "255", "0", "0"};
  RouteValues net10;
  net10.label = "net10";
  net10.destination = {"10", "0", "0", "0"};
  net10.nextHop = {"192", "168", "1", "253"};
  net10.netmask = {"255", "0", "0", "0"};
  net10.cost = "5";
  net10.timeout = "30";
  ExpectGoldenTrace("route_add", {Built(RouteAddLine(office)), Built(RouteAddLine(net10))});
  ExpectGoldenTrace("route_delete", {RouteDeleteLine("office")});
  ExpectGoldenTrace("route_flush", {kRouteFlushLine});
}

TEST(LanScriptTraceTest, SnmpAddAndDelete) {
  SnmpValues privateAt;
  privateAt.accessRight = 0;
  privateAt.community = "private";
  privateAt.authorizedIp = 1;
  privateAt.ip = {"192", "168", "1", "5"};
  SnmpValues tiger;
  tiger.accessRight = 0;
  tiger.community = "tiger";
  ExpectGoldenTrace("snmp_add", {Built(SnmpAddLine(privateAt)), Built(SnmpAddLine(tiger))});
  ExpectGoldenTrace("snmp_delete",
                    {SnmpDeleteLine("tiger", ""), SnmpDeleteLine("private", "192.168.1.5")});
}

TEST(LanScriptTraceTest, InboundAddDeleteAndFlush) {
  ExpectGoldenTrace("inbound_add", {InboundAddLine("ppp_device", "80", 0, "192.168.1.10"),
                                    InboundAddLine("ppp_device", "5060", 1, "192.168.1.20")});
  ExpectGoldenTrace("inbound_delete", {InboundDeleteLine(0)});
  ExpectGoldenTrace("inbound_flush", {kInboundFlushLine});
}

}  // namespace
}  // namespace quorvik
