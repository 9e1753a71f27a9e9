#include "lan/lan_text.h"

#include <algorithm>

#include "reply/reply_text.h"

namespace quorvik {

std::string DottedForm(const AddressBoxes& boxes) {
  if (!AllBoxesFilled(boxes)) return {};
  return JoinQuad(boxes, ".");
}

std::optional<std::vector<std::string>> AddedRow(
    const std::vector<std::vector<std::string>>& before,
    const std::vector<std::vector<std::string>>& after) {
  std::vector<std::vector<std::string>> unmatched = before;
  for (const std::vector<std::string>& row : after) {
    const auto it = std::find(unmatched.begin(), unmatched.end(), row);
    if (it == unmatched.end()) return row;
    unmatched.erase(it);
  }
  return std::nullopt;
}

}  // namespace quorvik
