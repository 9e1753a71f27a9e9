// The Inbound dialog's lines, byte for byte.
#include "lan/inbound_script.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(InboundScript, Lines) {
  EXPECT_EQ(InboundAddLine("wan1", "21", 0, "192.168.1.2"),
            "nat inbound add wan1 21/tcp 192.168.1.2\r\n");
  EXPECT_EQ(InboundAddLine("ppp_device", "53", 1, "10.0.0.9"),
            "nat inbound add ppp_device 53/udp 10.0.0.9\r\n");
  // Row 0 of the list is the router's rule 1.
  EXPECT_EQ(InboundDeleteLine(0), "nat inbound delete 1\r\n");
  EXPECT_EQ(InboundDeleteLine(11), "nat inbound delete 12\r\n");
  EXPECT_STREQ(kInboundFlushLine, "nat inbound flush\r\n");
}

}  // namespace
}  // namespace quorvik
