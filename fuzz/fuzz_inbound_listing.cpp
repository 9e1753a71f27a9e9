// ParseInboundList on any text: every row names one of the interfaces it
// knows (the three older keys and every interface the console creates) or
// one word of the text as listed, no cell runs past its entry's line, the
// address holds no CR and no "(", there are never more rows than line ends,
// and the letter case of the text changes nothing but the letter case of
// the names it does not know.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lan/inbound_listing.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A name the router listed: one word, found in the text as it stands.
bool ListedWord(const std::string& name, std::string_view text) {
  return !name.empty() && name.find_first_of(" \t\r\n") == std::string::npos &&
         text.find(name) != std::string_view::npos;
}

bool KnownInterface(const std::string& name) {
  for (const char* known :
       {"ethernet", "ipoa", "r1483", "bridge", "ppp_device", "pppoe_device", "wandevice"}) {
    if (name == known) return true;
  }
  for (int n = 1; n <= 8; ++n) {
    if (name == "wan" + std::to_string(n) || name == "wanIPOA" + std::to_string(n)) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<InboundRule> rules = ParseInboundList(text);

  std::size_t lineEnds = 0;
  for (const char c : text) lineEnds += c == '\n' ? 1 : 0;
  Check(rules.size() <= lineEnds);
  for (const InboundRule& rule : rules) {
    Check(KnownInterface(rule.interfaceName) || ListedWord(rule.interfaceName, text));
    Check(rule.portProto.find('\n') == std::string::npos);
    Check(rule.hostAddress.find_first_of("\n\r(") == std::string::npos);
  }

  std::string swapped(text);
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  std::vector<InboundRule> swappedRules = ParseInboundList(swapped);
  Check(swappedRules.size() == rules.size());
  for (std::size_t i = 0; i < rules.size() && i < swappedRules.size(); ++i) {
    Check(Lower(swappedRules[i].interfaceName) == Lower(rules[i].interfaceName));
    Check(swappedRules[i].portProto == rules[i].portProto);
    Check(swappedRules[i].hostAddress == rules[i].hostAddress);
  }
  return 0;
}
