// The form templates bound every box whose text goes into a command line by
// what the router's line takes, so neither front end lets more be typed.
#include <gtest/gtest.h>

#include "ui/form.h"

namespace quorvik {
namespace {

TEST(FormTemplatesTest, BoxesThatGoIntoCommandLinesHoldWhatTheLineTakes) {
  const struct {
    const char* form;
    const char* id;
    int maxLength;
  } cases[] = {
      {"LinePage", "vpi", 3},        {"LinePage", "vci", 5},       {"LinePage", "userName", 63},
      {"LinePage", "password", 63},  {"MultiPvcDialog", "vpi", 3}, {"MultiPvcDialog", "vci", 5},
      {"RoutePage", "label", 31},    {"RoutePage", "cost", 5},     {"RoutePage", "timeout", 9},
      {"SnmpPage", "community", 23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Form::Load(c.form)[c.id].maxLength, c.maxLength) << c.form << " " << c.id;
  }
}

}  // namespace
}  // namespace quorvik
