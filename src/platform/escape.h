// EscapeBytes: router text made printable on one line. Backslash, CR, LF
// and tab become \\ \r \n \t; every other byte below 0x20 or above 0x7e
// becomes \xHH (lower-case hex). The text front end's records and the
// transcript both use this form.
#pragma once

#include <string>
#include <string_view>

namespace quorvik {

std::string EscapeBytes(std::string_view bytes);

// The reverse for command-line arguments: \r \n \t \\ and \xHH are unescaped,
// any other backslash sequence is kept as it stands. nullopt-free: a bad
// \x (not two hex digits) is kept literally.
std::string UnescapeC(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other byte.
int HexDigitValue(char c);

}  // namespace quorvik
