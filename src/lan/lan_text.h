// What the LAN pages share: the dotted form of a four-box address, and the
// result of building one command line from a page's values. (The box and
// command-word checks are the channel's text helpers.)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reply/reply_text.h"

namespace quorvik {

// box1.box2.box3.box4 when all four boxes are filled; otherwise empty.
std::string DottedForm(const AddressBoxes& boxes);

// One command line built from a page's values: the line (with its line
// end), or the message of the first check that failed. Both empty: there is
// nothing to send and nothing to say.
struct BuiltLine {
  std::string line;
  std::string error;
};

// The row a list holds after an Add that it did not hold before (the first
// one, as rows may repeat); nullopt when there is none.
std::optional<std::vector<std::string>> AddedRow(
    const std::vector<std::vector<std::string>>& before,
    const std::vector<std::vector<std::string>>& after);

}  // namespace quorvik
