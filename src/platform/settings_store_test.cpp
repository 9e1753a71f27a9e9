#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

// Every test works in its own temporary directory, which is also the
// XDG config home, so the user's real settings are never touched.
class IniSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old) oldXdg_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    file_ = IniSettingsStore::DefaultPath();
  }
  void TearDown() override {
    if (oldXdg_) {
      setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  void WriteFile(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string FileText() {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  const quorvik::testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
  std::filesystem::path file_;
  std::optional<std::string> oldXdg_;
};

TEST_F(IniSettingsStoreTest, DefaultPathFollowsXdgConfigHome) {
  EXPECT_EQ(file_, dir_ / "Velmar" / "Quorvik.conf");
}

TEST_F(IniSettingsStoreTest, WritesQtFormAndReadsEveryValueBack) {
  struct Case {
    std::string value;
    std::string line;  // as Qt writes it
  };
  const Case cases[] = {
      {"192.168.1.1", "IPAddress=192.168.1.1"},
      {"", "IPAddress="},
      {" spaced ", "IPAddress=\" spaced \""},
      {"a;b", "IPAddress=\"a;b\""},
      {"a,b", "IPAddress=\"a,b\""},
      {"k=v", "IPAddress=\"k=v\""},
      {"say \"hi\"", "IPAddress=say \\\"hi\\\""},
      {"back\\slash", "IPAddress=back\\\\slash"},
      {"@home", "IPAddress=@@home"},
      {"tab\there", "IPAddress=tab\\there"},
      {"\x01"
       "1",
       "IPAddress=\\x1\\x31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    IniSettingsStore store(file_);
    ASSERT_TRUE(store.WriteValue("IPAddress", c.value));
    EXPECT_EQ(FileText(), "[General]\n" + c.line + "\n");
    EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), c.value);
  }
}

TEST_F(IniSettingsStoreTest, ReadsWhatQtMayHaveWritten) {
  struct Case {
    std::string file;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"[General]\r\nIPAddress=10.0.0.2\r\n", "10.0.0.2"},
      {"[General]\nIPAddress = \"10.0.0.3\" \n", "10.0.0.3"},
      {"IPAddress=10.0.0.4\n", "10.0.0.4"},  // before any group: the general group
      {"[General]\nIPAddress=10.0.0.5 ; a comment\n", "10.0.0.5"},
      {"[General]\nIPAddress=\"a\"b \"c\"\n", "ab c"},
      {"[General]\nIPAddress=\\101\\x42\n", "AB"},
      {"[General]\nIPAddress=@ByteArray(raw)\n", "raw"},
      {"[General]\n; IPAddress=1.1.1.1\n", std::nullopt},
      {"[General]\nIPAddress=a, b\n", std::nullopt},  // a list, not a string
      {"[General]\nIPAddress=@Invalid()\n", std::nullopt},
      {"[Other]\nIPAddress=1.2.3.4\n", std::nullopt},
      {"[General]\nIPAddressX=1.2.3.4\n", std::nullopt},
      {std::string("[General]\nIPAddress=1.2\0.3.4\n", 29), std::nullopt},  // damaged
      {"\x89PNG\r\n\x1a\n garbage", std::nullopt},
      {"[General]\nIPAddress=\"unterminated\n", "unterminated"},
      {"[General]\nIPAddress=ends in backslash\\", "ends in backslash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), c.value);
  }
}

TEST_F(IniSettingsStoreTest, MissingFileOrDirectoryReadsAsNoValue) {
  EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), std::nullopt);
  std::filesystem::create_directories(file_);  // a directory where the file should be
  EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), std::nullopt);
  EXPECT_FALSE(IniSettingsStore(file_).WriteValue("IPAddress", "1.2.3.4"));
}

TEST_F(IniSettingsStoreTest, WriteKeepsOtherGroupsAndKeys) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"replace in place",
       "[General]\nTheme=dark\nIPAddress=1.1.1.1\nZoom=2\n\n[Window]\nIPAddress=keep\n",
       "[General]\nTheme=dark\nIPAddress=127.0.0.9\nZoom=2\n\n[Window]\nIPAddress=keep\n"},
      {"add to the general group", "[General]\nTheme=dark\n\n[Window]\nsize=@Size(10 20)\n",
       "[General]\nTheme=dark\nIPAddress=127.0.0.9\n\n[Window]\nsize=@Size(10 20)\n"},
      {"general group goes first", "; note\n[Window]\nx=1\n",
       "[General]\nIPAddress=127.0.0.9\n\n; note\n[Window]\nx=1\n"},
      {"comment lines are not keys", "[General]\n;IPAddress=old\n",
       "[General]\n;IPAddress=old\nIPAddress=127.0.0.9\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.before);
    ASSERT_TRUE(IniSettingsStore(file_).WriteValue("IPAddress", "127.0.0.9"));
    EXPECT_EQ(FileText(), c.after);
    EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), "127.0.0.9");
  }
}

TEST_F(IniSettingsStoreTest, WriteCreatesTheDirectoryAndLeavesNoTemporaryFile) {
  ASSERT_FALSE(std::filesystem::exists(file_.parent_path()));
  ASSERT_TRUE(IniSettingsStore(file_).WriteValue("IPAddress", "127.0.0.1"));
  ASSERT_TRUE(IniSettingsStore(file_).WriteValue("IPAddress", "127.0.0.2"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file_.parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), "127.0.0.2");
}

