// Checks of the words of a command line, shared by the command families: a
// family answers a line whose words fail them with an "ERROR: " line, the
// way the router refuses a malformed command.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace quorvik::sim {

// A decimal number low..high written with digits only (leading zeros allowed).
std::optional<int> ParseNumber(std::string_view word, int low, int high);
// Four decimal fields 0..255 joined by "." ("192.168.1.1").
bool IsDottedQuad(std::string_view word);
// Four hexadecimal fields 0..ff joined by ":" ("ff:ff:ff:0"), as masks are given.
bool IsColonHexMask(std::string_view word);
// "VPI<separator>VCI" with VPI 0..255 and VCI 0..65535 ("0.35", "8/35").
std::optional<std::pair<int, int>> ParsePvc(std::string_view word, char separator);

}  // namespace quorvik::sim
