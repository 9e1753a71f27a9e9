#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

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
