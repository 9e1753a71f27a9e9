// The "snmp access list" listing, from the fixture listings and from texts
// that probe the access words, the community and the address.
#include "lan/snmp_listing.h"

#include <gtest/gtest.h>

#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using testing::LanReply;

TEST(SnmpListing, FixtureListings) {
  EXPECT_EQ(
      ParseSnmpAccessList(LanReply("snmp_access_list", "communities")),
      (std::vector<SnmpRow>{
          {"Read", "public", ""}, {"Write", "private", "192.168.1.5"}, {"Write", "tiger", ""}}));
  // A line with neither access word ends the list there.
  EXPECT_EQ(ParseSnmpAccessList(LanReply("snmp_access_list", "unknown_line")),
            (std::vector<SnmpRow>{{"Read", "public", ""}}));
}

// Communities the SNMP page lets a person add (named like the access words
// the reader looks for, the longest) never end the list early.
TEST(SnmpListing, EveryCommunityThePageAcceptsIsRead) {
  EXPECT_EQ(ParseSnmpAccessList(testing::ListingFile("snmp_access_list", "console_communities")),
            (std::vector<SnmpRow>{{"Read", "public", ""},
                                  {"Read", "access", ""},
                                  {"Read", "write", ""},
                                  {"Write", "read", "192.168.1.5"},
                                  {"Write", "access_read", ""},
                                  {"Read", std::string(23, 'c'), ""},
                                  {"Read", "last", ""}}));
}

TEST(SnmpListing, EntriesAndWhereTheListEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<SnmpRow> rows;
  };
  const Case cases[] = {
      {"text before the echo is skipped",
       "access write old\r\nsnmp access list\r\naccess read public\r\n> ",
       {{"Read", "public", ""}}},
      {"without the echo the whole text is read",
       "access read public\r\n",
       {{"Read", "public", ""}}},
      {"spaces in and after the address go, before the community too",
       "snmp access list\r\naccess write    private 10.0. 0.1 \r\naccess read a  \r\n> ",
       {{"Write", "private", "10.0.0.1"}, {"Read", "a", ""}}},
      {"an access word alone gives an empty community",
       "snmp access list\r\naccess read\r\n> ",
       {{"Read", "", ""}}},
      {"access write wins over access read on one line",
       "snmp access list\r\naccess read x access write y\r\n> ",
       {{"Write", "y", ""}}},
      {"the entry starts at its access word",
       "snmp access list\r\n  3: access write z\r\n> ",
       {{"Write", "z", ""}}},
      {"an entry on the unterminated last line is not read",
       "snmp access list\r\naccess read a\r\naccess read b",
       {{"Read", "a", ""}}},
      {"a line whose access word is another ends the list",
       "snmp access list\r\naccess read a\r\naccess denied b\r\naccess read c\r\n> ",
       {{"Read", "a", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseSnmpAccessList(c.text), c.rows);
  }
}

TEST(SnmpListing, TenThousandEntriesComeBackInOrder) {
  std::string text = "snmp access list\r\n";
  for (int i = 0; i < 10000; ++i) {
    text += (i % 2 ? "access write c" : "access read c") + std::to_string(i) + " 10.0." +
            std::to_string(i / 256) + "." + std::to_string(i % 256) + "\r\n";
  }
  text += "> ";
  const std::vector<SnmpRow> rows = ParseSnmpAccessList(text);
  ASSERT_EQ(rows.size(), 10000u);
  for (int i = 0; i < 10000; i += 1009) {
    EXPECT_EQ(rows[i].access, i % 2 ? "Write" : "Read");
    EXPECT_EQ(rows[i].community, "c" + std::to_string(i));
    EXPECT_EQ(rows[i].address, "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
  }
}

}  // namespace
}  // namespace quorvik
