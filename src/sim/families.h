// The command families of the simulated router, one file each
// (family_<name>.cpp), and the registry that holds them all. A new family
// adds its function here and one line to BuiltInCommands.
#pragma once

#include "sim/command_registry.h"

namespace quorvik::sim {

// "version", "config save", "restart", "@close", "batch add|delay|execute|list|flush".
void AddSystemFamily(CommandRegistry& registry);
// "bsp mode|channel|line|multi|gdmt|glite|ansi|down|up", "bun list channels".
void AddLineFamily(CommandRegistry& registry);

CommandRegistry BuiltInCommands();

}  // namespace quorvik::sim
