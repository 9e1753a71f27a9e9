#include "lan/lan_text.h"

#include "channel/reply_text.h"

namespace quorvik {

bool AllBoxesFilled(const AddressBoxes& boxes) {
  for (const std::string& box : boxes) {
    if (box.empty()) return false;
  }
  return true;
}

std::string DottedForm(const AddressBoxes& boxes) {
  if (!AllBoxesFilled(boxes)) return {};
  return JoinQuad(boxes, ".");
}

bool IsCommandWord(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7e) return false;
  }
  return true;
}

}  // namespace quorvik
