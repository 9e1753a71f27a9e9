// Where exec and save take the password from: the password file.
#include "frontends/text/login_inputs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

TEST(ReadPasswordFileTest, TakesTheFirstLineUpToItsLimit) {
  const quorvik::testing::TempDir temp;
  const std::filesystem::path dir = temp.path();
  const std::filesystem::path file = std::filesystem::path(dir) / "password";
  const std::string longest(kMaxPasswordFileLine, 'p');
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> password;
  };
  const Case cases[] = {
      {"one line", "s3cret\n", "s3cret"},
      {"CR LF", "s3cret\r\nsecond line\n", "s3cret"},
      {"no line end", "s3cret", "s3cret"},
      {"empty file", "", ""},
      {"the longest line", longest + "\r\n", longest},
      {"one byte too long", longest + "p\n", std::nullopt},
      {"a large file of one line", std::string(std::size_t{4} << 20, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::binary) << c.text;
    const PasswordResult r = ReadPasswordFile(file);
    EXPECT_EQ(r.password, c.password);
    EXPECT_EQ(r.error.empty(), c.password.has_value()) << r.error;
    if (!c.password) {
      EXPECT_EQ(r.error, "the first line of the password file " + file.string() +
                             " is longer than 4096 bytes");
    }
  }
  for (const std::filesystem::path& bad : {std::filesystem::path(dir), file.parent_path() / "no"}) {
    const PasswordResult r = ReadPasswordFile(bad);
    EXPECT_EQ(r.password, std::nullopt);
    EXPECT_EQ(r.error, "cannot read the password file " + bad.string());
  }
}

}  // namespace
}  // namespace quorvik
