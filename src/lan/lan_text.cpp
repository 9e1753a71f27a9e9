#include "lan/lan_text.h"

#include "reply/reply_text.h"

namespace quorvik {

std::string DottedForm(const AddressBoxes& boxes) {
  if (!AllBoxesFilled(boxes)) return {};
  return JoinQuad(boxes, ".");
}

}  // namespace quorvik
