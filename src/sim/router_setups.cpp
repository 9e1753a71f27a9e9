#include "sim/router_setups.h"

namespace quorvik::sim {
namespace {

constexpr const char* kMask = "ff:ff:ff:0";

PppChannel PppoeChannel(int vpi, int vci, const char* user, const char* password) {
  PppChannel ppp;
  ppp.number = 1;
  ppp.service = "pppoe";
  ppp.vpi = vpi;
  ppp.vci = vci;
  ppp.user = user;
  ppp.password = password;
  ppp.llc = false;
  ppp.primaryDnsRelay = true;
  ppp.gatewayLocal = true;
  ppp.enabled = true;
  ppp.echoEverySeconds = 10;
  return ppp;
}

}  // namespace

RouterState DemoRouterState() {
  RouterState state = DefaultRouterState();
  state.devices = {
      {"lan", "ether", "//edd", "192.168.1.1", ""},
      {"ppp_device", "ether", "//ppp/DEVICE=1", "", "mtu 1492"},
  };
  state.subnets = {{"lan.home", "192.168.1.1", kMask}};
  state.bridgePorts.clear();
  state.pvcs.clear();
  state.ppp = {PppoeChannel(8, 35, "demo@isp", "demo")};
  state.nat.devices = {"ppp_device"};
  state.nat.inbound = {
      {"ppp_device", "80", "tcp", "192.168.1.10"},
      {"ppp_device", "5060", "udp", "192.168.1.20"},
  };
  // A route to an office network behind a second router on the LAN.
  state.routes = {{"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0", 1, 0}};
  state.rip = {"all none", "all none", true};
  state.dhcp.pending.clear();
  state.dhcp.lines = DemoDhcpLines();
  state.dnsRelay.server.clear();  // DNS servers found over PPP
  // Two read communities: any manager, and one on a fixed host. (A write
  // community would also be a login password, and the demo keeps its
  // password its own.)
  state.snmp = {{"public", false, ""}, {"monitor", false, "192.168.1.10"}};
  return state;
}

std::vector<std::string> DemoDhcpLines() {
  return {"allow unknown-clients;",
          "subnet 192.168.1.0 netmask 255.255.255.0",
          "{",
          "range 192.168.1.100 192.168.1.199;",
          "option subnet-mask 255.255.255.0;",
          "option routers 192.168.1.1;",
          "option domain-name-servers 192.168.1.1;",
          "max-lease-time 86400;",
          "}"};
}

RouterState MultiplePvcRouterState() {
  RouterState state = DefaultRouterState();
  const std::string bun = "//bun/port=atm/rfc1483=1/mode=";
  state.devices = {
      {"lan", "ether", "//edd", "192.168.1.1", ""},
      {"wandevice", "bridge", "//bridge", "dhcp", ""},
      {"wan1", "ptp", bun + "llcrouted/vpci=8.35", "10.0.0.2", ""},
      {"wan2", "ptp", bun + "vcmuxrouted/vpci=8.36", "dhcp", ""},
      {"wan3", "ptp", bun + "llcrouted/vpci=8.37", "10.0.1.2", ""},
      {"wanIPOA1", "atm", "//atm", "10.0.2.2", ""},
      {"wanIPOA2", "atm", "//atm", "10.0.3.2", ""},
      {"ppp_device", "ether", "//ppp/DEVICE=1", "", "mtu 1492"},
  };
  state.subnets = {
      {"lan.home", "192.168.1.1", kMask},   {"wan1.home", "10.0.0.2", kMask},
      {"wan3.home", "10.0.1.2", kMask},     {"wanIPOA1.home", "10.0.2.2", kMask},
      {"wanIPOA2.home", "10.0.3.2", kMask},
  };
  state.bridgePorts = {{bun + "llcbridged/vpci=0.35"}, {bun + "vcmuxbridged/vpci=0.36"}};
  state.pvcs = {
      {8, 38, "wanIPOA1", "rfc1577", "llc", "10.0.2.1"},
      {8, 39, "wanIPOA2", "rfc1577", "llc", ""},
  };
  state.ppp = {PppoeChannel(8, 40, "multi@isp", "secret")};
  state.nat.devices = {"wandevice", "wan1", "wanIPOA1", "ppp_device"};
  state.routes = {{"default", "0.0.0.0", "10.0.0.1", "0:0:0:0", 1, 0}};
  state.rip.relayAll = true;
  return state;
}

}  // namespace quorvik::sim
