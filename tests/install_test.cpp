// `cmake --install` of this build into a scratch prefix, as a user or a
// packager runs it: every file lands where the desktop and man look for it,
// the man pages describe the programs as built, the desktop file and the
// AppStream data pass their validators (when those are installed), the
// icons are PNGs of their sizes, and --strip leaves programs that run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace quorvik::e2e {
namespace {

namespace fs = std::filesystem;

const char* const kPrograms[] = {"quorvik", "quorvik-cli", "quorvik-router-sim"};
constexpr int kIconSizes[] = {16, 24, 32, 48, 128};

// A program on PATH, or nothing: the validators are optional tools.
std::optional<fs::path> FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

ProcessResult RunTool(const fs::path& program, const std::vector<std::string>& args) {
  ProcessSetup setup;
  // DESTDIR would put the files somewhere else than the prefix given.
  setup.unsetEnv = {"DESTDIR", "DISPLAY", "WAYLAND_DISPLAY"};
  return RunProcess(program.string(), args, setup);
}

// Both installs are made once for the whole suite: they are what every
// case looks at, and cmake --install is the slow part.
class InstallTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    plain_ = std::make_unique<TempDir>();
    stripped_ = std::make_unique<TempDir>();
    plainInstall_ = RunTool(QUORVIK_CMAKE,
                            {"--install", QUORVIK_BUILD_DIR, "--prefix", plain_->path().string()});
    strippedInstall_ = RunTool(QUORVIK_CMAKE, {"--install", QUORVIK_BUILD_DIR, "--prefix",
                                               stripped_->path().string(), "--strip"});
  }
  static void TearDownTestSuite() {
    plain_.reset();
    stripped_.reset();
  }
  void SetUp() override {
    ASSERT_EQ(plainInstall_.exitCode, 0) << plainInstall_.out << plainInstall_.err;
    ASSERT_EQ(strippedInstall_.exitCode, 0) << strippedInstall_.out << strippedInstall_.err;
  }

  static fs::path Installed(const std::string& relative) { return plain_->path() / relative; }
  static fs::path Program(const std::string& name) {
    return Installed(std::string(QUORVIK_INSTALL_BINDIR) + "/" + name);
  }
  static fs::path ManPage(const std::string& name) {
    return Installed(std::string(QUORVIK_INSTALL_MANDIR) + "/man1/" + name + ".1");
  }
  static fs::path Data(const std::string& relative) {
    return Installed(std::string(QUORVIK_INSTALL_DATADIR) + "/" + relative);
  }
  static fs::path DesktopFile() {
    return Data(std::string("applications/") + QUORVIK_APP_ID + ".desktop");
  }
  static fs::path Metainfo() {
    return Data(std::string("metainfo/") + QUORVIK_APP_ID + ".metainfo.xml");
  }
  static fs::path Icon(int size) {
    const std::string n = std::to_string(size);
    return Data("icons/hicolor/" + n + "x" + n + "/apps/quorvik.png");
  }

  static std::unique_ptr<TempDir> plain_;
  static std::unique_ptr<TempDir> stripped_;
  static ProcessResult plainInstall_;
  static ProcessResult strippedInstall_;
};

std::unique_ptr<TempDir> InstallTest::plain_;
std::unique_ptr<TempDir> InstallTest::stripped_;
ProcessResult InstallTest::plainInstall_;
ProcessResult InstallTest::strippedInstall_;

// The value of KEY= in the [Desktop Entry] group.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
    if (inEntry && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

// The man page as text: font changes dropped, escaped dashes and
// backslashes written plainly.
std::string Deroff(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\e)"), "\\");
}

// Every long option that a program's --help lists.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  const std::regex option(R"((^|[\s,])(--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

bool MentionsOption(const std::string& text, const std::string& option) {
  return std::regex_search(text, std::regex(option + "([^a-z-]|$)"));
}

