// quorvik-cli restore against quorvik-router-sim over loopback, where the
// router's own state matters: rows the router lists elsewhere after they
// are added, a write community changed, a page the router refuses after
// another took its change, a secret the file does not hold, and files the
// restore refuses before it reaches the router.
#include <algorithm>
#include <filesystem>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

class RestoreTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(file("password"), std::string(kPassword) + "\n"); }
  // In the prompt pace, which changes no line the router gets.
  ProcessResult Run(std::vector<std::string> tail, const std::string& input = {}) {
    std::vector<std::string> args{"--connect-to",    simConnectTo(),
                                  "--password-file", file("password").string(),
                                  "--pace",          "prompt"};
    args.insert(args.end(), tail.begin(), tail.end());
    return Cli(args, input);
  }
  void Exec(const std::vector<std::string>& lines) {
    std::vector<std::string> args{"exec"};
    args.insert(args.end(), lines.begin(), lines.end());
    const ProcessResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  // The router's snapshot now, compared with FILE by diff: its output.
  std::string DiffWith(const std::string& path, bool withSecrets = false) {
    const ProcessResult now = withSecrets ? Run({"snapshot", "--with-secrets"}) : Run({"snapshot"});
    EXPECT_EQ(now.exitCode, 0) << now.err;
    const ProcessResult r = Cli({"diff", path, "-"}, now.out);
    return r.out + r.err;
  }
};

constexpr char kRoutes[] = "Label | Dest IP | Next Hop | Mask";

