#include "sim/families.h"

namespace quorvik::sim {

CommandRegistry BuiltInCommands() {
  CommandRegistry registry;
  AddSystemFamily(registry);
  AddLineFamily(registry);
  return registry;
}

}  // namespace quorvik::sim
