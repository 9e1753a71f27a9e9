// Masking secrets and the words secret markers point at in a byte stream
// cut into pieces anywhere, and in a whole text.
#include "channel/secret_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvik {
namespace {

const std::vector<SecretMarker> kMarkers = {
    {"access write ", 0}, {"welogin ", 1}, {"ip snmp access delete ", 0, true}};

// A secret is masked where it stands as one, never wherever its characters
// happen to appear: a one-character password leaves every other text
// readable.
TEST(SecretMask, MasksASecretOnlyWhereItStandsAsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> secrets;
    std::string text;
    std::string out;
  };
  const Case cases[] = {
      {"a one-character password in a route line",
       {"1"},
       "ip route add lab1 10.1.0.0 192.168.1.1 ff:ff:ff:0 1 0 \r\n",
       "ip route add lab1 10.1.0.0 192.168.1.1 ff:ff:ff:0 1 0 \r\n"},
      {"the PPP password inside the user name",
       {"demo"},
       "batch add ppp 1 welogin demo@isp demo\r\n",
       "batch add ppp 1 welogin demo@isp ********\r\n"},
      {"a path holding the password",
       {"1"},
       "/tmp/x1/router-snapshot.txt",
       "/tmp/x1/router-snapshot.txt"},
      {"a known write community in a delete line",
       {"tiger"},
       "ip snmp access delete tiger 10.0.0.9\r\n",
       "ip snmp access delete ******** 10.0.0.9\r\n"},
      {"a read community in a delete line",
       {"tiger"},
       "ip snmp access delete tigers 10.0.0.9\r\n",
       "ip snmp access delete tigers 10.0.0.9\r\n"},
      {"a read community that is a start of a known one",
       {"tiger"},
       "ip snmp access delete tig\r\n",
       "ip snmp access delete tig\r\n"},
      {"no secrets at all", {"", ""}, "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretMask mask;
    std::string out = mask.Take(c.text, c.secrets, kMarkers);
    out += mask.End();
    EXPECT_EQ(out, c.out);
    EXPECT_FALSE(mask.holding());
    EXPECT_EQ(SecretMask::MaskText(c.text, c.secrets, kMarkers), c.out);
  }
}

// What each piece gives out as it comes, and at the end.
TEST(SecretMask, HoldsOnlyWhatLaterBytesDecide) {
  struct Case {
    const char* name;
    std::vector<std::string> secrets;
    std::vector<std::string> pieces;
    std::vector<std::string> out;  // what each Take gives, then End
  };
  const Case cases[] = {
      {"a marker over two pieces",
       {},
       {"access wr", "ite tiger\r\n"},
       {"", "access write ********\r\n", ""}},
      {"a masked word is given out at its first byte",
       {},
       {"welogin u p", "w\r\n"},
       {"welogin u ********", "\r\n", ""}},
      {"a start of a marker that turns out not to be one",
       {},
       {"acc", "ount"},
       {"", "account", ""}},
      {"a known secret in a delete line a byte at a time",
       {"ab"},
       {"ip snmp access delete a", "b", " x"},
       {"ip snmp access delete ", "", "******** x", ""}},
      {"the end gives a held start out as the mask", {}, {"ok access wri"}, {"ok ", "********"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretMask mask;
    std::vector<std::string> out;
    for (const std::string& piece : c.pieces) out.push_back(mask.Take(piece, c.secrets, kMarkers));
    out.push_back(mask.End());
    EXPECT_EQ(out, c.out);
    EXPECT_FALSE(mask.holding());
  }
}

// Every way of cutting a stream gives the same bytes out.
TEST(SecretMask, TheOutputDoesNotDependOnTheCuts) {
  const std::vector<std::string> secrets = {"sa", "s"};
  const std::string stream = "a welogin s sa\nd ss d s";
  const std::vector<SecretMarker> markers = {{"welogin ", 1}, {"d ", 0, true}};
  SecretMask whole;
  std::string expected = whole.Take(stream, secrets, markers);
  expected += whole.End();
  EXPECT_EQ(expected, "a welogin s ********\nd ss d ********");
  EXPECT_EQ(SecretMask::MaskText(stream, secrets, markers), expected);
  for (unsigned cuts = 0; cuts < (1u << (stream.size() - 1)); ++cuts) {
    SecretMask mask;
    std::string out, piece;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      piece += stream[i];
      if (cuts & (1u << i)) {
        out += mask.Take(piece, secrets, markers);
        piece.clear();
      }
    }
    out += mask.Take(piece, secrets, markers);
    out += mask.End();
    ASSERT_EQ(out, expected) << cuts;
  }
}

// The echo of the password typed at the login prompt is masked however it
// comes; what is no echo of it is not.
TEST(SecretMask, MaskEchoMasksTheEchoOfThePassword) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string out;
  };
  const Case cases[] = {
      {"an echo", {"s3 cret\r\n> "}, "********\r\n> "},
      {"a byte at a time", {"s", "3", " ", "cret", "\r", "\n> "}, "********\r\n> "},
      {"no echo", {"\r\nwelcome s3 cret\r\n> "}, "\r\nwelcome s3 cret\r\n> "},
      {"the prompt at once", {"> "}, "> "},
      {"a start of it when the stream ends", {"s3 c"}, "********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretMask mask;
    std::string out = mask.Take("Password: ", {"s3 cret"}, kMarkers);
    out += mask.MaskEcho("s3 cret", {"s3 cret"}, kMarkers);
    for (const std::string& piece : c.pieces) out += mask.Take(piece, {"s3 cret"}, kMarkers);
    out += mask.End();
    EXPECT_EQ(out, "Password: " + c.out);
  }
  // What was held before is given out as it is.
  SecretMask mask;
  std::string out = mask.Take("acc", {}, kMarkers);
  out += mask.MaskEcho("pw", {}, kMarkers);
  out += mask.Take("pw\r\n", {}, kMarkers);
  EXPECT_EQ(out, "acc********\r\n");
}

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
       "1 welogin u ********\r\n"},
      {"a secret as the skipped word",
       {"admin"},
       "1 welogin admin admin\r\n",
       "1 welogin admin ********\r\n"},
      {"a secret running past the masked word's end",
       {"ab cd"},
       "welogin u ab cd x\r\n",
       "welogin u ******** x\r\n"},
      {"a text masked before keeps what follows the mask",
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

// A box quotes a line with a secret: the quotation and what follows it
// stay; a stream cannot tell a closing quote from a secret's last byte,
// so there the word is swallowed to its end.
TEST(SecretMask, AWholeTextKeepsTheTextAroundAMaskedSecret) {
  EXPECT_EQ(SecretMask::MaskText("the line \"ip snmp access write tiger\" answering \"ERROR\"", {},
                                 kMarkers),
            "the line \"ip snmp access write ********\" answering \"ERROR\"");
  EXPECT_EQ(SecretMask::MaskText("refused \"welogin u pw\", then", {}, kMarkers),
            "refused \"welogin u ********\", then");
  // A quote inside the secret is part of it.
  EXPECT_EQ(SecretMask::MaskText("\"access write ti\"ger\".", {}, kMarkers),
            "\"access write ********\".");
  // A known secret ending in a quote is masked whole.
  EXPECT_EQ(SecretMask::MaskText("\"ip snmp access delete ab\"\" x", {"ab\""}, kMarkers),
            "\"ip snmp access delete ********\" x");
  SecretMask stream;
  std::string out = stream.Take("\"welogin u pw\" failed", {}, kMarkers);
  out += stream.End();
  EXPECT_EQ(out, "\"welogin u ******** failed");
}

// A stream with secrets and markers gives the same bytes out however it is
// cut: at any one point, at any two, a byte at a time.
TEST(SecretMask, MarkersWorkAcrossEveryCut) {
  const std::vector<std::string> secrets = {"s3cret", "ssa"};
  const std::string stream =
      "list\r\naccess write tiger 1.2.3.4\r\n1 welogin ssa s3cret\r\n"
      "1 welogin user pw\r\nab s3cret\r\naccess write ********x\r\n"
      "ip snmp access delete ssa 1.2.3.4\r\nip snmp access delete ss\r\n> ";
  const std::string expected =
      "list\r\naccess write ******** 1.2.3.4\r\n1 welogin ssa ********\r\n"
      "1 welogin user ********\r\nab s3cret\r\naccess write ********x\r\n"
      "ip snmp access delete ******** 1.2.3.4\r\nip snmp access delete ss\r\n> ";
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

TEST(SecretMask, AWholeTextKeepsAStartOfAMarkerAtItsEnd) {
  EXPECT_EQ(SecretMask::MaskText("a pw b pw", {"pw"}), "a pw b pw");
  EXPECT_EQ(SecretMask::MaskText("ppp 1 welogin u", {}, kMarkers), "ppp 1 welogin u");
  EXPECT_EQ(SecretMask::MaskText("set access wri", {}, kMarkers), "set access wri");
  SecretMask stream;
  std::string out = stream.Take("set access wri", {}, kMarkers);
  out += stream.End();
  EXPECT_EQ(out, "set ********");
}

}  // namespace
}  // namespace quorvik
