// quorvik-cli's snapshot, diff and discard against the in-process simulated
// router holding the demo set-up.
#include "frontends/text/setup_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/quiet_desktop.h"
#include "channel/command_channel.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"
#include "platform/testing/temp_dir.h"
#include "sim/router_setups.h"
#include "sim/testing/sim_rig.h"

namespace quorvik {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

unsigned Mode(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
}

bool Sent(const sim::SimRouter& router, const std::string& line) {
  const std::vector<std::string> lines = router.ReceivedLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The demo set-up, saved, with a PPP password that is no other word of it.
sim::RouterState SavedState() {
  sim::RouterState state = sim::DemoRouterState();
  state.ppp[0].password = "ppp-s3cret";
  return state;
}

class SetUpCommandsTest : public ::testing::Test {
 protected:
  // quorvik-cli snapshot as main runs it: a fresh channel reporting to a log.
  int Snapshot(const SnapshotRequest& request) {
    out.str("");
    err.str("");
    MessageLog log;
    CommandChannel channel(network, clock, log);
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword(password);
    return RunSnapshot(channel, clock, log, request, out, err);
  }

  VirtualClock clock;
  sim::SimRouter router{testing::RouterOptions(), clock, SavedState()};
  sim::SimNetwork simNetwork{router, clock};
  testing::FaultyNetwork network{simNetwork};
  testing::TempDir dir;
  std::string password = "admin";
  std::ostringstream out, err;
};

TEST_F(SetUpCommandsTest, SnapshotWritesTheFileWholeAndItsSecretsOnlyForTheOwner) {
  const auto file = dir.path() / "router.txt";
  const mode_t mask = ::umask(022);
  ASSERT_EQ(Snapshot({Secrets::kMasked, file.string()}), kExitOk) << err.str();
  EXPECT_EQ(Mode(file), 0644u);
  const std::string masked = ReadFile(file);
  EXPECT_EQ(masked.find("ppp-s3cret"), std::string::npos);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");

  ASSERT_EQ(Snapshot({Secrets::kIncluded, file.string()}), kExitOk) << err.str();
  ::umask(mask);
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_NE(ReadFile(file).find("Password = ppp-s3cret\n"), std::string::npos);

  // Standard output gets the same text as the file.
  ASSERT_EQ(Snapshot({Secrets::kMasked, "-"}), kExitOk);
  EXPECT_EQ(out.str(), masked);
  ASSERT_EQ(Snapshot({Secrets::kMasked, ""}), kExitOk);
  EXPECT_EQ(out.str(), masked);
}

TEST_F(SetUpCommandsTest, ASnapshotThatFailsLeavesTheFileAsItWas) {
  const auto file = dir.Write("router.txt", "kept\n");
  struct Case {
    const char* name;
    int failConnection;
    std::string password;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a read fails", 3, "admin", kExitExchangeFailed,
       "quorvik-cli: snapshot: reading \"DHCP\" failed: Error: Unable to create a winsock "
       "connection; " +
           file.string() + " is left as it was\n"},
      {"the login fails", 0, "wrong", kExitLoginFailed,
       "quorvik-cli: snapshot: the login failed: Error: Unable to receive message from modem "
       "for login via Telnet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    password = c.password;
    network.failCreate = {network.created + c.failConnection};
    EXPECT_EQ(Snapshot({Secrets::kMasked, file.string()}), c.status);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(ReadFile(file), "kept\n");
    // Nothing on standard output either.
    network.failCreate = {network.created + c.failConnection};
    EXPECT_EQ(Snapshot({Secrets::kMasked, "-"}), c.status);
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // A FILE that cannot be written is found before the router is touched.
  router.ClearReceived();
  EXPECT_EQ(Snapshot({Secrets::kMasked, (dir.path() / "no" / "x.txt").string()}), kExitUsage);
  EXPECT_EQ(Snapshot({Secrets::kMasked, dir.path().string()}), kExitUsage);
  EXPECT_NE(err.str().find("a directory"), std::string::npos) << err.str();
  EXPECT_EQ(router.Received(), "");
}

// Only a regular file or a new name is written: a FIFO, a device node or a
// symbolic link is left as it is, and a directory no file can be made in
// is said as such, all before the login (status 2).
TEST_F(SetUpCommandsTest, ASnapshotReplacesNothingButARegularFile) {
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto kept = dir.Write("kept.txt", "kept\n");
  const auto link = dir.path() / "link.txt";
  std::filesystem::create_symlink(kept, link);
  const struct {
    std::filesystem::path file;
    std::string err;
  } cases[] = {
      {fifo, "cannot write " + fifo.string() + ": it is not a regular file"},
      {link, "cannot write " + link.string() + ": it is a symbolic link"},
      {"/proc/quorvik-snapshot.txt",
       "cannot write /proc/quorvik-snapshot.txt: its directory /proc cannot be written ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    router.ClearReceived();
    EXPECT_EQ(Snapshot({Secrets::kMasked, c.file.string()}), kExitUsage);
    EXPECT_EQ(err.str().rfind("quorvik-cli: snapshot: " + c.err, 0), 0u) << err.str();
    EXPECT_EQ(router.Received(), "");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
  EXPECT_EQ(ReadFile(kept), "kept\n");
}

TEST_F(SetUpCommandsTest, DiffOfEqualChangedAndMissingFiles) {
  const std::string a = "[About]\nFirmware version = 4.1.7\n";
  const auto fileA = dir.Write("a.txt", a);
  const auto same = dir.Write("same.txt", "# written by hand\n\n" + a);
  const auto changed = dir.Write("b.txt", "[About]\nFirmware version = 4.2.0\n");
  const auto notSnapshot = dir.Write("notes.txt", "router notes\n");
  const std::string missing = (dir.path() / "missing.txt").string();
  // Raw bytes a file should not hold: they are shown escaped, as records
  // show them, so that none reaches the terminal.
  const auto raw =
      dir.Write("raw.txt", std::string("[About]\nFirmware version = 4.1\x1b[2J\0\x9b\\x20\n", 41));
  struct Case {
    const char* name;
    std::string a, b;
    std::string input;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {"equal", fileA, same, "", 0, "", ""},
      {"changed", fileA, changed, "", 1,
       "[About]\n- Firmware version = 4.1.7\n+ Firmware version = 4.2.0\n", ""},
      {"B from standard input", fileA, "-", a, 0, "", ""},
      {"bytes that are no text", fileA, raw, "", 1,
       "[About]\n- Firmware version = 4.1.7\n+ Firmware version = 4.1\\x1b[2J\\x00\\x9b\\x20\n",
       ""},
      {"A missing", missing, fileA, "", 2, "", "quorvik-cli: diff: cannot read " + missing + "\n"},
      {"B is not a snapshot", fileA, notSnapshot, "", 2, "",
       "quorvik-cli: diff: " + notSnapshot.string() +
           " is not a snapshot: line 1 is neither a [section], a # comment nor KEY = VALUE\n"},
      {"B is a directory", fileA, dir.path(), "", 2, "",
       "quorvik-cli: diff: cannot read " + dir.path().string() + " (it is not a regular file)\n"},
      {"both from standard input", "-", "-", a, 2, "",
       "quorvik-cli: diff: only one of the two snapshots can come from standard input\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.input);
    out.str("");
    err.str("");
    EXPECT_EQ(RunDiff(c.a, c.b, in, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

// A snapshot holding a NUL byte, as it stands (a comment too) or escaped
// in a value, is refused while the file is read, before the login (status
// 2), not by a page after it.
TEST_F(SetUpCommandsTest, ARestoreFileHoldingANulByteIsRefusedAsItIsRead) {
  const auto raw =
      dir.Write("raw.txt", std::string("[About]\nFirmware version = 4.1.7\n# a\0b\n[SNMP]\n", 46));
  const auto escaped = dir.Write("escaped.txt", "[About]\nFirmware version = 4.1.7\\x00\n");
  const struct {
    std::filesystem::path file;
    std::string err;
  } cases[] = {
      {raw, raw.string() + ":3: the line holds a NUL byte\n"},
      {escaped, escaped.string() + ":2: the line holds a NUL byte\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    err.str("");
    EXPECT_FALSE(LoadRestoreFile(c.file.string(), err).has_value());
    EXPECT_EQ(err.str(), c.err);
  }
}

// A snapshot, a change, discard: the router restarts with what it saved,
// and a snapshot afterwards is the first one again, byte for byte.
TEST_F(SetUpCommandsTest, DiscardBringsTheSavedSetUpBackAndNeverSaves) {
  ASSERT_EQ(Snapshot({Secrets::kMasked, "-"}), kExitOk);
  const std::string before = out.str();
  router.running().routes.clear();
  ASSERT_EQ(Snapshot({Secrets::kMasked, "-"}), kExitOk);
  ASSERT_NE(out.str(), before);

  router.ClearReceived();
  std::ostringstream shown;
  RecordWriter writer(shown, RecordFormat::kText);
  ExecReporter reporter(writer);
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("192.168.1.1");
  channel.SetRouterPassword("admin");
  EXPECT_EQ(RunDiscard(channel, clock, reporter), kExitOk);
  EXPECT_EQ(shown.str(), "");
  EXPECT_EQ(router.Received(), "admin\r\nrestart\r\nadmin\r\n");
  EXPECT_FALSE(channel.IsOpen());
  ASSERT_EQ(Snapshot({Secrets::kMasked, "-"}), kExitOk);
  EXPECT_EQ(out.str(), before);

  // The login after the restart fails: the box says so, the status is 3.
  network.failCreate = {network.created + 2};
  EXPECT_EQ(RunDiscard(channel, clock, reporter), kExitExchangeFailed);
  EXPECT_EQ(shown.str(), "box Error: Unable to create a winsock connection\\n\n");
  EXPECT_FALSE(Sent(router, "config save\r\n"));
}

// A refused "restart" is a failure: one box says so, the status is 3, and
// the router keeps its running set-up.
TEST_F(SetUpCommandsTest, DiscardThatTheRouterRefusesFails) {
  router.running().routes.clear();
  const sim::RouterState changed = router.running();
  router.options().Refuse("restart");
  router.ClearReceived();
  std::ostringstream shown;
  RecordWriter writer(shown, RecordFormat::kText);
  ExecReporter reporter(writer);
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("192.168.1.1");
  channel.SetRouterPassword("admin");
  EXPECT_EQ(RunDiscard(channel, clock, reporter), kExitExchangeFailed);
  EXPECT_EQ(shown.str(),
            "box Error: The unsaved changes were not discarded: the router refused the line "
            "\"restart\", answering \"ERROR: refused\". Its set-up is as it was, the changes "
            "included.\n");
  EXPECT_EQ(router.Received(), "admin\r\nrestart\r\n");
  EXPECT_EQ(router.running(), changed);
  EXPECT_FALSE(channel.IsOpen());
}

}  // namespace
}  // namespace quorvik
