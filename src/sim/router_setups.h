// Ready-made configurations of the simulated router, beyond the factory one
// (DefaultRouterState): what a router in use might hold, for the demo and
// for tests. Each is what the console's own scripts leave on a factory
// router (the tests replay those scripts and compare).
#pragma once

#include <string>
#include <vector>

#include "sim/router_state.h"

namespace quorvik::sim {

// The demo router: PPPoE over 8/35 on PPP channel 1 (user "demo@isp",
// VC MUX, DNS discovery on), NAT on ppp_device, LAN 192.168.1.1 with mask
// ff:ff:ff:0, RIP off, relay on, and two inbound rules (80/tcp to
// 192.168.1.10, 5060/udp to 192.168.1.20); a DHCP server for
// 192.168.1.100-199 (DemoDhcpLines), a static route "office" to 10.1.0.0/16
// by 192.168.1.254, and the read communities "public" (any address) and
// "monitor" (192.168.1.10 only).
RouterState DemoRouterState();
// The demo's DHCP server block, as "dhcpserver config" lists it.
std::vector<std::string> DemoDhcpLines();

// Eight WAN PVCs at once, as the Multiple PVC dialog writes them: bridged
// 0/35 (LLC, WAN address by DHCP, NAT) and 0/36 (VC MUX); routed wan1 8/35
// (LLC, 10.0.0.2, NAT), wan2 8/36 (VC MUX, DHCP) and wan3 8/37 (LLC,
// 10.0.1.2); IPoA wanIPOA1 8/38 (10.0.2.2, remote 10.0.2.1, NAT) and
// wanIPOA2 8/39 (10.0.3.2); PPPoE on channel 1 over 8/40 (user
// "multi@isp", NAT). Default route by 10.0.0.1, LAN 192.168.1.1.
RouterState MultiplePvcRouterState();

}  // namespace quorvik::sim