// The middle one of three routes deleted: restored, it is listed last, and
// the restore still ends whole and saved; once the router has dropped what
// it did not save (discard), it holds the file.
TEST_F(RestoreTest, AMiddleRouteDeletedComesBackAndIsSaved) {
  StartSim({"--setup", "demo"});
  Exec({"ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0",
        "ip route add lab2 10.3.0.0 192.168.1.254 ff:ff:0:0"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Exec({"ip route delete lab"});

  r = Run({"restore", before});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("command ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0 1 0 \\r\\n\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nrestored changed=yes saved=yes pages=Route Table\n"), std::string::npos)
      << r.out;
  const ProcessResult listed = Run({"snapshot"});
  EXPECT_NE(listed.out.find(std::string(kRoutes) +
                            " = lab2 | 10.3.0.0 | 192.168.1.254 | "
                            "ff:ff:0:0\n" +
                            kRoutes + " = lab | "),
            std::string::npos)
      << listed.out;
  EXPECT_EQ(DiffWith(before), "");

  r = Run({"discard"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(DiffWith(before), "");
  // And again: nothing differs, nothing is sent but reads.
  r = Run({"--transcript", transcript().string(), "restore", before});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("restored changed=no saved=no pages=\n"), std::string::npos) << r.out;
  for (const std::string& line : SentRecords(transcript())) {
    EXPECT_EQ(line.rfind("ip route add", 0), std::string::npos) << line;
  }
}

// A write community changed (deleted and another added): the restore from
// a snapshot taken with the secrets deletes the new one and adds the old.
TEST_F(RestoreTest, AChangedWriteCommunityComesBackWithTheSecrets) {
  StartSim({"--setup", "demo"});
  Exec({"ip snmp access write w-old"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"snapshot", "--with-secrets", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Exec({"ip snmp access delete w-old ", "ip snmp access write w-new"});

  r = Run({"restore", before});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\nrestored changed=yes saved=yes pages=SNMP\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("w-old"), std::string::npos) << "a secret printed: " << r.out;
  EXPECT_EQ(DiffWith(before, true), "");
}

// The router refuses the SNMP page's change after the Route Table took its
// own: the line says so, and that the route is applied but not saved.
TEST_F(RestoreTest, APageRefusedAfterAnotherTookItsChange) {
  StartSim({"--setup", "demo", "--fault", "refuse=ip snmp access delete"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Exec({"ip route delete office", "ip snmp access write w-new"});

  r = Run({"--transcript", transcript().string(), "restore", before});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("\nrestored changed=yes saved=no pages=Route Table\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("quorvik-cli: restore: restoring \"SNMP\" failed: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("; the router took the changes of Route Table: they are applied but not "
                       "saved (quorvik-cli save keeps them, quorvik-cli discard drops them)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("nothing had been changed"), std::string::npos) << r.err;
  for (const std::string& line : SentRecords(transcript())) {
    EXPECT_NE(line, "config save\\r\\n");
  }
}

// The router refuses the save after it took the route: the restore says
// so and remembers it, so that the next restore there, which finds nothing
// that differs, still saves (here refused again, so still remembered).
TEST_F(RestoreTest, ARestoreThatStoppedAtTheSaveSavesWhenRunAgain) {
  StartSim({"--setup", "demo", "--fault", "refuse=config save"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Exec({"ip route delete office"});

  r = Run({"restore", before});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("restoring \"the save\" failed: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the router took the changes of Route Table: they are applied but not "
                       "saved"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("restored changed=yes saved=no pages=Route Table\n"), std::string::npos)
      << r.out;

  r = Run({"--transcript", transcript().string(), "restore", before});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "config save\\r\\n"), sent.end()) << r.out;
  for (const std::string& line : sent) EXPECT_EQ(line.rfind("ip route add", 0), std::string::npos);
  EXPECT_NE(ReadFile(config() / "Velmar" / "Quorvik.conf").find("RestoreLeftUnsaved=192.168.1.1"),
            std::string::npos);
}

// A write community the router lacks and the file masks: that row is left
// out with one line naming it, the route that was missing too is put back
// and saved, and the exit status is 3.
TEST_F(RestoreTest, AMissingSecretLeavesItsRowAndRestoresTheRest) {
  StartSim({"--setup", "demo"});
  Exec({"ip snmp access write w-old"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Exec({"ip snmp access delete w-old ", "ip route delete office"});

  r = Run({"restore", before});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_EQ(r.err,
            "quorvik-cli: restore: [SNMP] Access Right | Community | IP Address = Write | "
            "******** |: the router lacks this row and the file holds its secret as ********; "
            "take the snapshot --with-secrets to restore it\n");
  EXPECT_NE(r.out.find("note kept the router's Password: the file holds ********\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nrestored changed=yes saved=yes pages=Route Table\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(DiffWith(before),
            "[SNMP]\n- Access Right | Community | IP Address = Write | ******** |\n");
}

// Each kind of fault in a file: exit 2 with FILE:LINE: on standard error,
// before the password is read or the router reached (no transcript is even
// opened), and the router is left as it was.
TEST_F(RestoreTest, EachKindOfBadFileIsRefusedBeforeAnyConnection) {
  StartSim({"--setup", "demo"});
  ProcessResult r = Run({"snapshot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string good = r.out;
  const auto lineOf = [&good](const std::string& text) {
    const std::size_t at = good.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return 1 + std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  };
  const std::string pvcKey = "Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = ";
  const std::string pvcRow = pvcKey + "RFC 2516 (PPPoE) | 8/35 | Enable | VC MUX |  |  |\n";
  std::string nine;
  for (int i = 0; i < 9; ++i) {
    nine += pvcKey + "RFC 1483 Bridged | 8/" + std::to_string(40 + i) +
            " | Disable | LLC SNAP |  |  |\n";
  }
  struct Case {
    const char* name;
    std::string from, to;
    int lineAfter;  // the fault's line past the line `from` starts on
    const char* says;
  };
  const Case cases[] = {
      {"a misspelt list key", "Label | Dest IP | Next Hop", "Label | Dest | Next Hop", 0,
       "has no key \"Label | Dest | Next Hop | Mask\""},
      {"a key given twice", "VCI = 35\n", "VCI = 36\nVCI = 37\n", 1, "\"VCI\" is given twice"},
      {"a key no page has", "VCI = 35\n", "VCI = 35\nColour = x\n", 1, "has no key \"Colour\""},
      {"a route label of two words", "= office |", "= a b |", 0, "Error in Label"},
      {"an inbound port of two words", "80/TCP", "80 x/TCP", 0, "Error in Port value."},
      {"a host holding a line end", "192.168.1.10\n", "192.168.1.10\\r\\n\n", 0,
       "control character"},
      {"a PVC cell with another word", "8/35 | Enable", "8/36 INJ | Enable", 0, "Error in VCI"},
      {"a bridged IP with another word", pvcRow,
       pvcKey + "RFC 1483 Bridged | 8/35 | Disable | LLC SNAP | 10.0.0.2 INJ |  |\n", 0,
       "Error in the IP"},
      {"nine PVC rows", pvcRow, nine, 8, "holds 9 rows: the table takes at most 8"},
      {"a section no page has", "[DSL Monitoring]\n", "[DSL Mode]\n", 0,
       "the line ([DSL Mode]) is not a section of a snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    const long line = lineOf(c.from) + c.lineAfter;
    text.replace(at, c.from.size(), c.to);
    const std::string bad = file("bad.txt").string();
    WriteFile(bad, text);
    std::filesystem::remove(transcript());
    r = Run({"--transcript", transcript().string(), "restore", bad});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(bad + ":" + std::to_string(line) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(transcript()));
  }
  r = Run({"snapshot"});
  EXPECT_EQ(r.out, good);
}

}  // namespace
}  // namespace quorvik::e2e