TEST_F(InstallTest, ProgramsAreInstalledAndStrippedOnesStillRun) {
  for (const char* name : kPrograms) {
    SCOPED_TRACE(name);
    const fs::path plain = Program(name);
    const fs::path stripped =
        stripped_->path() / (std::string(QUORVIK_INSTALL_BINDIR) + "/" + name);
    ASSERT_TRUE(fs::is_regular_file(plain));
    ASSERT_TRUE(fs::is_regular_file(stripped));
    EXPECT_EQ(::access(plain.c_str(), X_OK), 0);
    // Symbols and debugging data gone: a build of any type has a symbol
    // table for --strip to take out.
    EXPECT_LT(fs::file_size(stripped), fs::file_size(plain));
    const ProcessResult help = RunTool(stripped, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
  }
}

TEST_F(InstallTest, ManPagesNameTheProgramTheVersionAndEveryOption) {
  const std::optional<fs::path> groff = FindTool("groff");
  for (const char* name : kPrograms) {
    SCOPED_TRACE(name);
    const std::string page = ReadFile(ManPage(name));
    ASSERT_FALSE(page.empty());
    std::string title = name;
    std::transform(title.begin(), title.end(), title.begin(), ::toupper);
    const std::size_t th = page.find("\n.TH " + title + " 1 ");
    ASSERT_NE(th, std::string::npos) << "no .TH line for " << title;
    const std::string thLine = page.substr(th + 1, page.find('\n', th + 1) - th - 1);
    EXPECT_NE(thLine.find(std::string("Quorvik ") + QUORVIK_VERSION + "\""), std::string::npos)
        << thLine;
    EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder was left unfilled";

    const std::string text = Deroff(page);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                                "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
      EXPECT_TRUE(
          std::regex_search(text, std::regex(std::string("\n\\.SH \"?") + section + "\"?\n")))
          << section;
    }
    const ProcessResult help = RunTool(Program(name), {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::set<std::string> options = HelpOptions(help.out);
    EXPECT_TRUE(options.count("--help")) << help.out;
    for (const std::string& option : options) {
      EXPECT_TRUE(MentionsOption(text, option)) << option << " is not in the man page";
    }
    for (const char* option : {"--help", "--version"}) {
      EXPECT_TRUE(MentionsOption(text, option)) << option;
    }
    // Examples reach routers only on loopback.
    const std::regex address(R"(\b(\d{1,3})\.\d{1,3}\.\d{1,3}\.\d{1,3}:\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), address);
         it != std::sregex_iterator(); ++it) {
      EXPECT_EQ((*it)[1], "127") << it->str();
    }

    if (groff) {
      const ProcessResult check =
          RunTool(*groff, {"-t", "-man", "-ww", "-z", "-Tutf8", ManPage(name).string()});
      EXPECT_EQ(check.exitCode, 0);
      EXPECT_EQ(check.err, "");
    }
  }
}

TEST_F(InstallTest, DesktopFileStartsTheInstalledProgramWithItsIcon) {
  const std::string entry = ReadFile(DesktopFile());
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(DesktopValue(entry, "Type"), "Application");
  EXPECT_EQ(DesktopValue(entry, "Exec"), "quorvik");
  EXPECT_TRUE(fs::is_regular_file(Program(DesktopValue(entry, "Exec"))));
  const std::string icon = DesktopValue(entry, "Icon");
  EXPECT_TRUE(fs::is_regular_file(Data("icons/hicolor/scalable/apps/" + icon + ".svg"))) << icon;
  EXPECT_TRUE(fs::is_regular_file(Data("icons/hicolor/48x48/apps/" + icon + ".png"))) << icon;

  // One main category, so that menus list the program once.
  const std::set<std::string> mainCategories = {
      "AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
      "Network",    "Office", "Science", "Settings",    "System",    "Utility"};
  std::istringstream categories(DesktopValue(entry, "Categories"));
  std::string category;
  int mains = 0;
  while (std::getline(categories, category, ';')) mains += mainCategories.count(category);
  EXPECT_EQ(mains, 1) << DesktopValue(entry, "Categories");

  const std::optional<fs::path> validate = FindTool("desktop-file-validate");
  if (!validate) GTEST_SKIP() << "desktop-file-validate is not installed";
  // Hints count too: they are printed with a success status.
  const ProcessResult check = RunTool(*validate, {DesktopFile().string()});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.out + check.err, "");
}

TEST_F(InstallTest, MetainfoNamesThisReleaseAndPassesAppstreamValidation) {
  const std::string metainfo = ReadFile(Metainfo());
  ASSERT_FALSE(metainfo.empty());
  EXPECT_NE(metainfo.find(std::string("<id>") + QUORVIK_APP_ID + "</id>"), std::string::npos);
  EXPECT_NE(metainfo.find(std::string("<release version=\"") + QUORVIK_VERSION + "\""),
            std::string::npos);
  EXPECT_NE(metainfo.find(std::string("<launchable type=\"desktop-id\">") +
                          DesktopFile().filename().string() + "</launchable>"),
            std::string::npos);

  const std::optional<fs::path> appstreamcli = FindTool("appstreamcli");
  if (!appstreamcli) GTEST_SKIP() << "appstreamcli is not installed";
  // The whole tree, so that the desktop file the metainfo launches is
  // checked to be there too.
  const ProcessResult check =
      RunTool(*appstreamcli, {"validate-tree", "--no-net", plain_->path().string()});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

// Width and height from a PNG's IHDR chunk, which must come first.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::string& bytes) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (word(8) != 13) return std::nullopt;
  return std::make_pair(word(16), word(20));
}

TEST_F(InstallTest, IconsAreTheSvgAndPngsOfEachSizeFillingTheSquare) {
  const std::string svg = ReadFile(Data("icons/hicolor/scalable/apps/quorvik.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);

  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    const std::string bytes = ReadFile(Icon(size));
    const auto dimensions = PngSize(bytes);
    ASSERT_TRUE(dimensions.has_value()) << "not a PNG";
    EXPECT_EQ(dimensions->first, static_cast<std::uint32_t>(size));
    EXPECT_EQ(dimensions->second, static_cast<std::uint32_t>(size));

    // At the small sizes the drawn part spans nearly the whole square: a
    // margin there would waste the few pixels there are.
    if (size > 32) continue;
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                          static_cast<int>(bytes.size()), "PNG");
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.hasAlphaChannel());
    int left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (qAlpha(image.pixel(x, y)) < 128) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(right - left + 1, 0.9 * size);
    EXPECT_GE(bottom - top + 1, 0.9 * size);
  }
}

}  // namespace
}  // namespace quorvik::e2e