// A write killed before its rename leaves FILE.PID.XXXXXX behind; the next
// write removes those of processes that are gone, and nothing else.
TEST_F(IniSettingsStoreTest, WriteRemovesWhatKilledWritesLeftBehind) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // gone: its pid names a dead writer
  const std::string name = file_.filename().string();
  const std::string dead = name + "." + std::to_string(child) + ".a1B2c3";
  const std::string running = name + "." + std::to_string(getppid()) + ".a1B2c3";
  const std::vector<std::string> kept = {running, name + ".bak", name + ".12.short",
                                         name + "x.1.a1B2c3", "notes"};
  WriteFile("[General]\nIPAddress=127.0.0.1\n");
  for (const std::string& other : kept) std::ofstream(file_.parent_path() / other) << "x";
  std::ofstream(file_.parent_path() / dead) << "[General]\nIPAddress=half";

  ASSERT_TRUE(IniSettingsStore(file_).WriteValue("IPAddress", "127.0.0.2"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(file_.parent_path())) {
    left.push_back(e.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// More than 64 KB is no settings file the console wrote: it reads as
// damaged, however the value stands in it.
TEST_F(IniSettingsStoreTest, AFileOverItsSizeLimitReadsAsNoValue) {
  const std::string head = "[General]\nIPAddress=127.0.0.3\n";
  for (const std::size_t size : {IniSettingsStore::kMaxSettingsBytes,
                                 IniSettingsStore::kMaxSettingsBytes + 1, std::size_t{8} << 20}) {
    SCOPED_TRACE(size);
    WriteFile(head + std::string(size - head.size() - 1, ';') + "\n");
    ASSERT_EQ(std::filesystem::file_size(file_), size);
    const bool fits = size <= IniSettingsStore::kMaxSettingsBytes;
    EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"),
              fits ? std::optional<std::string>("127.0.0.3") : std::nullopt);
  }
}

// A failed write names the file and says why, in words.
TEST_F(IniSettingsStoreTest, AFailedWriteSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"the folder's place holds a file",
       [&] { std::ofstream(dir_ / "Velmar") << "a file, not a directory"; }, "Not a directory"},
      {"the file's place holds a folder",
       [&] { std::filesystem::create_directories(file_ / "sub"); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "Velmar");
    c.setUp();
    const SettingsWrite write = IniSettingsStore(file_).WriteValue("IPAddress", "127.0.0.1");
    EXPECT_FALSE(write);
    EXPECT_EQ(write.file, file_.string());
    EXPECT_NE(write.reason.find(c.reason), std::string::npos) << write.reason;
    EXPECT_EQ(IniSettingsStore(file_).ReadValue("IPAddress"), std::nullopt);
  }
}

// A damaged file is never written over: the read or write that finds it
// moves it aside whole, says so once, and a write starts a fresh file.
TEST_F(IniSettingsStoreTest, ADamagedFileIsKeptAside) {
  const std::string nul("[General]\nIPAddress=127.0.0.1\n[Window]\nkey=\0\n", 44);
  const std::string big = "[General]\nIPAddress=127.0.0.1\n" +
                          std::string(IniSettingsStore::kMaxSettingsBytes, ';') + "\n";
  std::filesystem::path damaged = file_;
  damaged += ".damaged";
  std::filesystem::path older = file_;
  older += ".damaged.1";
  for (const bool readFirst : {true, false}) {
    for (const std::string& text : {nul, big}) {
      SCOPED_TRACE(std::string(readFirst ? "read, " : "") + (text == nul ? "NUL" : "too big"));
      std::filesystem::remove_all(file_.parent_path());
      WriteFile("an older one");
      std::filesystem::rename(file_, damaged);
      WriteFile(text);
      std::ostringstream notices;
      IniSettingsStore store(file_, notices);
      if (readFirst) {
        EXPECT_EQ(store.ReadValue("IPAddress"), std::nullopt);
      }
      ASSERT_TRUE(store.WriteValue("IPAddress", "127.0.0.9"));
      EXPECT_TRUE(store.WriteValue("IPAddress", "127.0.0.8"));
      EXPECT_EQ(FileText(), "[General]\nIPAddress=127.0.0.8\n");
      std::ifstream in(older, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
      std::ifstream first(damaged, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "an older one");
      ASSERT_TRUE(store.DamagedFileKeptAside());
      EXPECT_EQ(store.DamagedFileKeptAside()->file, file_);
      EXPECT_EQ(store.DamagedFileKeptAside()->aside, older);
      EXPECT_EQ(notices.str(), KeptAsideText(*store.DamagedFileKeptAside()) + "\n");
    }
  }
  EXPECT_EQ(KeptAsideText({"/c/Quorvik.conf", "/c/Quorvik.conf.damaged"}),
            "The settings file /c/Quorvik.conf was damaged (more than 64 KB, or a NUL byte in "
            "it). It is kept as /c/Quorvik.conf.damaged; a fresh one is written when the router "
            "address is next saved.");
}

TEST(MemorySettingsStore, StoresValuesUnlessWritesFail) {
  MemorySettingsStore store;
  EXPECT_EQ(store.ReadValue("IPAddress"), std::nullopt);
  EXPECT_TRUE(store.WriteValue("IPAddress", "127.0.0.1"));
  EXPECT_EQ(store.ReadValue("IPAddress"), "127.0.0.1");
  store.failWrites = true;
  const SettingsWrite failed = store.WriteValue("IPAddress", "127.0.0.2");
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.reason.empty());
  EXPECT_EQ(store.ReadValue("IPAddress"), "127.0.0.1");
}

}  // namespace
}  // namespace quorvik
