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
      {"CLINE", "vpi", 3},        {"CLINE", "vci", 5},     {"CLINE", "userName", 63},
      {"CLINE", "password", 63},  {"CMULTIPVC", "vpi", 3}, {"CMULTIPVC", "vci", 5},
      {"CROUTE", "label", 31},    {"CROUTE", "cost", 5},   {"CROUTE", "timeout", 9},
      {"CSMNP", "community", 23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Form::Load(c.form)[c.id].maxLength, c.maxLength) << c.form << " " << c.id;
  }
}

}  // namespace
}  // namespace quorvik
