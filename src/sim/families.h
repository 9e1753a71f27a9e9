// The command families of the simulated router, one file each
// (family_<name>.cpp), and the registry that holds them all. A new family
// adds its function here and one line to BuiltInCommands.
#pragma once

#include <string_view>

#include "sim/command_registry.h"

namespace quorvik::sim {

// "version", "config save", "restart", "@close", "batch add|delay|execute|list|flush".
void AddSystemFamily(CommandRegistry& registry);
// "bsp mode|channel|line|multi|gdmt|glite|ansi|down|up", "bun list channels".
void AddLineFamily(CommandRegistry& registry);
// "ip device", "ip subnet", "bridge device", "ip ipatm pvc" (each listed, add, flush),
// "ip rip accept|send", "ip relay", "ip ping".
void AddWanFamily(CommandRegistry& registry);
// "ppp N ...", "ppp interface N localip", "ppp config", "fm cat initppp", "config reset ppp",
// "pptp list|bind", "pptp N create listen|delete".
void AddPppFamily(CommandRegistry& registry);
// "ip nat" (listed, add, delete, flush), "nat inbound list|add|delete|flush".
void AddNatFamily(CommandRegistry& registry);
// "ip route" (listed, add, delete, flush).
void AddRouteFamily(CommandRegistry& registry);
// "dhcpserver config [add|flush|confirm]", "dhcpserver reset",
// "dnsrelay status|server", "dnsrelay config reset".
void AddDhcpFamily(CommandRegistry& registry);
// "snmp access list", "ip snmp access read|write|delete|flush".
void AddSnmpFamily(CommandRegistry& registry);

// True when `password` is one of the router's write communities, which it
// also accepts as the Telnet login password.
bool IsWriteCommunity(const RouterState& state, std::string_view password);

// The families in the order their savers write: a family's saved lines may
// name what an earlier one made (NAT names devices).
CommandRegistry BuiltInCommands();

}  // namespace quorvik::sim
