#include "app/snapshot_diff.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

// A snapshot from its text (the tests' texts are snapshots).
Snapshot Read(const std::string& text) {
  std::string error;
  std::optional<Snapshot> snapshot = ParseSnapshot(text, error);
  EXPECT_TRUE(snapshot) << error;
  return snapshot.value_or(Snapshot{});
}

TEST(SnapshotDiff, ShowsWhatChangedSectionBySection) {
  const std::string base =
      "[Line Configuration]\n"
      "Protocol = RFC2516 (PPPoE)\n"
      "VPI = 8\n"
      "VCI = 35\n"
      "Enable NAT = on\n"
      "[Route Table]\n"
      "Label | Dest IP = office | 10.1.0.0\n"
      "[About]\n"
      "Firmware version = 4.1.7\n";
  struct Case {
    const char* name;
    std::string b;
    std::string diff;
  };
  const Case cases[] = {
      {"equal, comments and blank lines aside", "# another comment\n\n" + base, ""},
      {"one field changed",
       "[Line Configuration]\nProtocol = RFC2516 (PPPoE)\nVPI = 0\nVCI = 35\nEnable NAT = on\n"
       "[Route Table]\nLabel | Dest IP = office | 10.1.0.0\n[About]\nFirmware version = 4.1.7\n",
       "[Line Configuration]\n- VPI = 8\n+ VPI = 0\n"},
      {"two fields changed side by side, a row added",
       "[Line Configuration]\nProtocol = RFC 1483 Routed\nVPI = 0\nVCI = 35\nEnable NAT = on\n"
       "[Route Table]\nLabel | Dest IP = office | 10.1.0.0\nLabel | Dest IP = lab | 10.2.0.0\n"
       "[About]\nFirmware version = 4.1.7\n",
       "[Line Configuration]\n- Protocol = RFC2516 (PPPoE)\n- VPI = 8\n"
       "+ Protocol = RFC 1483 Routed\n+ VPI = 0\n"
       "[Route Table]\n+ Label | Dest IP = lab | 10.2.0.0\n"},
      {"a field changed at each end",
       "[Line Configuration]\nProtocol = RFC 1577 (IPoA)\nVPI = 8\nVCI = 35\nEnable NAT = off\n"
       "[Route Table]\nLabel | Dest IP = office | 10.1.0.0\n[About]\nFirmware version = 4.1.7\n",
       "[Line Configuration]\n- Protocol = RFC2516 (PPPoE)\n+ Protocol = RFC 1577 (IPoA)\n"
       "- Enable NAT = on\n+ Enable NAT = off\n"},
      {"a row gone, a section gone, a section new",
       "[Line Configuration]\nProtocol = RFC2516 (PPPoE)\nVPI = 8\nVCI = 35\nEnable NAT = on\n"
       "[Route Table]\n[SNMP]\n",
       "[Route Table]\n- Label | Dest IP = office | 10.1.0.0\n"
       "[About]\n# only in A\n- Firmware version = 4.1.7\n"
       "[SNMP]\n# only in B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DiffSnapshots(Read(base), Read(c.b)), c.diff);
  }
  EXPECT_EQ(DiffSnapshots(Read(cases[1].b), Read(base)),
            "[Line Configuration]\n- VPI = 0\n+ VPI = 8\n");
}

TEST(SnapshotDiff, ListsWithRepeatedRowsPartWhereTheyDiffer) {
  const Snapshot a = Read("[Inbound]\nI | P = a | 1\nI | P = a | 1\nI | P = b | 2\n");
  const Snapshot b = Read("[Inbound]\nI | P = a | 1\nI | P = b | 2\nI | P = a | 1\n");
  EXPECT_EQ(DiffSnapshots(a, b), "[Inbound]\n- I | P = a | 1\n+ I | P = a | 1\n");
}

}  // namespace
}  // namespace quorvik
