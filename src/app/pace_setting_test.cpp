// The pace as the settings keep it.
#include "app/pace_setting.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace quorvik {
namespace {

TEST(PaceSettingTest, OnlyTheTwoNamesChooseAPaceAndAWriteKeepsTheName) {
  struct Case {
    std::optional<std::string> saved;
    Pace pace;
  };
  const Case cases[] = {
      {std::nullopt, Pace::kFixed}, {"fixed", Pace::kFixed},   {"prompt", Pace::kPrompt},
      {"Prompt", Pace::kFixed},     {" prompt", Pace::kFixed}, {"", Pace::kFixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved.value_or("(none)"));
    MemorySettingsStore settings;
    if (c.saved) settings.values["Pace"] = *c.saved;
    EXPECT_EQ(SavedPace(settings), c.pace);
  }
  MemorySettingsStore settings;
  EXPECT_TRUE(SavePace(settings, Pace::kPrompt));
  EXPECT_EQ(settings.values["Pace"], "prompt");
  EXPECT_TRUE(SavePace(settings, Pace::kFixed));
  EXPECT_EQ(settings.values["Pace"], "fixed");
  settings.failWrites = true;
  EXPECT_FALSE(SavePace(settings, Pace::kPrompt));
  EXPECT_EQ(settings.values["Pace"], "fixed");
  EXPECT_EQ(PaceUsage("slow"), "--pace takes prompt or fixed, not slow");
  EXPECT_EQ(PaceUsage(""), "--pace takes prompt or fixed, not an empty value");
}

}  // namespace
}  // namespace quorvik
