#include "sim/listing_printer.h"

#include <gtest/gtest.h>

#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

constexpr LineLayout kLayout{"Port {number}: {spec} mtu {mtu}"};
static_assert(kLayout.WordOf("number") == 2 && kLayout.WordOf("spec") == 3 &&
              kLayout.WordOf("mtu") == 5 && kLayout.WordOf("none") == 0);
static_assert(kLayout.WordAt(1) == "Port" && kLayout.WordAt(4) == "mtu" &&
              kLayout.WordAt(5) == "{mtu}" && kLayout.WordAt(6).empty());

TEST(LineLayoutTest, EveryValueStaysAtItsWordWhateverItHolds) {
  const struct {
    const char* spec;
    const char* shown;
  } cases[] = {
      {"edd", "edd"},
      {"", "-"},  // an empty value would let the later words move up
      {"two words", "two_words"},
      {"tab\there", "tab_here"},
      {" lead", "_lead"},
  };
  for (const auto& c : cases) {
    const std::string line = kLayout.Fill({"2", c.spec, "1500"}) + "\n";
    EXPECT_EQ(testing::WordOf(line, "Port", 3), c.shown) << c.spec;
    EXPECT_EQ(testing::WordOf(line, "Port", 5), "1500") << c.spec;
  }
  EXPECT_EQ(kLayout.Fill({"10", "x", "1"}), "Port 10: x mtu 1");
}

TEST(LineLayoutTest, FillWithTheWrongNumberOfValuesIsABug) {
  EXPECT_DEATH(kLayout.Fill({"1", "x"}), "");
  EXPECT_DEATH(kLayout.Fill({"1", "x", "1", "extra"}), "");
  EXPECT_EQ(LineLayout("Routing table is empty").Fill(), "Routing table is empty");
}

}  // namespace
}  // namespace quorvik::sim
