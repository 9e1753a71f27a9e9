#include "app/snapshot_json.h"

#include <gtest/gtest.h>

#include <random>

#include "app/snapshot_diff.h"
#include "ui/record.h"

namespace quorvik {
namespace {

Snapshot Example() {
  Snapshot s;
  s.comments = {"Quorvik snapshot of the router's set-up."};
  SnapshotSection line{kLineSection, {}};
  line.AddValue("Protocol", "RFC2516 (PPPoE)");
  line.AddValue("User Name", " demo@isp\t");
  line.AddValue("Password", kSecretMask);
  line.AddValue("Service", "");
  line.AddValue("Name", "caf\xe9");  // Latin-1: not UTF-8
  SnapshotSection routes{kRouteSection, {}};
  routes.AddRow("Label | Dest IP | Next Hop | Mask", {"office", "10.1.0.0", "192.168.1.254", ""});
  routes.AddRow("Label | Dest IP | Next Hop | Mask", {"a|b", "10.2.0.0", " x ", "ff:ff:0:0"});
  SnapshotSection snmp{kSnmpSection, {}};
  SnapshotSection about{kAboutSection, {}};
  about.AddValue("Firmware version", "4.1.7");
  s.sections = {line, routes, snmp, about};
  return s;
}

TEST(SnapshotJsonTest, WritesPagesOfFieldsAsObjectsAndListsAsRowsAndReadsThemBack) {
  const Snapshot snapshot = Example();
  const std::string text = FormatSnapshotJson(snapshot);
  EXPECT_EQ(text,
            "{\n"
            "  \"Line Configuration\": {\n"
            "    \"Protocol\": \"RFC2516 (PPPoE)\",\n"
            "    \"User Name\": \" demo@isp\\t\",\n"
            "    \"Password\": \"********\",\n"
            "    \"Service\": \"\",\n"
            "    \"Name\": {\"escaped\":\"caf\\\\xe9\"}\n"
            "  },\n"
            "  \"Route Table\": [\n"
            "    {\"Label\":\"office\",\"Dest IP\":\"10.1.0.0\",\"Next Hop\":\"192.168.1.254\","
            "\"Mask\":\"\"},\n"
            "    {\"Label\":\"a|b\",\"Dest IP\":\"10.2.0.0\",\"Next Hop\":\" x \","
            "\"Mask\":\"ff:ff:0:0\"}\n"
            "  ],\n"
            "  \"SNMP\": [],\n"
            "  \"About\": {\n"
            "    \"Firmware version\": \"4.1.7\"\n"
            "  }\n"
            "}\n");
  EXPECT_TRUE(LooksLikeJsonSnapshot(text));
  EXPECT_FALSE(LooksLikeJsonSnapshot(FormatSnapshot(snapshot)));
  std::string error;
  const std::optional<Snapshot> back = ParseSnapshotJson(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sections, snapshot.sections);
  // Read back it is the same snapshot as the text form's: nothing differs.
  EXPECT_EQ(DiffSnapshots(*back, snapshot), "");
  EXPECT_EQ(DiffSnapshotsJson(*back, snapshot), "{}");
}

TEST(SnapshotJsonTest, BadInputNamesItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\n  \"About\": {\n    \"Firmware version\": 4\n  }\n}\n",
       "line 3 [About] \"Firmware version\" is no text"},
      {"{\n  \"About\": {\n    \"Firmware version\": \"4\",\n  }\n}\n",
       "line 4 is not JSON: syntax error while parsing object key - unexpected '}'; expected "
       "string literal"},
      {"{\n  \"Routes\": []\n}\n", "line 2 (\"Routes\") is not a section of a snapshot"},
      {"{\n  \"Route Table\": {}\n}\n",
       "line 2 [Route Table] is a list: an array of rows, each {column: cell}"},
      {"{\n  \"Route Table\": [\n    {\"Label\": \"a\"},\n    {\"Label\": [1]}\n  ]\n}\n",
       "line 4 [Route Table] row 2 column \"Label\" is no text"},
      {"{\n  \"DHCP\": [],\n  \"About\": {}\n}\n",
       "line 2 [DHCP] is a page of fields: an object of label -> value"},
      {"{\n  \"About\": {},\n  \"About\": {}\n}\n", "line 3 repeats the key \"About\""},
      {"{}", "it holds no section"},
      {"[1]", "line 1 holds no JSON object of sections"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseSnapshotJson(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

// Whatever a damaged file holds, the reading answers with a snapshot or an
// error naming a line, and never throws.
TEST(SnapshotJsonTest, DamagedFilesAreErrorsNeverExceptions) {
  const std::string good = FormatSnapshotJson(Example());
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.insert(at, 1, "{}[]\",:\\/"[random() % 10]);
      }
      if (text.empty()) text = "{";
    }
    std::string error;
    std::optional<Snapshot> snapshot;
    ASSERT_NO_THROW(snapshot = ParseSnapshotJson(text, error)) << text;
    if (!snapshot) {
      EXPECT_FALSE(error.empty()) << text;
    }
  }
}

TEST(SnapshotJsonTest, ALabelWithASlashIsNamedByItsOwnLine) {
  std::string error;
  EXPECT_FALSE(
      ParseSnapshotJson("{\n \"DHCP\": {\n  \"a\": \"1\",\n  \"Port/Proto\": 2\n }\n}", error));
  EXPECT_EQ(error, "line 4 [DHCP] \"Port/Proto\" is no text");
}

TEST(SnapshotJsonTest, DiffNamesRowsAddedAndRemovedAsMultisetsAndFieldsChanged) {
  const Snapshot a = Example();
  Snapshot b = Example();
  b.sections[0].entries[0].text = EncodeValue("RFC1483 (Routed)");
  b.sections[0].entries.pop_back();
  // The first route twice, the second gone.
  b.sections[1].entries[1] = b.sections[1].entries[0];
  const Json diff = Json::parse(DiffSnapshotsJson(a, b));
  const Json expected = Json::parse(R"j({
    "Line Configuration": {"changed": {
      "Protocol": ["RFC2516 (PPPoE)", "RFC1483 (Routed)"],
      "Name": [{"escaped": "caf\\xe9"}, null]}},
    "Route Table": {
      "added": [{"Label":"office","Dest IP":"10.1.0.0","Next Hop":"192.168.1.254","Mask":""}],
      "removed": [{"Label":"a|b","Dest IP":"10.2.0.0","Next Hop":" x ","Mask":"ff:ff:0:0"}]}
  })j");
  EXPECT_EQ(diff, expected) << diff.dump(1);
}

}  // namespace
}  // namespace quorvik
