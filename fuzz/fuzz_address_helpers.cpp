// Every address and reply-text helper on the input, with the properties that
// tie them together: a mask read from colon-hex, or an address read from a
// quad, written out in any of its forms reads back as the same four values;
// an octet box converted to hex reads back as its value; all-digit text is a
// plain number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "reply/reply_text.h"
#include "wan/ipv4.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string input(reinterpret_cast<const char*>(data), size);

  if (IsAllDigits(input)) Check(IsPlainNumber(input));

  const bool octet = IsOctetText(input);
  const std::string box = TrimmedBox(input);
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

  // A mask read from the router's colon-hex reads back the same from each
  // of the forms it is written in; so does any address read from a quad.
  if (const std::optional<Ipv4> mask = Ipv4::FromColonHex(input)) {
    Check(Ipv4::FromColonHex(mask->ColonHex()) == mask);
    Check(Ipv4::FromQuad(mask->ColonDecimal(), ':') == mask);
    Check(Ipv4::FromQuad(mask->Dotted(), '.') == mask);
    Check(mask->ColonDecimal().size() <= 15);
  }
  for (const char separator : {'.', ':'}) {
    const std::optional<Ipv4> quad = Ipv4::FromQuad(input, separator);
    Check(quad.has_value() == IsOctetQuad(input, separator));
    if (quad) Check(Ipv4::FromBoxes(quad->Boxes()) == quad);
  }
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
