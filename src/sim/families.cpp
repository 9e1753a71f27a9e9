#include "sim/families.h"

namespace quorvik::sim {

CommandRegistry BuiltInCommands() {
  CommandRegistry registry;
  AddSystemFamily(registry);
  AddLineFamily(registry);
  AddDhcpFamily(registry);
  AddSnmpFamily(registry);
  return registry;
}

}  // namespace quorvik::sim
