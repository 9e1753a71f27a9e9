// The Route Table page's lines, byte for byte, and Add's checks in order.
#include "lan/route_script.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvik {
namespace {

RouteValues Office() {
  RouteValues v;
  v.label = "office";
  v.destination = {"10", "1", "0", "0"};
  v.nextHop = {"192", "168", "1", "254"};
  v.netmask = {"255", "255", "0", "0"};
  return v;
}

BuiltLine Add(const std::function<void(RouteValues&)>& change) {
  RouteValues v = Office();
  change(v);
  return RouteAddLine(v);
}

TEST(RouteAddLine, LinesForTheValues) {
  struct Case {
    const char* name;
    std::function<void(RouteValues&)> change;
    std::string line;
  };
  const Case cases[] = {
      {"defaults", [](RouteValues&) {},
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 \r\n"},
      {"empty cost and time-out", [](RouteValues& v) { v.cost = v.timeout = ""; },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n"},
      {"cost 5 and time-out 30",
       [](RouteValues& v) {
         v.cost = "5";
         v.timeout = "30";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 5 30 \r\n"},
      {"all mask boxes empty",
       [](RouteValues& v) {
         v.netmask = {};
         v.timeout = "";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:ff:0 1 0\r\n"},
      {"one mask box empty (the others are not checked)",
       [](RouteValues& v) {
         v.netmask = {"999", "", "1", "2"};
         v.timeout = "";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:ff:0 1 0\r\n"},
      {"a mask box of 0 and one of 16",
       [](RouteValues& v) {
         v.netmask = {"255", "16", "0", "0"};
         v.timeout = "";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:10:0:0 1 0\r\n"},
      {"boxes trimmed",
       [](RouteValues& v) {
         v.destination[0] = " 10 ";
         v.timeout = "";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n"},
      {"boxes typed with leading zeros go out as their numbers",
       [](RouteValues& v) {
         v.destination = {"10", "02", "0", "01"};
         v.nextHop = {"192", "168", "001", "254"};
         v.timeout = "";
       },
       "ip route add office 10.2.0.1 192.168.1.254 ff:ff:0:0 1 0\r\n"},
      {"a label of 31 characters",
       [](RouteValues& v) {
         v.label = std::string(31, 'L');
         v.timeout = "";
       },
       "ip route add " + std::string(31, 'L') + " 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n"},
      {"the largest cost and time-out",
       [](RouteValues& v) {
         v.cost = "65535";
         v.timeout = "999999999";
       },
       "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 65535 999999999 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltLine built = Add(c.change);
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(built.line, c.line);
  }
}

TEST(RouteAddLine, TheValuesStayAsTypedAndOnlyTheLineHoldsHexadecimal) {
  RouteValues v = Office();
  v.destination[0] = " 10 ";
  v.netmask = {"255", " 255", "0", "0"};
  const RouteValues before = v;
  // Built twice from the same values: the second line is the first one.
  const BuiltLine first = RouteAddLine(v);
  const BuiltLine second = RouteAddLine(v);
  EXPECT_EQ(first.error, "");
  EXPECT_NE(first.line.find(" ff:ff:0:0 "), std::string::npos) << first.line;
  EXPECT_EQ(second.line, first.line);
  EXPECT_EQ(v.netmask, before.netmask);
  EXPECT_EQ(v.destination, before.destination);
}

TEST(RouteAddLine, ChecksRunInTheirOrder) {
  const std::string missing =
      "Please make sure you have entered the Label,Destination Ip ,NextHop before you click Add";
  const std::string badLabel =
      "Error in Label: it cannot hold spaces, \">\", control characters or characters outside "
      "printable "
      "ASCII.";
  struct Case {
    const char* name;
    std::function<void(RouteValues&)> change;
    std::string error;
  };
  std::vector<Case> cases = {
      {"no label", [](RouteValues& v) { v.label = ""; }, missing},
      {"a destination box empty", [](RouteValues& v) { v.destination[2] = ""; }, missing},
      {"a next-hop box empty, before a bad label",
       [](RouteValues& v) {
         v.nextHop[3] = "";
         v.label = "a b";
       },
       missing},
      {"a label with a space", [](RouteValues& v) { v.label = "home office"; }, badLabel},
      {"a label with a carriage return", [](RouteValues& v) { v.label = "office\r"; }, badLabel},
      {"a label with a line feed", [](RouteValues& v) { v.label = "a\nip route flush"; }, badLabel},
      {"a label with a tab", [](RouteValues& v) { v.label = "a\tb"; }, badLabel},
      {"a label with a NUL", [](RouteValues& v) { v.label = std::string("a\0b", 3); }, badLabel},
      {"a label with DEL", [](RouteValues& v) { v.label = "a\x7f"; }, badLabel},
      {"a label outside ASCII", [](RouteValues& v) { v.label = "b\xc3\xbcro"; }, badLabel},
      {"a label with the prompt's \">\"", [](RouteValues& v) { v.label = "a>b"; }, badLabel},
      {"a label of 32 characters, before the boxes",
       [](RouteValues& v) {
         v.label = std::string(32, 'L');
         v.destination[0] = "999";
       },
       "Error in Label: it can have at most 31 characters."},
      {"destination before next hop",
       [](RouteValues& v) {
         v.destination[3] = "256";
         v.nextHop[0] = "256";
       },
       "Error in Destination IP4 address"},
      {"next hop before mask",
       [](RouteValues& v) {
         v.nextHop[1] = "-1";
         v.netmask[0] = "256";
       },
       "Error in GateWay field 2"},
      {"mask before cost",
       [](RouteValues& v) {
         v.netmask[2] = "256";
         v.cost = "x";
       },
       "Error in NetMask field3"},
      {"cost before time-out",
       [](RouteValues& v) {
         v.cost = "1.5";
         v.timeout = "x";
       },
       "Error in Cost entry."},
      {"time-out", [](RouteValues& v) { v.timeout = "-3"; }, "Error in Timeout entry"},
      {"a cost past the router's", [](RouteValues& v) { v.cost = "65536"; },
       "Error in Cost entry: it can be 0 to 65535."},
      {"a cost of 100,000 digits", [](RouteValues& v) { v.cost = std::string(100000, '1'); },
       "Error in Cost entry: it can be 0 to 65535."},
      {"a time-out of ten digits", [](RouteValues& v) { v.timeout = "1000000000"; },
       "Error in Timeout entry: it can have at most 9 digits."},
  };
  for (std::size_t box = 0; box < 4; ++box) {
    const std::string n = std::to_string(box + 1);
    cases.push_back({"destination box", [box](RouteValues& v) { v.destination[box] = "1000"; },
                     "Error in Destination IP" + n + " address"});
    cases.push_back({"next-hop box", [box](RouteValues& v) { v.nextHop[box] = "1000"; },
                     "Error in GateWay field " + n});
    cases.push_back({"mask box", [box](RouteValues& v) { v.netmask[box] = "1000"; },
                     "Error in NetMask field" + n});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltLine built = Add(c.change);
    EXPECT_EQ(built.error, c.error);
    EXPECT_EQ(built.line, "");
  }
}

TEST(RouteLines, DeleteNamesTheLabelCutTo31AndFlushIsFixed) {
  EXPECT_EQ(RouteDeleteLine("office"), "ip route delete office\r\n");
  EXPECT_EQ(RouteDeleteLine(std::string(40, 'x')),
            "ip route delete " + std::string(31, 'x') + "\r\n");
  EXPECT_STREQ(kRouteFlushLine, "ip route flush\r\n");
}

}  // namespace
}  // namespace quorvik
