// quorvik-cli and the local files it reads and writes, end to end: the
// settings file when it is damaged or cannot be written, the script it
// runs, the transcript it records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

const std::string kLogin = std::string("set Password: ") + kPassword + "\nclick OK\n";

class LocalFilesTest : public CliTest {
 protected:
  std::filesystem::path SettingsFile() const { return config() / "Velmar" / "Quorvik.conf"; }
};

// A damaged settings file is kept aside, said on standard error and in a
// box before the Log In dialog; the next run finds a fresh start.
TEST_F(LocalFilesTest, ADamagedSettingsFileIsKeptAsideAndTold) {
  StartSim();
  const std::string damaged =
      "[General]\nIPAddress=127.0.0.1\n[Other]\nkept=" + std::string(70 * 1024, 'x') + "\n";
  WriteFile(SettingsFile(), damaged);
  ProcessResult r = RunScript("click Cancel\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string aside = SettingsFile().string() + ".damaged";
  const std::string text = "The settings file " + SettingsFile().string() +
                           " was damaged (more than 64 KB, or a NUL byte in it). It is kept as " +
                           aside +
                           "; a fresh one is written when the router address is next saved.";
  EXPECT_TRUE(r.out.starts_with("box Warning: " + text + "\ndialog Log In\n")) << r.out;
  EXPECT_EQ(r.err, text + "\n");
  EXPECT_EQ(ReadFile(aside), damaged);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

  r = RunScript("click Cancel\n");
  EXPECT_EQ(r.out, "dialog Log In\nend Log In\n");
  EXPECT_EQ(r.err, "");
}

// The configuration folder cannot be made: the Apply that moved the LAN
// still succeeds, and a box tells that the new address is not remembered.
TEST_F(LocalFilesTest, AnAddressThatCannotBeSavedIsTold) {
  StartSim({"--setup", "demo"});
  WriteFile(config() / "Velmar", "a file where the folder should be");
  const ProcessResult r = RunScript(kLogin +
                                    "page \"Line Configuration\"\n"
                                    "set \"LAN IP Configuration:\" 127.0.0.1\nanswer yes\nclick Apply\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::size_t success = r.out.find("box Complete: Configuration Successful\n");
  const std::size_t warning = r.out.find(
      "box Warning: The router's address 127.0.0.1 could not be saved in " +
      SettingsFile().string() + ": cannot make the folder " + (config() / "Velmar").string() +
      ": Not a directory. The next start offers the address saved before.\n");
  ASSERT_NE(success, std::string::npos) << r.out;
  ASSERT_NE(warning, std::string::npos) << r.out;
  EXPECT_LT(success, warning);
}

// A script that never ends its line, or one that cannot be read, is a
// script error: exit status 2, never a run to "the end" of it.
TEST_F(LocalFilesTest, AScriptLineIsBoundedAndAFailedReadIsAnError) {
  std::filesystem::create_symlink("/dev/zero", file("zeros.qvs"));
  const struct {
    std::filesystem::path script;
    const char* error;
  } cases[] = {
      {file("zeros.qvs"), "error line 1: line too long\n"},
      {"/proc/self/mem", "error line 1: the script cannot be read: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ProcessResult r = Cli({"run", c.script.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "dialog Log In\n");
    EXPECT_EQ(r.err, c.error);
  }
}

// A transcript path that is no regular file is a usage error, and the
// device keeps its mode.
TEST_F(LocalFilesTest, ATranscriptOnADeviceIsRefused) {
  struct stat before {};
  ASSERT_EQ(::stat("/dev/full", &before), 0);
  for (const char* command : {"run", "exec"}) {
    SCOPED_TRACE(command);
    const ProcessResult r =
        Cli({"--connect-to", "127.0.0.1:9", "--transcript", "/dev/full", command, "version"}, "",
            {{"QUORVIK_PASSWORD", kPassword}});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "quorvik-cli: cannot write the transcript /dev/full: it is not a regular file\n");
    EXPECT_EQ(r.out, "");
  }
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
}

}  // namespace
}  // namespace quorvik::e2e
