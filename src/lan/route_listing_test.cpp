// The "ip route" listing, from the fixture listings and from texts that
// probe where a column starts and ends and where the parse stops.
#include "lan/route_listing.h"

#include <gtest/gtest.h>

#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using testing::LanReply;

std::string RouteReply(const std::string& name) {
  return LanReply("ip_route", name);
}

TEST(RouteListing, FixtureListings) {
  EXPECT_EQ(ParseRouteRows(RouteReply("routes")),
            (std::vector<RouteRow>{{"default", "0.0.0.0", "10.0.0.138", "0:0:0:0"},
                                   {"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0"}}));
  EXPECT_FALSE(RoutingTableIsEmpty(RouteReply("routes")));
  EXPECT_TRUE(RoutingTableIsEmpty(RouteReply("empty")));
  EXPECT_TRUE(ParseRouteRows(RouteReply("empty")).empty());
  // The mask that ends its line is not shown, and no later route is.
  EXPECT_EQ(ParseRouteRows(RouteReply("mask_at_line_end")),
            (std::vector<RouteRow>{{"office", "10.1.0.0", "192.168.1.254", ""}}));
}

// Labels the Route Table page lets a person give (named like the words the
// reader looks for, a number, the longest) never end the table early.
TEST(RouteListing, EveryLabelThePageAcceptsIsRead) {
  EXPECT_EQ(
      ParseRouteRows(testing::ListingFile("ip_route", "console_labels")),
      (std::vector<RouteRow>{{"add", "10.1.0.0", "192.168.1.254", "ff:ff:0:0"},
                             {"10.2.0.0", "10.2.0.0", "192.168.1.253", "ff:ff:ff:0"},
                             {"route_add:ff", "10.3.0.0", "192.168.1.252", "ff:0:0:0"},
                             {std::string(31, 'x'), "10.4.0.0", "192.168.1.251", "ff:ff:ff:0"},
                             {"last", "10.5.0.0", "192.168.1.250", "ff:ff:ff:0"}}));
}

TEST(RouteListing, ColumnsAndWhereTheParseStops) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<RouteRow> rows;
  };
  const Case cases[] = {
      {"no add", "ip route\r\nnothing here\r\n> ", {}},
      {"add on the unterminated last line", "route add a 1.1.1.1 2.2.2.2 ff:0:0:0 1 0", {}},
      {"add at the very end", "ip route add", {}},
      {"a label without a space after it ends the parse",
       "route add lonely\r\nroute add b 2.0.0.0 3.0.0.0 ff:0:0:0 1\r\n",
       {}},
      {"no digit after the label",
       "route add x none\r\nroute add b 2.0.0.0 3.0.0.0 ff:0:0:0 1\r\n",
       {{"x", "", "", ""}}},
      {"a destination that ends the line", "route add x 10.0.0.0\r\n", {{"x", "", "", ""}}},
      {"columns start at their first digit",
       "route add x dest=10.0.0.0 via=192.168.1.9 mask=ff:0:0:0 1 0\r\n",
       {{"x", "10.0.0.0", "192.168.1.9", "ask=ff:0:0:0"}}},
      {"runs of spaces",
       "route add  y   10.2.0.0    10.0.0.1   ff:ff:0:0   1 0\r\n",
       {{"", "10.2.0.0", "10.0.0.1", "ff:ff:0:0"}}},
      {"any text around the add lines",
       "ip route\r\nheader\r\nroute add a 1.0.0.0 2.0.0.0 ff:0:0:0 1 0\r\nnoise\r\n"
       "route add b 3.0.0.0 4.0.0.0 ff:ff:ff:0 2 0\r\n> ",
       {{"a", "1.0.0.0", "2.0.0.0", "ff:0:0:0"}, {"b", "3.0.0.0", "4.0.0.0", "ff:ff:ff:0"}}},
      {"bare line feeds",
       "route add a 1.0.0.0 2.0.0.0 ff:0:0:0 \n",
       {{"a", "1.0.0.0", "2.0.0.0", "ff:0:0:0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseRouteRows(c.text), c.rows);
  }
}

TEST(RouteListing, TenThousandRoutesComeBackInOrder) {
  std::string text = "ip route\r\n";
  for (int i = 0; i < 10000; ++i) {
    text += "route add r" + std::to_string(i) + " 10." + std::to_string(i / 256) + "." +
            std::to_string(i % 256) + ".0 192.168.1.254 ff:ff:ff:0 1 0\r\n";
  }
  text += "> ";
  const std::vector<RouteRow> rows = ParseRouteRows(text);
  ASSERT_EQ(rows.size(), 10000u);
  for (int i = 0; i < 10000; i += 997) {
    EXPECT_EQ(rows[i].label, "r" + std::to_string(i));
    EXPECT_EQ(rows[i].destination,
              "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".0");
    EXPECT_EQ(rows[i].mask, "ff:ff:ff:0");
  }
  EXPECT_EQ(rows.back().label, "r9999");
}

}  // namespace
}  // namespace quorvik
