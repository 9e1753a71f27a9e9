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

// The router gives its routes, communities and inbound rules no order:
// those lists compare as multisets of rows (a row twice counts twice); the
// Multiple PVC rows keep theirs, and a row that moved says so in a comment.
// No "- " line is ever the same as a "+ " line.
TEST(SnapshotDiff, ListsCompareAsMultisetsExceptTheMultiplePvcTable) {
  struct Case {
    const char* name;
    std::string a, b, diff;
  };
  const Case cases[] = {
      {"inbound rules in another order", "[Inbound]\nI | P = a | 1\nI | P = a | 1\nI | P = b | 2\n",
       "[Inbound]\nI | P = a | 1\nI | P = b | 2\nI | P = a | 1\n", ""},
      {"the middle route now last", "[Route Table]\nL | D = a | 1\nL | D = b | 2\nL | D = c | 3\n",
       "[Route Table]\nL | D = a | 1\nL | D = c | 3\nL | D = b | 2\n", ""},
      {"a community changed and listed last", "[SNMP]\nA | C = Write | x\nA | C = Read | public\n",
       "[SNMP]\nA | C = Read | public\nA | C = Write | y\n",
       "[SNMP]\n- A | C = Write | x\n+ A | C = Write | y\n"},
      {"a row twice against once", "[Inbound]\nI | P = a | 1\nI | P = b | 2\nI | P = a | 1\n",
       "[Inbound]\nI | P = b | 2\nI | P = a | 1\n", "[Inbound]\n- I | P = a | 1\n"},
      {"fields in another order", "[DHCP]\nA = 1\nB = 2\n", "[DHCP]\nB = 2\nA = 1\n", ""},
      {"PVC rows swapped", "[Multiple PVC]\nP = a\nP = b\n", "[Multiple PVC]\nP = b\nP = a\n",
       "[Multiple PVC]\n# row 1 of A is row 2 of B: P = a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string diff = DiffSnapshots(Read(c.a), Read(c.b));
    EXPECT_EQ(diff, c.diff);
    std::size_t at = 0;
    for (std::size_t end; (end = diff.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = diff.substr(at, end - at);
      if (line.rfind("- ", 0) == 0) {
        EXPECT_EQ(diff.find("\n+ " + line.substr(2) + "\n"), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
}  // namespace quorvik
