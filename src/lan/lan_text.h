// Text rules the LAN pages share: the dotted form of a four-box address,
// the check for a word that goes into a command line as one word, and the
// result of building one command line from a page's values.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvik {

using AddressBoxes = std::array<std::string, 4>;

// True when none of the four boxes is empty.
bool AllBoxesFilled(const AddressBoxes& boxes);
// box1.box2.box3.box4 when all four boxes are filled; otherwise empty.
std::string DottedForm(const AddressBoxes& boxes);

// True when every character is printable ASCII other than the space
// (0x21..0x7e): such a text stays one word of the command line it goes
// into and cannot end the line early. The empty text passes.
bool IsCommandWord(std::string_view text);

// One command line built from a page's values: the line (with its line
// end), or the message of the first check that failed. Both empty: there is
// nothing to send and nothing to say.
struct BuiltLine {
  std::string line;
  std::string error;
};

}  // namespace quorvik
