#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

class WholeFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const char* name) const { return dir_ / name; }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned Mode(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
  // Nothing but the named files: no temporary file is ever left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(WholeFileTest, ReplacesTheFileWholeWithTheModeAsked) {
  const auto file = Path("snap.txt");
  std::string error;
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteWholeFile(file, "first\n", false, error)) << error;
  EXPECT_EQ(Mode(file), 0644u);
  ASSERT_TRUE(WriteWholeFile(file, "second\n", true, error)) << error;
  ::umask(mask);
  EXPECT_EQ(Read(file), "second\n");
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"snap.txt"}));
}

TEST_F(WholeFileTest, AFailedWriteLeavesWhatWasThere) {
  // A directory cannot be replaced by a file: the rename fails at the end,
  // after the bytes were written beside it.
  const auto taken = Path("taken");
  std::filesystem::create_directory(taken);
  std::ofstream(taken / "inside") << "kept";
  std::string error;
  EXPECT_FALSE(WriteWholeFile(taken, "new\n", false, error));
  EXPECT_NE(error.find(taken.string()), std::string::npos) << error;
  EXPECT_EQ(Read(taken / "inside"), "kept");
  EXPECT_EQ(Names(), (std::vector<std::string>{"taken"}));

  EXPECT_FALSE(WriteWholeFile(Path("missing/dir/snap.txt"), "x", false, error));
  EXPECT_EQ(Names(), (std::vector<std::string>{"taken"}));
}

// Only a regular file or a new name is written: a FIFO, a device node or
// a symbolic link (to anything) is left as it is, not replaced by a file.
TEST_F(WholeFileTest, WritesNothingButARegularFileOrANewName) {
  const auto fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto target = Path("target.txt");
  std::ofstream(target) << "kept";
  const auto toFile = Path("link.txt");
  std::filesystem::create_symlink(target, toFile);
  const auto dangling = Path("dangling.txt");
  std::filesystem::create_symlink(Path("made-by-nobody"), dangling);
  std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {fifo, "it is not a regular file"},
      {toFile, "it is a symbolic link"},
      {dangling, "it is a symbolic link"},
  };
  // A device node of our own (the null device's numbers), where one can
  // be made: never the system's.
  const auto device = Path("null");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    cases.emplace_back(device, "it is not a regular file");
  }
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file.string());
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    std::string error;
    EXPECT_FALSE(WriteWholeFile(file, "new\n", false, error));
    EXPECT_EQ(error, "cannot write " + file.string() + ": " + why);
    EXPECT_EQ(WholeFileUnwritable(file), error);
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(Read(target), "kept");
  EXPECT_FALSE(std::filesystem::exists(Path("made-by-nobody")));
  EXPECT_EQ(Names().size(), cases.size() + 1);  // the files above and the link's target
}

// What keeps a file from being written is found before anything is: the
// directory is tried with a new file (as root too, whose access checks pass
// where no file can be made).
TEST_F(WholeFileTest, TellsWhyAFileCannotBeWrittenBeforeWriting) {
  EXPECT_EQ(WholeFileUnwritable(Path("new.txt")), "");
  std::ofstream(Path("old.txt")) << "x";
  EXPECT_EQ(WholeFileUnwritable(Path("old.txt")), "");
  EXPECT_EQ(WholeFileUnwritable(dir_), "cannot write " + dir_.string() + ": it is a directory");
  EXPECT_EQ(WholeFileUnwritable(Path("no-dir/new.txt")),
            "cannot write " + Path("no-dir/new.txt").string() + ": no directory " +
                Path("no-dir").string());
  // No file can be made in /proc, whoever asks.
  const std::string noFile =
      "cannot write /proc/quorvik-snapshot.txt: its directory /proc cannot be written (";
  const std::string why = WholeFileUnwritable("/proc/quorvik-snapshot.txt");
  EXPECT_EQ(why.rfind(noFile, 0), 0u) << why;
  std::string error;
  EXPECT_FALSE(WriteWholeFile("/proc/quorvik-snapshot.txt", "x", false, error));
  EXPECT_EQ(error.rfind(noFile, 0), 0u) << error;
  EXPECT_EQ(Names(), (std::vector<std::string>{"old.txt"}));
}

TEST_F(WholeFileTest, ReadsWholeFilesWithinTheBound) {
  const auto file = Path("a.txt");
  std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
  std::string error;
  EXPECT_EQ(ReadWholeFile(file, 5000, error), std::string(5000, 'x'));
  EXPECT_FALSE(ReadWholeFile(file, 4999, error).has_value());
  EXPECT_FALSE(ReadWholeFile(Path("missing"), 100, error).has_value());
  EXPECT_FALSE(ReadWholeFile(dir_, 100, error).has_value());
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace quorvik
