#include "app/snapshot_text.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(SnapshotText, ValuesAndCellsComeBackAsTheyWere) {
  struct Case {
    std::string raw;
    std::string text;  // as the file writes it
  };
  const Case values[] = {
      {"RFC2516 (PPPoE)", "RFC2516 (PPPoE)"},
      {"", ""},
      {" ", "\\x20"},
      {"  a b  ", "\\x20\\x20a b\\x20\\x20"},
      {"back\\slash", "back\\\\slash"},
      {"cr\rlf\n\x01\xe9", "cr\\rlf\\n\\x01\\xe9"},
      {"a = b | c", "a = b | c"},
  };
  for (const Case& c : values) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeValue(c.raw), c.text);
    EXPECT_EQ(DecodeValue(EncodeValue(c.raw)), c.raw);
  }

  struct Row {
    std::vector<std::string> cells;
    std::string text;
  };
  const Row rows[] = {
      {{"ppp_device", "80/tcp", "192.168.1.10"}, "ppp_device | 80/tcp | 192.168.1.10"},
      {{"RFC 1483 Bridged", "0/35", "", ""}, "RFC 1483 Bridged | 0/35 |  |"},
      {{"", "x"}, " | x"},
      {{"a|b", " c "}, "a\\x7cb | \\x20c\\x20"},
      {{""}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(EncodeCells(r.cells), r.text);
    EXPECT_EQ(DecodeCells(r.text), r.cells);
  }
  // A trimming editor takes the space after a last bar: the cells stay.
  EXPECT_EQ(DecodeCells("a | b | "), (std::vector<std::string>{"a", "b", ""}));
}

Snapshot Sample() {
  Snapshot s;
  s.comments = {"made by a test"};
  SnapshotSection line{"Line Configuration", {}};
  line.AddValue("Protocol", "RFC2516 (PPPoE)");
  line.AddValue("User Name", "");
  line.AddValue("Enable NAT", "on");
  SnapshotSection inbound{"Inbound", {}};
  inbound.AddRow("Interface | Port/Proto | New IP Addr", {"ppp_device", "80/tcp", "192.168.1.10"});
  inbound.AddRow("Interface | Port/Proto | New IP Addr", {"ppp_device", "5060/udp", ""});
  s.sections = {line, inbound, {"About", {}}};
  return s;
}

TEST(SnapshotText, WritesAFixedTextThatReadsBackTheSame) {
  const std::string text = FormatSnapshot(Sample());
  EXPECT_EQ(text,
            "# made by a test\n"
            "\n"
            "[Line Configuration]\n"
            "Protocol = RFC2516 (PPPoE)\n"
            "User Name =\n"
            "Enable NAT = on\n"
            "\n"
            "[Inbound]\n"
            "Interface | Port/Proto | New IP Addr = ppp_device | 80/tcp | 192.168.1.10\n"
            "Interface | Port/Proto | New IP Addr = ppp_device | 5060/udp |\n"
            "\n"
            "[About]\n");
  std::string error;
  const std::optional<Snapshot> read = ParseSnapshot(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->sections, Sample().sections);
  EXPECT_EQ(read->Find("Line Configuration")->Value("User Name"), "");
  EXPECT_EQ(read->Find("Line Configuration")->Value("VPI"), std::nullopt);
  EXPECT_EQ(read->Find("Inbound")->Rows("Interface | Port/Proto | New IP Addr"),
            (std::vector<std::vector<std::string>>{{"ppp_device", "80/tcp", "192.168.1.10"},
                                                   {"ppp_device", "5060/udp", ""}}));
}

TEST(SnapshotText, ReadsWhatPeopleWriteAndRefusesWhatIsNoSnapshot) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: it is a snapshot
  };
  const Case cases[] = {
      {"CR LF, comments, blank lines, a trimmed empty value",
       "  # note\r\n\r\n[DHCP]\r\nLease Live = 1\r\nGateway IP = \r\n", ""},
      {"a value holding \" = \"", "[About]\nFirmware version = a = b\n", ""},
      {"no section at all", "# only a comment\n\n", "it holds no [section]"},
      {"empty text", "", "it holds no [section]"},
      {"an entry before any section", "VPI = 8\n[About]\n",
       "line 1 holds an entry before the first [section]"},
      {"an unknown section", "[About]\n[Firewall]\n",
       "line 2 ([Firewall]) is not a section of a snapshot"},
      {"a section twice", "[SNMP]\n[SNMP]\n", "line 2 repeats the section [SNMP]"},
      {"a header without its bracket", "[SNMP\n", "line 1 ([SNMP) is not a section of a snapshot"},
      {"a line without \" = \"", "[SNMP]\nCommunity=public\n",
       "line 2 is neither a [section], a # comment nor KEY = VALUE"},
      {"no key", "[SNMP]\n = public\n",
       "line 2 has no key before its \" = \", or spaces around it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<Snapshot> read = ParseSnapshot(c.text, error);
    EXPECT_EQ(read.has_value(), c.error.empty());
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  const auto read = ParseSnapshot("[DHCP]\r\nGateway IP = \r\nLease Live = 1\r\n", error);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Find("DHCP")->Value("Gateway IP"), "");
  EXPECT_EQ(read->Find("DHCP")->Value("Lease Live"), "1");
}

TEST(SnapshotText, TheRouterMatchesAFileWhoseSecretsAreMasked) {
  const std::string key = "Access Right | Community | IP Address";
  const auto section = [&](std::vector<std::vector<std::string>> rows, std::string password) {
    SnapshotSection s{"SNMP", {}};
    s.AddValue("Password", password);
    for (const auto& row : rows) s.AddRow(key, row);
    return s;
  };
  const SnapshotSection router =
      section({{"Write", "s3cret", ""}, {"Read", "public", "10.0.0.1"}}, "ppp-pw");
  struct Case {
    const char* name;
    SnapshotSection file;
    bool matches;
  };
  const Case cases[] = {
      {"the same", router, true},
      {"masked secrets",
       section({{"Write", "********", ""}, {"Read", "public", "10.0.0.1"}}, "********"), true},
      {"another password", section({{"Write", "s3cret", ""}, {"Read", "public", "10.0.0.1"}}, "x"),
       false},
      {"a masked cell, another cell changed",
       section({{"Write", "********", "10.0.0.9"}, {"Read", "public", "10.0.0.1"}}, "ppp-pw"),
       false},
      {"a row fewer", section({{"Read", "public", "10.0.0.1"}}, "ppp-pw"), false},
      {"the rows the other way round (the router gives them no order)",
       section({{"Read", "public", "10.0.0.1"}, {"Write", "s3cret", ""}}, "ppp-pw"), true},
      {"the rows the other way round, a secret masked",
       section({{"Read", "public", "10.0.0.1"}, {"Write", "********", ""}}, "ppp-pw"), true},
      {"a row twice against once",
       section({{"Write", "s3cret", ""}, {"Read", "public", "10.0.0.1"}, {"Write", "s3cret", ""}},
               "ppp-pw"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MatchesRouter(c.file, router), c.matches);
  }
  // The Multiple PVC rows keep their order: they become wan1, wan2, ...
  SnapshotSection pvcs = router;
  pvcs.name = "Multiple PVC";
  SnapshotSection swapped = pvcs;
  std::swap(swapped.entries[1], swapped.entries[2]);
  EXPECT_TRUE(MatchesRouter(pvcs, pvcs));
  EXPECT_FALSE(MatchesRouter(swapped, pvcs));
}

}  // namespace
}  // namespace quorvik
