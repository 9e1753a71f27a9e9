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
        AddressBoxes{" ", "0", "0", "0"}, AddressBoxes{"1;x", "0", "0", "0"},
        AddressBoxes{"1 2", "0", "0", "0"}}) {
    EXPECT_FALSE(Ipv4::FromBoxes(bad)) << bad[0];
  }
  // The one octet rule of a box: white space at either end aside, as the
  // form's checks take it.
  EXPECT_EQ(Ipv4::FromBoxes({" 1", "0\t", "0", "0"}), Ipv4::FromQuad("1.0.0.0", '.'));
}

TEST(Ipv4, ParsesAQuadInItsSeparatorOnly) {
  EXPECT_EQ(Ipv4::FromQuad("10.0.0.2", '.'), Ipv4::FromBoxes({"10", "0", "0", "2"}));
  EXPECT_EQ(Ipv4::FromQuad("255:255:255:000", ':')->Dotted(), "255.255.255.0");
  for (const char* bad : {"10:0:0:2", "10.0.0", "10.0.0.2.", "10.0.0.256", "", " ", "dhcp"}) {
    EXPECT_FALSE(Ipv4::FromQuad(bad, '.')) << bad;
  }
}

TEST(Ipv4, ParsesTheRoutersColonHexAsItsListingsAreRead) {
  const struct {
    const char* in;
    const char* dotted;  // nullptr: not an address
  } cases[] = {
      {"c0:a8:1:1", "192.168.1.1"},
      {"C0:A8:01:01", "192.168.1.1"},
      {"ff:ff:ff:0", "255.255.255.0"},
      {"1:2:3:4:5", "1.2.3.69"},  // the rest "4:5" reads as one number
      {"1:2:3:4:ff", nullptr},    // ... which may be past ff
      {"x1:g:-2:zz", "1.0.2.0"},  // non-hex characters are skipped
      {"::::", "0.0.0.0"},
      {"a:b", "10.0.0.11"},  // too few ":": fields without a value read as 0
      {"7", "0.0.0.7"},
      {"", "0.0.0.0"},
      {"ff:ff:ff:100", nullptr},       // a field past ff
      {"ffffffff:0:0:0", nullptr},     // a 32-bit value wraps negative
      {"100000000:0:0:0", "0.0.0.0"},  // ... or to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::optional<Ipv4> mask = Ipv4::FromColonHex(c.in);
    ASSERT_EQ(mask.has_value(), c.dotted != nullptr);
    if (mask) {
      EXPECT_EQ(mask->Dotted(), c.dotted);
    }
  }
}

TEST(AddressReading, ShowsAnAddressEmptiesForAWordAndLeavesBoxesWhenNotRead) {
  const AddressBoxes before = {"9", "9", "9", "9"};
  const Ipv4 mask = *Ipv4::FromQuad("255.255.255.0", '.');
  const struct {
    AddressReading reading;
    AddressBoxes shown;
  } cases[] = {
      {AddressReading{}, before},
      {AddressReading::Of(mask), {"255", "255", "255", "0"}},
      {AddressReading::Parsed(std::nullopt), {}},
  };
  for (const auto& c : cases) {
    AddressBoxes boxes = before;
    c.reading.ShowIn(boxes);
    EXPECT_EQ(boxes, c.shown);
    EXPECT_EQ(c.reading.value().has_value(), c.reading.state == AddressReading::State::kAddress);
  }
}

}  // namespace
}  // namespace quorvik
