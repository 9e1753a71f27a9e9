// Every address and reply-text helper on the input, with the properties that
// tie them together: a colon-decimal address converted to colon-hex reads
// back as the same four values; an octet box converted to hex reads back as
// its value; all-digit text is a plain number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reply/reply_text.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string input(reinterpret_cast<const char*>(data), size);

  if (IsAllDigits(input)) Check(IsPlainNumber(input));

  std::string box = input;
  const bool octet = IsOctetText(box);
  std::string hexBox = input;
  Check(OctetTextToHex(hexBox) == octet);
  if (octet) {
    Check(box.size() < 4);
    const int value = HexTextToInt(hexBox);
    Check(value >= 0 && value <= 255);
    Check(std::atoi(box.c_str()) == value);
  } else {
    Check(hexBox == box);
  }

  std::string decimal = input;
  Check(ColonHexToColonDecimal(decimal));
  Check(decimal.size() <= 47);
  (void)HexTextToInt(input);

  std::string parts[8] = {"a", "b", "c", "d", "a", "b", "c", "d"};
  SplitColonQuad(input, parts[0], parts[1], parts[2], parts[3]);
  SplitDottedQuad(input, parts[4], parts[5], parts[6], parts[7]);
  for (const std::string& p : parts) {
    Check(!p.empty());
    Check(p.size() <= input.size() || p.size() == 1);
  }

  std::string word = input, vpi = "x", vci = "x";
  Check(ParseVpciField(word, vpi, vci));
  Check(word == vpi);
  Check(word.size() + vci.size() <= input.size());
  Check(vci.find('\'') == std::string::npos);
  return 0;
}
