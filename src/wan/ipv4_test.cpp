// Ipv4 from boxes and back out in each of the forms it leaves in.
#include "wan/ipv4.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(Ipv4, ParsesBoxesAndFormatsEachForm) {
  const std::optional<Ipv4> mask = Ipv4::FromBoxes({"255", "255", "007", "0"});
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->Dotted(), "255.255.7.0");
  EXPECT_EQ(mask->ColonDecimal(), "255:255:7:0");
  EXPECT_EQ(mask->ColonHex(), "ff:ff:7:0");
  EXPECT_EQ(mask->Boxes(), (AddressBoxes{"255", "255", "7", "0"}));
  for (const AddressBoxes& bad :
       {AddressBoxes{"256", "0", "0", "0"}, AddressBoxes{"", "0", "0", "0"},
        AddressBoxes{" 1", "0", "0", "0"}, AddressBoxes{"1;x", "0", "0", "0"}}) {
    EXPECT_FALSE(Ipv4::FromBoxes(bad)) << bad[0];
  }
}

TEST(Ipv4, ParsesAQuadInItsSeparatorOnly) {
  EXPECT_EQ(Ipv4::FromQuad("10.0.0.2", '.'), Ipv4::FromBoxes({"10", "0", "0", "2"}));
  EXPECT_EQ(Ipv4::FromQuad("255:255:255:000", ':')->Dotted(), "255.255.255.0");
  for (const char* bad : {"10:0:0:2", "10.0.0", "10.0.0.2.", "10.0.0.256", "", " ", "dhcp"}) {
    EXPECT_FALSE(Ipv4::FromQuad(bad, '.')) << bad;
  }
}

}  // namespace
}  // namespace quorvik
