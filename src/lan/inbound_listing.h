// The router's inbound NAT rule list ("nat inbound list") read into rows,
// and the interface name a new rule goes on. Pure functions: text in,
// values out; no channel, no form.
//
// ParseInboundList reads the reply the way the Inbound dialog shows it:
// the text is taken in upper case; each entry starts after the next rule
// number (a run of digits) and runs to the next "\n"; its interface is the
// last of the interface keys found in it, looked for in this order: BRIDGE,
// ETHERNET, IPOA, R1483 (which also drops the entry up to and including
// that key), PPP_DEVICE, PPPOE_DEVICE, WAN1 to WAN8, WANIPOA1 to WANIPOA8,
// WANDEVICE (every interface the console's own set-ups create is one of
// them). An entry naming none of them is a rule on an interface the console
// does not know ("eth1") when it holds a port word (a digit first, TCP or
// UDP in it) after a name: the name is the word before the port word, as
// the router lists it (letter case kept), so such a rule hides no rule
// after it. Its Port/Proto runs
// from the first digit up to and including the first TCP (then UDP), minus
// anything before a space in it (the 1 of WAN1); the New IP Addr is what
// follows, without "\r", cut before any "(", leading spaces kept. An entry
// that is no rule (no interface key, and no name and port word) ends the
// list there; so does a rule number with no "\n" after it. The work is
// linear in the size of the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct InboundRule {
  std::string interfaceName;  // "ppp_device", "wan1", ..., or as listed ("eth1")
  std::string portProto;      // "80/TCP"
  std::string hostAddress;    // "  192.168.1.2" (as listed, leading spaces kept)

  bool operator==(const InboundRule&) const = default;
};

// The rules in the router's order: rules[i] is the router's rule i + 1.
std::vector<InboundRule> ParseInboundList(std::string_view listText);

// The rows of the dialog's list: interface, Port/Proto, New IP Addr.
std::vector<std::vector<std::string>> InboundRows(const std::vector<InboundRule>& rules);

// The WAN interface that new rules go on for the Line Configuration page's
// encapsulation index (0 "RFC 1483 Bridged" .. 4 "RFC2516 (PPPoE)");
// nullopt outside 0..4 (Transparent Bridge has no WAN interface).
std::optional<std::string_view> InboundInterfaceName(int encapsulationIndex);

}  // namespace quorvik
