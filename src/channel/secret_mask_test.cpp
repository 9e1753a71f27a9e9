// Masking secrets in a byte stream cut into pieces anywhere.
#include "channel/secret_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvik {
namespace {

TEST(SecretMask, MasksEverySecretWhereverThePiecesCutIt) {
  struct Case {
    const char* name;
    std::vector<std::string> secrets;
    std::vector<std::string> pieces;
    std::vector<std::string> out;  // what each Take gives, then End
  };
  const Case cases[] = {
      {"whole in one piece", {"s3cret"}, {"a s3cret b"}, {"a ******** b", ""}},
      {"twice, back to back", {"ab"}, {"abab"}, {"****************", ""}},
      {"over two pieces", {"s3cret"}, {"list s3c", "ret end"}, {"list ", "******** end", ""}},
      {"a byte at a time", {"pw"}, {"p", "w", "\r\n"}, {"", "********", "\r\n", ""}},
      {"a start that turns out not to be one", {"s3cret"}, {"s3", "x"}, {"", "s3x", ""}},
      {"the end gives a held start out as the mask", {"s3cret"}, {"ok s3c"}, {"ok ", "********"}},
      {"the longest secret starting at a place wins",
       {"ab", "abcd"},
       {"ab", "cd ab", "x"},
       {"", "******** ", "********x", ""}},
      {"a secret that is no secret here", {"pw"}, {"p w"}, {"p w", ""}},
      {"no secrets at all", {"", ""}, {"abc"}, {"abc", ""}},
      {"a second secret", {"s3cret", "private"}, {"write priv", "ate"}, {"write ", "********", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretMask mask;
    std::vector<std::string> out;
    for (const std::string& piece : c.pieces) out.push_back(mask.Take(piece, c.secrets));
    out.push_back(mask.End());
    EXPECT_EQ(out, c.out);
    EXPECT_FALSE(mask.holding());
  }
}

// Every way of cutting a stream gives the same bytes out.
TEST(SecretMask, TheOutputDoesNotDependOnTheCuts) {
  const std::vector<std::string> secrets = {"ssa", "sa", "as"};
  const std::string stream = "xssassasasxsas";
  SecretMask whole;
  std::string expected = whole.Take(stream, secrets);
  expected += whole.End();
  for (unsigned cuts = 0; cuts < (1u << (stream.size() - 1)); ++cuts) {
    SecretMask mask;
    std::string out, piece;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      piece += stream[i];
      if (cuts & (1u << i)) {
        out += mask.Take(piece, secrets);
        piece.clear();
      }
    }
    out += mask.Take(piece, secrets);
    out += mask.End();
    ASSERT_EQ(out, expected) << cuts;
  }
  EXPECT_EQ(expected.find("sa"), std::string::npos);
}

}  // namespace
}  // namespace quorvik
