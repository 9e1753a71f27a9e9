#include "reply/reply_text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

namespace {
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void Trim(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsBlank(text[begin])) ++begin;
  text = text.substr(begin, end - begin);
}

// The value of an octet word; -1 when the text is not one to three digits
// or passes 255.
int OctetValue(std::string_view text) {
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : -1;
}

// Trims the box and reads it as an octet; false when it is not 0..255.
bool ReadOctet(std::string& box, int& value) {
  Trim(box);
  value = OctetValue(box);
  return value >= 0;
}

std::vector<std::string_view> NonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) end = text.size();
    if (end > begin) pieces.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return pieces;
}

void SplitQuad(const std::string& text, char separator, std::string& a, std::string& b,
               std::string& c, std::string& d) {
  if (text.empty()) return;
  std::string* outs[] = {&a, &b, &c, &d};
  for (std::string* out : outs) out->assign(1, ' ');
  const auto pieces = NonEmptyPieces(text, separator);
  for (std::size_t i = 0; i < pieces.size() && i < 4; ++i) *outs[i] = std::string(pieces[i]);
}
}  // namespace

bool IsAllDigits(const std::string& text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsNumberUpTo(std::string_view text, unsigned max) {
  const std::size_t digits = std::to_string(max).size();
  if (text.empty() || text.size() > digits) return false;
  unsigned value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= max;
}

bool IsPlainNumber(const std::string& text) {
  std::string withoutDot;
  int dots = 0;
  for (char c : text) {
    if (c == '.') {
      ++dots;
    } else {
      withoutDot += c;
    }
  }
  if (dots > 1) return false;
  if (dots == 1 && (text.front() == '.' || text.back() == '.')) return false;
  return IsAllDigits(withoutDot);
}

bool IsOctetText(std::string_view box) {
  return OctetValue(TrimmedBox(box)) >= 0;
}

std::string TrimmedBox(std::string_view box) {
  std::string text(box);
  Trim(text);
  return text;
}

AddressBoxes TrimmedBoxes(const AddressBoxes& boxes) {
  AddressBoxes trimmed;
  for (std::size_t i = 0; i < boxes.size(); ++i) trimmed[i] = TrimmedBox(boxes[i]);
  return trimmed;
}

std::string OctetNumberText(std::string_view box) {
  std::string text = TrimmedBox(box);
  const int value = OctetValue(text);
  return value >= 0 ? std::to_string(value) : text;
}

AddressBoxes OctetNumbers(const AddressBoxes& boxes) {
  AddressBoxes numbers;
  for (std::size_t i = 0; i < boxes.size(); ++i) numbers[i] = OctetNumberText(boxes[i]);
  return numbers;
}

bool IsOctetWord(std::string_view text) {
  return OctetValue(text) >= 0;
}

bool IsOctetQuad(std::string_view text, char separator) {
  for (int field = 0; field < 4; ++field) {
    const std::size_t end = text.find(separator);
    if ((end == std::string_view::npos) != (field == 3)) return false;
    if (!IsOctetWord(text.substr(0, end))) return false;
    if (end != std::string_view::npos) text.remove_prefix(end + 1);
  }
  return true;
}

bool OctetTextToHex(std::string& box) {
  int value = 0;
  if (!ReadOctet(box, value)) return false;
  char hex[8];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value));
  box = hex;
  return true;
}

int HexTextToInt(const std::string& text) {
  // Unsigned arithmetic: a long text wraps as a 32-bit value would, without
  // undefined behaviour.
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      continue;
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<int>(value);
}

void SplitColonQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                    std::string& d) {
  SplitQuad(text, ':', a, b, c, d);
}

bool AllBoxesFilled(const AddressBoxes& boxes) {
  for (const std::string& box : boxes) {
    if (box.empty()) return false;
  }
  return true;
}

bool AllOctets(const AddressBoxes& boxes) {
  for (const std::string& box : boxes) {
    if (!IsOctetWord(box)) return false;
  }
  return true;
}

bool IsCommandWord(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7e || c == '>') return false;
  }
  return true;
}

std::string JoinQuad(const AddressBoxes& boxes, std::string_view separator) {
  std::string joined = boxes[0];
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    joined.append(separator);
    joined.append(boxes[i]);
  }
  return joined;
}

void SplitDottedQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                     std::string& d) {
  SplitQuad(text, '.', a, b, c, d);
}

bool ParseVpciField(std::string& word, std::string& vpi, std::string& vci) {
  static constexpr std::string_view kField = "/vpci=";
  std::string rest = word;
  const std::size_t field = rest.find(kField);
  if (field != std::string::npos) rest.erase(0, field + kField.size());

  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) {
    vci.clear();
  } else {
    vci = rest.substr(dot + 1);
    rest.erase(dot);
  }
  const std::size_t apostrophe = vci.find('\'');
  if (apostrophe != std::string::npos) vci.erase(apostrophe);
  word = rest;
  vpi = rest;
  return true;
}

bool FindLineWord(const std::string& reply, const std::string& key, int n, int k,
                  std::string& out) {
  if (n < 1) return false;
  std::string line;
  int matches = 0;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t lf = reply.find('\n', begin);
    if (lf == std::string::npos) return false;  // text after the last "\n" is no line
    const std::string_view piece(reply.data() + begin, lf + 1 - begin);
    begin = lf + 1;
    if (piece.find(key) != std::string_view::npos && ++matches == n) {
      for (char c : piece) {
        if (c != '\r' && c != '\n') line += c;
      }
      break;
    }
  }

  for (int i = 0; i < k; ++i) {
    out = line;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) break;
    out.erase(space);
    line.erase(0, space + 1);
    std::size_t blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') ++blanks;
    line.erase(0, blanks);
  }
  return true;
}

}  // namespace quorvik
