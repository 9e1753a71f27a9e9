// Test helpers for the command families: the fixture listings the console's
// parser tests read too (testdata/listings), and the round trip of the
// saved configuration (state -> saved lines -> replayed on the factory
// configuration).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/listing_file.h"
#include "sim/adsl_line.h"
#include "sim/command_registry.h"
#include "sim/families.h"
#include "sim/router_state.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim::testing {

// The whole reply (echo, listing, prompt) the LAN pages' hand-written case
// `name` holds for `command`: testdata/listings/<command>/lan_<name>.txt.
inline std::string ListingFixture(std::string_view command, std::string_view name) {
  return quorvik::testing::ListingFile(command, "lan_" + std::string(name));
}

inline std::vector<std::string> SavedLines(const RouterState& state) {
  return BuiltInCommands().SaveLines(state);
}

// The factory configuration with the lines run on it, as a router booting
// from its state file runs them. Every line must be a known command.
inline RouterState Replayed(const std::vector<std::string>& lines) {
  const CommandRegistry registry = BuiltInCommands();
  RouterState state = DefaultRouterState();
  AdslLine line(state.adsl.mode, 1, 0);
  NoActions actions;  // nothing a saved line asks of the router happens
  for (const std::string& saved : lines) {
    CommandContext context(state, line, actions, 0, true);
    EXPECT_TRUE(registry.Run(context, saved)) << saved;
    EXPECT_EQ(context.output.find("ERROR"), std::string::npos) << saved << ": " << context.output;
  }
  return state;
}

}  // namespace quorvik::sim::testing
