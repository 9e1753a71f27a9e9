// The SNMP page's lines, byte for byte, and Add's checks in order.
#include "lan/snmp_script.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvik {
namespace {

BuiltLine Add(const std::function<void(SnmpValues&)>& change) {
  SnmpValues v;
  v.accessRight = 0;
  v.community = "private";
  v.ip = {"192", "168", "1", "5"};
  change(v);
  return SnmpAddLine(v);
}

TEST(SnmpAddLine, LinesForTheValues) {
  struct Case {
    const char* name;
    std::function<void(SnmpValues&)> change;
    std::string line;
  };
  const Case cases[] = {
      {"write, address boxes ignored while unticked", [](SnmpValues&) {},
       "ip snmp access write private\r\n"},
      {"read", [](SnmpValues& v) { v.accessRight = 1; }, "ip snmp access read private\r\n"},
      {"no button selected is write", [](SnmpValues& v) { v.accessRight = -1; },
       "ip snmp access write private\r\n"},
      {"with an authorised address",
       [](SnmpValues& v) {
         v.authorizedIp = 1;
         v.ip[3] = " 5 ";
       },
       "ip snmp access write private 192.168.1.5\r\n"},
      {"the longest community with the longest address fits 63 characters",
       [](SnmpValues& v) {
         v.community = std::string(23, 'c');
         v.authorizedIp = 1;
         v.ip = {"255", "255", "255", "255"};
       },
       "ip snmp access write " + std::string(23, 'c') + " 255.255.255.255\r\n"},
      {"an empty community sends nothing and says nothing",
       [](SnmpValues& v) {
         v.community = "";
         v.authorizedIp = 1;
         v.ip = {};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltLine built = Add(c.change);
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(built.line, c.line);
    EXPECT_LE(built.line.size(), 63u + 2u);
  }
}

// The line holds the boxes trimmed; the page's values stay as typed.
TEST(SnmpAddLine, TheLineBuilderLeavesTheValuesAsTheyAre) {
  SnmpValues v;
  v.community = "private";
  v.authorizedIp = 1;
  v.ip = {" 192", "168 ", "\t1", "5"};
  const SnmpValues before = v;
  EXPECT_EQ(SnmpAddLine(v).line, "ip snmp access write private 192.168.1.5\r\n");
  EXPECT_EQ(v.ip, before.ip);
}

TEST(SnmpAddLine, ChecksRunInTheirOrder) {
  const std::string badCommunity =
      "Error in Community: it cannot hold spaces, \">\", control characters or characters outside "
      "printable ASCII.";
  struct Case {
    const char* name;
    std::function<void(SnmpValues&)> change;
    std::string error;
  };
  std::vector<Case> cases = {
      {"a community with a space", [](SnmpValues& v) { v.community = "pri vate"; }, badCommunity},
      {"a community with a line end",
       [](SnmpValues& v) { v.community = "x\r\nip snmp access write y"; }, badCommunity},
      {"a community with a control character", [](SnmpValues& v) { v.community = "a\x1b"; },
       badCommunity},
      {"a community outside ASCII", [](SnmpValues& v) { v.community = "caf\xc3\xa9"; },
       badCommunity},
      {"a community with the prompt's \">\"", [](SnmpValues& v) { v.community = "a>b"; },
       badCommunity},
      {"24 characters, before the address",
       [](SnmpValues& v) {
         v.community = std::string(24, 'c');
         v.authorizedIp = 1;
         v.ip = {};
       },
       "Error in Community: it can have at most 23 characters."},
      {"an address box empty",
       [](SnmpValues& v) {
         v.authorizedIp = 1;
         v.ip[2] = "";
       },
       "Please set IP address in the format xxx xxx xxx xxx."},
  };
  for (std::size_t box = 0; box < 4; ++box) {
    cases.push_back({"an address box out of range",
                     [box](SnmpValues& v) {
                       v.authorizedIp = 1;
                       v.ip[box] = "256";
                       if (box < 3) v.ip[box + 1] = "-1";
                     },
                     "Error in IP address" + std::to_string(box + 1) + "."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltLine built = Add(c.change);
    EXPECT_EQ(built.error, c.error);
    EXPECT_EQ(built.line, "");
  }
}

TEST(SnmpDeleteLine, NamesCommunityAndAddressEachCutTo31) {
  EXPECT_EQ(SnmpDeleteLine("private", "192.168.1.5"),
            "ip snmp access delete private 192.168.1.5\r\n");
  EXPECT_EQ(SnmpDeleteLine("public", ""), "ip snmp access delete public \r\n");
  EXPECT_EQ(SnmpDeleteLine(std::string(33, 'c'), std::string(32, 'a')),
            "ip snmp access delete " + std::string(31, 'c') + " " + std::string(31, 'a') + "\r\n");
}

}  // namespace
}  // namespace quorvik
