// quorvik-cli snapshot, diff, discard and restore against quorvik-router-sim
// over loopback: a snapshot, a change made with exec, the diff that shows
// exactly it, discard or restore, and a snapshot that is the first one
// again.
#include <sys/stat.h>

#include <algorithm>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

class SetUpFileTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(file("password"), std::string(kPassword) + "\n"); }
  ProcessResult Run(std::vector<std::string> tail, const std::string& input = {}) {
    std::vector<std::string> args{"--connect-to", simConnectTo(), "--password-file",
                                  file("password").string()};
    args.insert(args.end(), tail.begin(), tail.end());
    return Cli(args, input);
  }
};

TEST_F(SetUpFileTest, SnapshotChangeDiffDiscardSnapshot) {
  StartSim({"--setup", "demo"});
  const std::string before = file("before.txt").string();
  const std::string after = file("after.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const std::string first = ReadFile(before);
  EXPECT_NE(first.find("\n[Route Table]\nLabel | Dest IP | Next Hop | Mask = office | 10.1.0.0 | "
                       "192.168.1.254 | ff:ff:0:0\n"),
            std::string::npos)
      << first;

  r = Run({"exec", "ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Run({"snapshot", after});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  r = Cli({"diff", before, after});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out,
            "[Route Table]\n"
            "+ Label | Dest IP | Next Hop | Mask = lab | 10.2.0.0 | 192.168.1.254 | ff:ff:0:0\n");
  EXPECT_EQ(r.err, "");

  r = Run({"--transcript", transcript().string(), "discard"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_EQ(sent, (std::vector<std::string>{"********\\r\\n", "restart\\r\\n", "********\\r\\n"}));

  r = Run({"snapshot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, first);
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

// A router that refuses "restart" did not restart: discard fails (status
// 3, one box captioned "Error") and the change is still there.
TEST_F(SetUpFileTest, DiscardThatTheRouterRefusesFailsAndKeepsTheChange) {
  StartSim({"--setup", "demo", "--fault", "refuse=restart"});
  ProcessResult r =
      Run({"--pace", "prompt", "exec", "ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Run({"--pace", "prompt", "discard"});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_EQ(r.out,
            "box Error: The unsaved changes were not discarded: the router refused the line "
            "\"restart\", answering \"ERROR: refused\". Its set-up is as it was, the changes "
            "included.\n");
  EXPECT_EQ(r.err, "");
  r = Run({"--pace", "prompt", "snapshot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("lab | 10.2.0.0 | 192.168.1.254 | ff:ff:0:0"), std::string::npos) << r.out;
}

// snapshot FILE writes a regular file or a new name only: a FIFO or a
// symbolic link is refused before the login (status 2) and left as it is.
TEST_F(SetUpFileTest, SnapshotRefusesWhatIsNoRegularFile) {
  StartSim({"--setup", "demo"});
  const std::filesystem::path fifo = file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::filesystem::path link = file("link.txt");
  std::filesystem::create_symlink(file("password"), link);
  for (const std::filesystem::path& target : {fifo, link}) {
    const ProcessResult r = Run({"--transcript", transcript().string(), "snapshot", target});
    EXPECT_EQ(r.exitCode, 2) << target << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("quorvik-cli: snapshot: cannot write " + target.string() + ": ", 0), 0u)
        << r.err;
    EXPECT_EQ(SentRecords(transcript()), std::vector<std::string>{}) << target;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
  EXPECT_EQ(ReadFile(file("password")), std::string(kPassword) + "\n");
}

// The lines of a transcript's sent records that change the route table or
// save it.
std::vector<std::string> RouteChanges(const std::vector<std::string>& sent) {
  std::vector<std::string> changes;
  for (const std::string& line : sent) {
    if (line.rfind("ip route add", 0) == 0 || line.rfind("ip route delete", 0) == 0 ||
        line.rfind("config save", 0) == 0) {
      changes.push_back(line);
    }
  }
  return changes;
}

// In the prompt pace, which changes no line the router gets.
TEST_F(SetUpFileTest, SnapshotChangeDiffRestoreDiff) {
  StartSim({"--setup", "demo"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"--pace", "prompt", "snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Run({"--pace", "prompt", "exec", "ip route delete office",
           "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Run({"--pace", "prompt", "snapshot"});
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out,
            "[Route Table]\n"
            "- Label | Dest IP | Next Hop | Mask = office | 10.1.0.0 | 192.168.1.254 | ff:ff:0:0\n"
            "+ Label | Dest IP | Next Hop | Mask = lab | 10.2.0.0 | 192.168.1.253 | ff:ff:ff:0\n");

  // The file masks the PPP password: the router's is kept, and a note says so.
  const std::string kKept = "note kept the router's Password: the file holds ********\n";
  const std::string kRecords =
      "dialog Commands to Send\n"
      "command ip route delete lab\\r\\n\n"
      "click CHOICE\n"
      "dialog Commands to Send\n"
      "command ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 \\r\\n\n"
      "click CHOICE\n";
  const auto records = [&](const std::string& choice) {
    std::string text = kRecords;
    for (std::size_t at; (at = text.find("CHOICE")) != std::string::npos;) {
      text.replace(at, 6, choice);
    }
    return text;
  };
  // A dry run prints the lines that take the change back and sends none.
  r = Run(
      {"--pace", "prompt", "--transcript", transcript().string(), "restore", "--dry-run", before});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, kKept + records("Cancel") + "restored changed=no saved=no pages=\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(RouteChanges(SentRecords(transcript())), std::vector<std::string>{});

  r = Run({"--pace", "prompt", "--transcript", transcript().string(), "restore", before});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, kKept + records("Send") +
                       "dialog Commands to Send\nnote log in again\ncommand config save\\r\\n\n"
                       "click Send\nrestored changed=yes saved=yes pages=Route Table\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(RouteChanges(SentRecords(transcript())),
            (std::vector<std::string>{"ip route delete lab\\r\\n",
                                      "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 "
                                      "\\r\\n",
                                      "config save\\r\\n"}));
  r = Run({"--pace", "prompt", "snapshot"});
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;

  // Again, on the router now restored: reads only, nothing changed.
  r = Run({"--pace", "prompt", "--transcript", transcript().string(), "restore", before});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, kKept + "restored changed=no saved=no pages=\n");
  EXPECT_EQ(RouteChanges(SentRecords(transcript())), std::vector<std::string>{});
}

// The Line page applied in another encapsulation (PPPoE to RFC 1483 Routed,
// from the window's pages as quorvik-cli run drives them): the diff shows
// exactly the fields that changed, restore puts the PPPoE line back (the
// PPP password from a snapshot taken with the secrets), and the diff is
// then empty.
TEST_F(SetUpFileTest, LineApplyInAnotherEncapsulationThenRestore) {
  StartSim({"--setup", "demo"});
  const std::string before = file("before.txt").string();
  ProcessResult r = Run({"--pace", "prompt", "snapshot", "--with-secrets", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Cli({"--connect-to", simConnectTo(), "--pace", "prompt", "run", "-"},
          std::string("set Password: ") + kPassword +
              "\nclick OK\npage \"Line Configuration\"\nclick protoRouted\n"
              "set wanIp 10.9.0.2\nset wanMask 255.255.255.0\nset gateway 10.9.0.1\n"
              "click apply\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  ASSERT_NE(r.out.find("box Complete: Configuration Successful"), std::string::npos) << r.out;
  r = Run({"--pace", "prompt", "snapshot", "--with-secrets"});
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out,
            "[Line Configuration]\n"
            "- Protocol = RFC2516 (PPPoE)\n"
            "+ Protocol = RFC 1483 Routed\n"
            "- WAN IP Configuration =\n"
            "- WAN Subnet Mask =\n"
            "- Remote Gateway =\n"
            "- User Name = demo@isp\n"
            "- Password = demo\n"
            "- DNS Server Discovery = on\n"
            "- Channel = 1\n"
            "+ WAN IP Configuration = 10.9.0.2\n"
            "+ WAN Subnet Mask = 255.255.255.0\n"
            "+ Remote Gateway = 10.9.0.1\n"
            "+ User Name =\n"
            "+ Password =\n"
            "+ DNS Server Discovery = off\n"
            "+ Channel =\n"
            "[Multiple PVC]\n"
            "- Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = RFC 2516 (PPPoE) | "
            "8/35 | Enable | VC MUX |  |  |\n"
            "+ Protocol | PVC | NAT | Framing Mode | IP | Subnet | RemoteIp = RFC 1483 Routed | "
            "8/35 | Enable | VC MUX | 10.9.0.2 | 255:255:255:0 |\n"
            "[Route Table]\n"
            "+ Label | Dest IP | Next Hop | Mask = default | 0.0.0.0 | 10.9.0.1 | 0:0:0:0\n");

  r = Run({"--pace", "prompt", "restore", before});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("command batch add ppp 1 pppoe 8 35 \\r\\n\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  r = Run({"--pace", "prompt", "snapshot", "--with-secrets"});
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

TEST_F(SetUpFileTest, ARestoreWhoseReadFailsChangesNothing) {
  StartSim({"--setup", "demo", "--fault", "silent"});
  WriteFile(file("before.txt"), "[Route Table]\n");
  const ProcessResult r = Run({"restore", file("before.txt").string()});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "quorvik-cli: restore: reading \"Line Configuration\" failed: Error: ip nat; nothing "
            "had been changed\n");
}

TEST_F(SetUpFileTest, RestoreOfAFileThatIsNoSnapshotIsAUsageError) {
  StartSim({"--setup", "demo"});
  WriteFile(file("notes.txt"), "hello\n");
  const ProcessResult r = Run({"restore", file("notes.txt").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, file("notes.txt").string() +
                       ":1: the line is neither a [section], a # comment nor KEY = VALUE\n");
}

// A read that fails on the way: one line says which, and the file that
// was there is left as it was.
TEST_F(SetUpFileTest, AFailedSnapshotLeavesTheFileAsItWas) {
  const std::filesystem::path kept = file("kept.txt");
  WriteFile(kept, "kept\n");
  StartSim({"--setup", "demo", "--fault", "silent"});
  const ProcessResult r = Run({"snapshot", kept.string()});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quorvik-cli: snapshot: reading \"Line Configuration\" failed: Error: ip nat; " +
                       kept.string() + " is left as it was\n");
  EXPECT_EQ(ReadFile(kept), "kept\n");
}

}  // namespace
}  // namespace quorvik::e2e
