// Free functions on text: checks for what the user typed into number and
// address boxes, an octet box into the router's hexadecimal, and
// FindLineWord, the parser that takes values out of the router's printed
// replies (addresses themselves are Ipv4 values, wan/ipv4.h).
//
// They hold no state and never read out of bounds on any input. Where a
// function writes back into its argument (in/out), the caller's string
// changes. Searches are exact and case-sensitive.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvik {

// The four boxes of an address, as a form holds them.
using AddressBoxes = std::array<std::string, 4>;

bool IsAllDigits(const std::string& text);
// Digits only, no more of them than `max` has (leading zeros count), with
// a value 0..max: "255" and "007" pass for 255, "0255", "256" and "" fail.
bool IsNumberUpTo(std::string_view text, unsigned max);
bool IsPlainNumber(const std::string& text);
// The one octet rule of a box a person typed: white space at either end
// aside, one to three digits with a value 0..255 and nothing else (not an
// empty box, not "1;x"). The box is not changed: where its text goes into
// a line, the caller takes TrimmedBox of it.
bool IsOctetText(std::string_view box);
// The box without the white space at either end of it.
std::string TrimmedBox(std::string_view box);
// Each of the four boxes so.
AddressBoxes TrimmedBoxes(const AddressBoxes& boxes);
// What a box that passes IsOctetText puts into a command line: its number,
// as the router reads an address ("01" is "1", " 7" is "7"); any other box
// trimmed.
std::string OctetNumberText(std::string_view box);
// Each of the four boxes so.
AddressBoxes OctetNumbers(const AddressBoxes& boxes);
// The same test; a box that passes becomes lower-case hexadecimal (one
// that does not is left trimmed).
bool OctetTextToHex(std::string& box);
// One to three digits with a value 0..255, nothing else, nothing trimmed:
// how a router's address is checked before it is shown or sent again.
bool IsOctetWord(std::string_view text);
// Four IsOctetWord fields joined by separator ("192.168.1.1" for '.',
// "255:255:255:0" for ':').
bool IsOctetQuad(std::string_view text, char separator);
// A hexadecimal text's value, its other characters skipped ("a-B" is 0xab,
// "" is 0); a long text wraps as a 32-bit value would.
int HexTextToInt(const std::string& text);
void SplitColonQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                    std::string& d);

// The four boxes joined by `separator` ("." for the dotted form, ":" for
// the colon forms), whatever they hold.
std::string JoinQuad(const AddressBoxes& boxes, std::string_view separator);
// True when none of the four boxes is empty.
bool AllBoxesFilled(const AddressBoxes& boxes);
// True when every box holds an octet as IsOctetWord has it.
bool AllOctets(const AddressBoxes& boxes);

// True when every character is printable ASCII other than the space and
// ">" (0x21..0x7e less ">"): such a text stays one word of the command line
// it goes into and cannot end the line or start another, and the router's
// listings that show it back hold no ">" but their prompt, where the list
// reads end. The empty text passes.
bool IsCommandWord(std::string_view text);
void SplitDottedQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                     std::string& d);
// Takes ".../vpci=VPI.VCI'..." apart: word and vpi become the VPI text, vci
// the VCI text (cut at an apostrophe). Without "/vpci=" the whole word is
// taken apart the same way; without a "." after it, word and vpi hold all of
// it and vci is empty. Always true.
bool ParseVpciField(std::string& word, std::string& vpi, std::string& vci);
bool FindLineWord(const std::string& reply, const std::string& key, int n, int k, std::string& out);

// True when key stands anywhere in text (exact, case-sensitive).
inline bool Contains(std::string_view text, std::string_view key) {
  return text.find(key) != std::string_view::npos;
}

}  // namespace quorvik
