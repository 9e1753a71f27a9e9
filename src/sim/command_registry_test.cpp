#include "sim/command_registry.h"

#include <gtest/gtest.h>

#include "sim/adsl_line.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::NoActions;

TEST(CommandRegistryTest, LongestMatchingWordsWinAndTheRestKeepsItsSpacing) {
  CommandRegistry registry;
  const auto record = [](const char* name) {
    return [name](CommandContext& context, const CommandArgs& args) {
      context.output =
          std::string(name) + "|" + args.rest + "|" + std::to_string(args.words.size());
    };
  };
  registry.Add("config", record("config"));
  registry.Add("config save", record("save"));
  registry.Add("config reset ppp", record("reset ppp"));

  const struct {
    const char* line;
    const char* output;  // empty: no command matches
  } cases[] = {
      {"config save", "save||0"},
      {"  config   save  ", "save||0"},
      {"config reset ppp ", "reset ppp||0"},
      {"config reset ppp 1  x", "reset ppp|1  x|2"},
      {"config reset", "config|reset|1"},
      {"config saved", "config|saved|1"},
      {"configure", ""},
      {"Config save", ""},
      {"", ""},
  };
  RouterState state;
  AdslLine line(AdslMode::kMulti, 1, 0);
  NoActions actions;
  for (const auto& c : cases) {
    CommandContext context(state, line, actions, 0);
    const bool found = registry.Run(context, c.line);
    EXPECT_EQ(found, c.output[0] != '\0') << c.line;
    EXPECT_EQ(context.output, c.output) << c.line;
  }
}

TEST(CommandRegistryTest, SplitWordsSkipsRunsOfSpaces) {
  EXPECT_EQ(SplitWords("  a  bb c "), (std::vector<std::string>{"a", "bb", "c"}));
  EXPECT_EQ(SplitWords("   "), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvik::sim
