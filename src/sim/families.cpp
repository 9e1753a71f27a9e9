#include "sim/families.h"

namespace quorvik::sim {

CommandRegistry BuiltInCommands() {
  CommandRegistry registry;
  AddSystemFamily(registry);
  AddLineFamily(registry);
  AddWanFamily(registry);
  AddPppFamily(registry);
  AddNatFamily(registry);
  AddRouteFamily(registry);
  AddDhcpFamily(registry);
  AddSnmpFamily(registry);
  return registry;
}

}  // namespace quorvik::sim
