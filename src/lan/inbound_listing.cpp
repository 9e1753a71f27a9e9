#include "lan/inbound_listing.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "reply/reply_text.h"

#include "reply/reply_text.h"

namespace quorvik {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t FindDigit(std::string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (IsDigit(text[i])) return i;
  }
  return kNone;
}

// Letters only, so that bytes outside ASCII stay as they are whatever the
// locale.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The interface an entry names: each key found overrides the ones before
// it, so a more particular name wins over one it contains (WANIPOA2 holds
// IPOA). R1483 also drops the entry up to and including the key, so that
// what follows it is read from there on. Empty when no key is found.
std::string_view InterfaceOf(std::string_view& entry) {
  // Every interface the console's own set-ups create (the Line
  // Configuration page and the Multiple PVC dialog), after the three older
  // keys; numbered ones up to the eight PVCs the dialog can set up.
  struct Key {
    std::string_view key, name;
  };
  static constexpr Key kBefore[] = {
      {"BRIDGE", "bridge"}, {"ETHERNET", "ethernet"}, {"IPOA", "ipoa"}};
  static constexpr Key kAfter[] = {
      {"PPP_DEVICE", "ppp_device"},
      {"PPPOE_DEVICE", "pppoe_device"},
      {"WAN1", "wan1"},
      {"WAN2", "wan2"},
      {"WAN3", "wan3"},
      {"WAN4", "wan4"},
      {"WAN5", "wan5"},
      {"WAN6", "wan6"},
      {"WAN7", "wan7"},
      {"WAN8", "wan8"},
      {"WANIPOA1", "wanIPOA1"},
      {"WANIPOA2", "wanIPOA2"},
      {"WANIPOA3", "wanIPOA3"},
      {"WANIPOA4", "wanIPOA4"},
      {"WANIPOA5", "wanIPOA5"},
      {"WANIPOA6", "wanIPOA6"},
      {"WANIPOA7", "wanIPOA7"},
      {"WANIPOA8", "wanIPOA8"},
      {"WANDEVICE", "wandevice"},
  };
  std::string_view name;
  for (const Key& k : kBefore) {
    if (Contains(entry, k.key)) name = k.name;
  }
  constexpr std::string_view kR1483 = "R1483";
  if (const std::size_t at = entry.find(kR1483); at != kNone) {
    name = "r1483";
    entry.remove_prefix(at + kR1483.size());
  }
  for (const Key& k : kAfter) {
    if (Contains(entry, k.key)) name = k.name;
  }
  return name;
}

// Port/Proto and New IP Addr from the entry after its interface was read.
InboundRule ReadRule(std::string_view name, std::string_view entry) {
  if (const std::size_t digit = FindDigit(entry); digit != kNone) entry.remove_prefix(digit);
  std::string_view portProto = entry;
  for (const std::string_view protocol : {std::string_view("TCP"), std::string_view("UDP")}) {
    const std::size_t at = entry.find(protocol);
    if (at == kNone) continue;
    portProto = entry.substr(0, at + protocol.size());
    // What stands before a space is not the port: the digit of an
    // interface name such as WAN1 is the first digit of the entry.
    if (const std::size_t space = portProto.find(' '); space != kNone) {
      portProto.remove_prefix(space);
      while (!portProto.empty() && portProto.front() == ' ') portProto.remove_prefix(1);
    }
    entry.remove_prefix(at + protocol.size());
  }
  std::string host;
  for (const char c : entry) {
    if (c == '(') break;
    if (c != '\r') host += c;
  }
  return {std::string(name), std::string(portProto), std::move(host)};
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A rule on an interface the console does not know ("eth1"): the entry
// holds a port word (a digit first, TCP or UDP in it) with a name before
// it, and the name is shown as the router lists it. `upper` and `listed`
// are the same entry in upper case and as listed. Nothing when the entry
// is not a rule: no port word, or nothing before it.
std::optional<InboundRule> UnknownInterfaceRule(std::string_view upper, std::string_view listed) {
  std::size_t nameStart = kNone;
  std::size_t nameEnd = kNone;
  std::size_t i = 0;
  while (i < upper.size()) {
    while (i < upper.size() && IsBlank(upper[i])) ++i;
    if (i == upper.size()) break;
    std::size_t end = i;
    while (end < upper.size() && !IsBlank(upper[end])) ++end;
    const std::string_view word = upper.substr(i, end - i);
    if (IsDigit(word.front()) && (Contains(word, "TCP") || Contains(word, "UDP"))) {
      if (nameStart == kNone) return std::nullopt;
      const std::string name(listed.substr(nameStart, nameEnd - nameStart));
      return ReadRule(name, upper.substr(nameEnd));
    }
    nameStart = i;
    nameEnd = end;
    i = end;
  }
  return std::nullopt;
}

}  // namespace

std::vector<InboundRule> ParseInboundList(std::string_view listText) {
  // Upper case once for the whole text; every search below moves forward
  // from where the last one ended.
  const std::string text = UpperAscii(listText);
  std::vector<InboundRule> rules;
  std::size_t at = 0;
  for (;;) {
    std::size_t start = FindDigit(text, at);
    if (start == kNone) break;
    // The whole rule number, so that rules from 10 on do not leave digits
    // of their number in front of the entry.
    while (start < text.size() && IsDigit(text[start])) ++start;
    const std::size_t end = text.find('\n', start);
    if (end == kNone) break;
    std::string_view entry(text.data() + start, end - start);
    at = end;
    const std::string_view wholeEntry = entry;
    const std::string_view name = InterfaceOf(entry);
    if (name.empty()) {
      std::optional<InboundRule> rule =
          UnknownInterfaceRule(wholeEntry, listText.substr(start, end - start));
      if (!rule) break;
      rules.push_back(std::move(*rule));
      continue;
    }
    rules.push_back(ReadRule(name, entry));
  }
  return rules;
}

std::vector<std::vector<std::string>> InboundRows(const std::vector<InboundRule>& rules) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(rules.size());
  for (const InboundRule& rule : rules) {
    rows.push_back({rule.interfaceName, rule.portProto, rule.hostAddress});
  }
  return rows;
}

std::optional<std::string_view> InboundInterfaceName(int encapsulationIndex) {
  static constexpr std::array<std::string_view, 5> kNames = {"wandevice", "wan1", "wanIPOA1",
                                                             "ppp_device", "ppp_device"};
  if (encapsulationIndex < 0 || encapsulationIndex >= static_cast<int>(kNames.size())) {
    return std::nullopt;
  }
  return kNames[static_cast<std::size_t>(encapsulationIndex)];
}

}  // namespace quorvik
