// Transcript: which files it opens and how, and a write that fails.
#include "channel/transcript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

class TranscriptTest : public ::testing::Test {
 protected:
  static std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static mode_t Mode(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
  }

  const testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};

// A new file, or a regular file the user owns: written, owner-only.
TEST_F(TranscriptTest, WritesANewFileOrAnOwnRegularFileForTheOwnerOnly) {
  const mode_t oldMask = ::umask(0);  // the mode must not hang on the umask
  const std::filesystem::path fresh = dir_ / "new.log";
  const std::filesystem::path old = dir_ / "old.log";
  std::ofstream(old) << "an older transcript, longer than the new one will be\n";
  std::filesystem::permissions(old, std::filesystem::perms(0644));
  const std::filesystem::path link = dir_ / "link.log";
  std::filesystem::create_symlink(old, link);
  for (const auto& file : {fresh, old, link}) {
    SCOPED_TRACE(file);
    {
      Transcript transcript(file);
      ASSERT_TRUE(transcript.ok()) << transcript.error();
      transcript.Event("closed");
    }
    const std::string text = Text(file);
    EXPECT_TRUE(text.ends_with(" * closed\n")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(Mode(file), 0600u);
  }
  ::umask(oldMask);
}

// Another's regular file (root's transcript into a user's file) keeps its
// mode; it is still the file asked for.
TEST_F(TranscriptTest, AnotherUsersFileKeepsItsMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
  const std::filesystem::path file = dir_ / "theirs.log";
  std::ofstream(file) << "x";
  ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  {
    Transcript transcript(file);
    ASSERT_TRUE(transcript.ok()) << transcript.error();
    transcript.Event("closed");
  }
  EXPECT_EQ(Mode(file), 0644u);
  EXPECT_TRUE(Text(file).ends_with(" * closed\n"));
}

// Anything but a regular file is refused and left as it was: a device, a
// pipe (no reader: opening it must not hang), a directory, a link to a
// device, a link to nowhere (nothing is made where it points).
TEST_F(TranscriptTest, RefusesWhatIsNoRegularFileAndLeavesItAlone) {
  const std::filesystem::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::filesystem::path toDevice = dir_ / "full.log";
  std::filesystem::create_symlink("/dev/full", toDevice);
  const std::filesystem::path toNowhere = dir_ / "dangling.log";
  std::filesystem::create_symlink(dir_ / "made-by-nobody", toNowhere);
  const struct {
    std::filesystem::path path;
    const char* error;
  } cases[] = {
      {"/dev/null", "it is not a regular file"},
      {"/dev/full", "it is not a regular file"},
      {fifo, "it is not a regular file"},
      {dir_, "it is not a regular file"},
      {toDevice, "it is not a regular file"},
      {toNowhere, "File exists"},
      {dir_ / "no-dir" / "t.log", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    struct stat before {};
    const bool existed = ::stat(c.path.c_str(), &before) == 0;
    Transcript transcript(c.path);
    EXPECT_FALSE(transcript.ok());
    EXPECT_EQ(transcript.error(), c.error);
    if (existed) {
      EXPECT_EQ(Mode(c.path), before.st_mode & 07777);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made-by-nobody"));
}

// The disk fills up: said once, nothing more is written, and the records
// after it cost nothing (the session goes on).
class FullDiskTranscript : public Transcript {
 public:
  FullDiskTranscript(const std::filesystem::path& file, std::ostream& errors)
      : Transcript(file, kMaxBytes, errors) {}
  int writes = 0;

 protected:
  long WriteSome(int fd, const char* bytes, std::size_t size) override {
    if (++writes == 1) return Transcript::WriteSome(fd, bytes, size);
    errno = ENOSPC;
    return -1;
  }
};

TEST_F(TranscriptTest, AFailedWriteEndsTheTranscriptNotTheSession) {
  const std::filesystem::path file = dir_ / "t.log";
  std::ostringstream errors;
  FullDiskTranscript transcript(file, errors);
  ASSERT_TRUE(transcript.ok());
  transcript.Sent("version\r\n");
  transcript.Received("version\r\n> ");
  transcript.Sent("ip route\r\n");
  transcript.Event("closed");
  EXPECT_EQ(transcript.writes, 2);
  EXPECT_EQ(errors.str(), "The transcript " + file.string() +
                              " ends here: it cannot be written (No space left on device).\n");
  EXPECT_TRUE(Text(file).ends_with(" > version\\r\\n\n")) << Text(file);
}

}  // namespace
}  // namespace quorvik
