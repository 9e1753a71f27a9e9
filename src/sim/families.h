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
// "dhcpserver config [add|flush|confirm]", "dhcpserver reset",
// "dnsrelay status|server", "dnsrelay config reset".
void AddDhcpFamily(CommandRegistry& registry);
// "snmp access list", "ip snmp access read|write|delete|flush".
void AddSnmpFamily(CommandRegistry& registry);

// True when `password` is one of the router's write communities, which it
// also accepts as the Telnet login password.
bool IsWriteCommunity(const RouterState& state, std::string_view password);

CommandRegistry BuiltInCommands();

}  // namespace quorvik::sim
