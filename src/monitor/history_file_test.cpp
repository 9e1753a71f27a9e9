#include "monitor/history_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

constexpr std::int64_t kDay = HistoryFile::kDayMs;
constexpr std::int64_t kStart = 20000 * kDay;  // a midnight, UTC

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

LineSample At(std::int64_t ms, double rate = 8000) {
  return LineSample{ms, true, rate, 800, 12.5, 9};
}

TEST(HistoryFileTest, TwoRunsAppendToOneFileWithOneHeader) {
  testing::TempDir dir;
  const auto file = dir.path() / "sub" / "line.csv";
  std::string error;
  {
    HistoryFile history(file);
    EXPECT_TRUE(history.Append(At(kStart), error)) << error;
    EXPECT_TRUE(history.Append(At(kStart + 3000, 7000), error)) << error;
  }
  {
    HistoryFile history(file);
    EXPECT_TRUE(history.Append(LineSample{kStart + 6000, false, 0, 0, {}, {}}, error)) << error;
  }
  EXPECT_EQ(Read(file), std::string(kLineCsvHeader) + "\r\n" + LineCsvRow(At(kStart)) + "\r\n" +
                            LineCsvRow(At(kStart + 3000, 7000)) + "\r\n" +
                            LineCsvRow(LineSample{kStart + 6000, false, 0, 0, {}, {}}) + "\r\n");
  const HistoryFile::Loaded loaded = HistoryFile::Load(file);
  EXPECT_EQ(loaded.skipped, 0u);
  EXPECT_EQ(loaded.error, "");
  ASSERT_EQ(loaded.samples.size(), 3u);
  EXPECT_EQ(loaded.samples[1], At(kStart + 3000, 7000));
  EXPECT_FALSE(loaded.samples[2].lineUp);
}

TEST(HistoryFileTest, AnEmptyFileGetsTheHeader) {
  testing::TempDir dir;
  const auto file = dir.Write("line.csv", "");
  std::string error;
  HistoryFile history(file);
  ASSERT_TRUE(history.Append(At(kStart), error)) << error;
  EXPECT_EQ(Read(file), std::string(kLineCsvHeader) + "\r\n" + LineCsvRow(At(kStart)) + "\r\n");
}

TEST(HistoryFileTest, DamagedLinesAreSkippedAndCounted) {
  testing::TempDir dir;
  const auto file = dir.Write(
      "line.csv", std::string(kLineCsvHeader) + "\r\n" + LineCsvRow(At(kStart)) + "\r\n" +
                      std::string("garbage\xff\x00 line\r\n", 16) + "\r\n" +
                      LineCsvRow(At(kStart + 3000)) + "\n" + "2027-01-03T15:09:56.969Z,up,80\n" +
                      LineCsvRow(At(kStart + 6000)) + "\r\n");
  const HistoryFile::Loaded loaded = HistoryFile::Load(file);
  EXPECT_EQ(loaded.skipped, 3u);
  ASSERT_EQ(loaded.samples.size(), 3u);
  EXPECT_EQ(loaded.samples[2].unixMs, kStart + 6000);
  // A missing file is an empty history, not a failure.
  const HistoryFile::Loaded none = HistoryFile::Load(dir.path() / "none.csv");
  EXPECT_TRUE(none.samples.empty());
  EXPECT_EQ(none.error, "");
}

TEST(HistoryFileTest, ALastLineCutOffMidWriteNeverPassesForARow) {
  testing::TempDir dir;
  // "...,12.5,9" cut to "...,12.5," would read as a row with no upstream
  // margin once a line end followed it.
  const std::string whole = LineCsvRow(At(kStart));
  const auto file = dir.Write("line.csv", std::string(kLineCsvHeader) + "\r\n" + whole + "\r\n" +
                                              whole.substr(0, whole.size() - 1));
  EXPECT_EQ(HistoryFile::Load(file).skipped, 1u);
  std::string error;
  HistoryFile history(file);
  ASSERT_TRUE(history.Append(At(kStart + 3000), error)) << error;
  const HistoryFile::Loaded loaded = HistoryFile::Load(file);
  EXPECT_EQ(loaded.skipped, 0u);
  ASSERT_EQ(loaded.samples.size(), 2u);
  EXPECT_EQ(loaded.samples[1].unixMs, kStart + 3000);
}

TEST(HistoryFileTest, KeepsNinetyDaysDroppingTheOldestWholeDays) {
  testing::TempDir dir;
  const auto file = dir.path() / "line.csv";
  std::string error;
  HistoryFile history(file);
  // Two samples a day, at 01:00 and 23:00, for 90 days: nothing dropped.
  for (std::int64_t day = 0; day < HistoryFile::kKeepDays; ++day) {
    ASSERT_TRUE(history.Append(At(kStart + day * kDay + 3600000), error)) << error;
    ASSERT_TRUE(history.Append(At(kStart + day * kDay + 23 * 3600000), error)) << error;
  }
  EXPECT_EQ(HistoryFile::Load(file).samples.size(), 180u);
  // Day 90 begins: day 0 goes, both its samples.
  ASSERT_TRUE(history.Append(At(kStart + 90 * kDay), error)) << error;
  HistoryFile::Loaded loaded = HistoryFile::Load(file);
  ASSERT_EQ(loaded.samples.size(), 179u);
  EXPECT_EQ(loaded.samples.front().unixMs, kStart + kDay + 3600000);
  EXPECT_EQ(loaded.skipped, 0u);
  // A later run after a long pause drops every day outside the window.
  HistoryFile again(file);
  ASSERT_TRUE(again.Append(At(kStart + 178 * kDay), error)) << error;
  loaded = HistoryFile::Load(file);
  ASSERT_EQ(loaded.samples.size(), 4u);
  EXPECT_EQ(loaded.samples.front().unixMs, kStart + 89 * kDay + 3600000);
  EXPECT_EQ(Read(file).substr(0, sizeof kLineCsvHeader - 1), kLineCsvHeader);
}

TEST(HistoryFileTest, AFileThatCannotBeWrittenFailsWithItsReasonAndTriesAgain) {
  testing::TempDir dir;
  const auto blocker = dir.Write("blocker", "a file, not a directory");
  HistoryFile history(blocker / "line.csv");
  std::string error;
  EXPECT_FALSE(history.Append(At(kStart), error));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot open"));
  std::filesystem::remove(blocker);
  EXPECT_TRUE(history.Append(At(kStart), error)) << error;
}

TEST(HistoryFileTest, DefaultPathIsInTheXdgDataDirectory) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(HistoryFile::DefaultPath(), "/data/Velmar/Quorvik/line-history.csv");
  ::setenv("XDG_DATA_HOME", "", 1);
  const char* home = std::getenv("HOME");
  EXPECT_EQ(HistoryFile::DefaultPath(), std::filesystem::path(home ? home : ".") /
                                            ".local/share/Velmar/Quorvik/line-history.csv");
  if (saved) {
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace quorvik
