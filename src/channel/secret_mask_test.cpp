// Masking secrets and the words secret markers point at in a byte stream
// cut into pieces anywhere, and in a whole text.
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

const std::vector<SecretMarker> kMarkers = {{"access write ", 0}, {"welogin ", 1}};

TEST(SecretMask, MasksTheWordAMarkerPointsAt) {
  struct Case {
    const char* name;
    std::vector<std::string> secrets;
    std::string text;
    std::string out;
  };
  const Case cases[] = {
      {"the PPP password in a set-up listing",
       {},
       "1 llc 1\r\n1 welogin demo@isp demo\r\n> ",
       "1 llc 1\r\n1 welogin demo@isp ********\r\n> "},
      {"the line that sets it",
       {},
       "batch add ppp 1 welogin u p\r\n",
       "batch add ppp 1 welogin u ********\r\n"},
      {"a write community, spaces and an address around it",
       {},
       "access read public\r\naccess write  tiger 10.0.0.9\r\n",
       "access read public\r\naccess write  ******** 10.0.0.9\r\n"},
      {"a line end before the word ends the marker's reach",
       {},
       "access write \r\nnext\r\n",
       "access write \r\nnext\r\n"},
      {"and before the skipped word",
       {},
       "welogin\r\nwelogin \r\nuser pass\r\n",
       "welogin\r\nwelogin \r\nuser pass\r\n"},
      {"a secret inside the marker's own text",
       {"l"},
       "1 welogin u pw\r\n",
       "1 we********ogin u ********\r\n"},
      {"a secret as the skipped word",
       {"admin"},
       "1 welogin admin admin\r\n",
       "1 welogin ******** ********\r\n"},
      {"a secret running past the masked word's end",
       {"ab cd"},
       "welogin u ab cd x\r\n",
       "welogin u ******** x\r\n"},
      {"a word after the mask is swallowed with it",
       {},
       "\"welogin u pw\" failed",
       "\"welogin u ******** failed"},
      {"but a text masked before keeps it",
       {},
       "\"welogin u ********\" failed",
       "\"welogin u ********\" failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretMask mask;
    std::string out = mask.Take(c.text, c.secrets, kMarkers);
    out += mask.End();
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(SecretMask::MaskText(c.text, c.secrets, kMarkers), c.out);
  }
}

// A stream with secrets and markers gives the same bytes out however it is
// cut: at any one point, at any two, a byte at a time.
TEST(SecretMask, MarkersWorkAcrossEveryCut) {
  const std::vector<std::string> secrets = {"s3cret", "ssa"};
  const std::string stream =
      "list\r\naccess write tiger 1.2.3.4\r\n1 welogin ssa s3cret\r\n"
      "1 welogin user pw\r\nab s3cre\r\naccess write ********x\r\n> ";
  const std::string expected =
      "list\r\naccess write ******** 1.2.3.4\r\n1 welogin ******** ********\r\n"
      "1 welogin user ********\r\nab s3cre\r\naccess write ********x\r\n> ";
  const auto cut = [&](const std::vector<std::size_t>& at) {
    SecretMask mask;
    std::string out;
    std::size_t from = 0;
    for (const std::size_t to : at) {
      out += mask.Take(std::string_view(stream).substr(from, to - from), secrets, kMarkers);
      from = to;
    }
    out += mask.Take(std::string_view(stream).substr(from), secrets, kMarkers);
    out += mask.End();
    return out;
  };
  ASSERT_EQ(cut({}), expected);
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    for (std::size_t b = a; b <= stream.size(); ++b)
      ASSERT_EQ(cut({a, b}), expected) << a << " " << b;
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < stream.size(); ++i) everyByte.push_back(i);
  EXPECT_EQ(cut(everyByte), expected);
}

TEST(SecretMask, AWholeTextKeepsAStartOfASecretAtItsEnd) {
  EXPECT_EQ(SecretMask::MaskText("a pw b pw", {"pw"}), "a ******** b ********");
  EXPECT_EQ(SecretMask::MaskText("step up", {"pw"}), "step up");
  EXPECT_EQ(SecretMask::MaskText("ppp 1 welogin u", {}, kMarkers), "ppp 1 welogin u");
  SecretMask stream;
  std::string out = stream.Take("step up", {"pw"});
  out += stream.End();
  EXPECT_EQ(out, "step u********");
}

}  // namespace
}  // namespace quorvik
