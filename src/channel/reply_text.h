// Free functions on text: checks for what the user typed into number and
// address boxes, conversions between the address forms (dotted decimal,
// colon-decimal, the router's colon-hex), and FindLineWord, the parser that
// takes values out of the router's printed replies.
//
// They hold no state and never read out of bounds on any input. Where a
// function writes back into its argument (in/out), the caller's string
// changes. Searches are exact and case-sensitive.
#pragma once

#include <string>

namespace quorvik {

bool IsAllDigits(const std::string& text);
bool IsPlainNumber(const std::string& text);
bool IsOctetText(std::string& box);
bool OctetTextToHex(std::string& box);
bool ColonDecimalToColonHex(std::string& text);
bool ColonHexToColonDecimal(std::string& text);
int HexTextToInt(const std::string& text);
void SplitColonQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                    std::string& d);
void SplitDottedQuad(const std::string& text, std::string& a, std::string& b, std::string& c,
                     std::string& d);
bool ParseVpciField(std::string& word, std::string& vpi, std::string& vci);
bool FindLineWord(const std::string& reply, const std::string& key, int n, int k,
                  std::string& out);

}  // namespace quorvik
