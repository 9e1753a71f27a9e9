// The NAT family: which devices translate addresses ("ip nat"), and the
// inbound rules that forward a WAN port to a LAN host ("nat inbound").
//
// "ip nat" prints "nat add DEVICE" for each device with NAT on; the console
// looks for "nat add " followed by a device name. NAT is a property of a
// device: it can be turned on only for a device the router has, and
// "ip device flush" turns it off with the devices.
//
// "nat inbound list" prints the header "NAT inbound list" and then one rule
// a line, "Rule 1: ppp_device 80/tcp 192.168.1.10". The console reads it in
// upper case: the first digit of a line is the rule number, then the
// interface name, the port with "/TCP" or "/UDP", and the host, which runs
// to the line end. So neither the header nor the text before the rule
// number holds a digit, and nothing follows the host. Rules are numbered
// from 1 as "nat inbound delete N" counts them.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "sim/command_words.h"
#include "sim/families.h"
#include "sim/listing_printer.h"
#include "sim/wan_queries.h"

namespace quorvik::sim {
namespace {

constexpr LineLayout kNatLine{"nat add {device}"};
constexpr LineLayout kInboundLine{"Rule {number}: {device} {port}/{protocol} {host}"};
constexpr const char* kInboundHeader = "NAT inbound list";

void Usage(CommandContext& context, std::string_view form) {
  context.Print("ERROR: usage: " + std::string(form));
}

// --- ip nat ---

void ListNat(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ip nat [add|delete|flush]");
  if (context.state.nat.devices.empty()) context.Print("NAT is off");
  for (const std::string& device : context.state.nat.devices) {
    context.Print(kNatLine.Fill({device}));
  }
}

void AddNat(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1) return Usage(context, "ip nat add DEVICE");
  if (!context.restoring && FindDevice(context.state, args.words[0]) == nullptr) {
    context.Print("ERROR: interface " + args.words[0] + " does not exist");
    return;
  }
  std::vector<std::string>& devices = context.state.nat.devices;
  if (std::find(devices.begin(), devices.end(), args.words[0]) == devices.end()) {
    devices.push_back(args.words[0]);
  }
}

// NAT already off on the device is no error: the console turns it off on
// every WAN device it might have used before each set-up.
void DeleteNat(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1) return Usage(context, "ip nat delete DEVICE");
  std::erase(context.state.nat.devices, args.words[0]);
}

void FlushNat(CommandContext& context, const CommandArgs&) {
  context.state.nat.devices.clear();
}

// --- nat inbound ---

void ListInbound(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "nat inbound list");
  context.Print(kInboundHeader);
  const std::vector<InboundRule>& rules = context.state.nat.inbound;
  if (rules.empty()) context.Print("No inbound rules");
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const InboundRule& rule = rules[i];
    context.Print(kInboundLine.Fill(
        {std::to_string(i + 1), rule.device, rule.port, rule.protocol, rule.host}));
  }
}

// "nat inbound add DEVICE PORT/tcp|udp HOST": the port is kept as a number
// (0080 is port 80).
void AddInbound(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  const std::size_t slash = w.size() == 3 ? w[1].find('/') : std::string::npos;
  if (slash == std::string::npos) return Usage(context, "nat inbound add DEVICE PORT/tcp|udp HOST");
  const std::optional<int> port = ParseNumber(std::string_view(w[1]).substr(0, slash), 1, 65535);
  std::string protocol = w[1].substr(slash + 1);
  std::transform(protocol.begin(), protocol.end(), protocol.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!port || (protocol != "tcp" && protocol != "udp")) {
    context.Print("ERROR: bad port '" + w[1] + "': give PORT/tcp or PORT/udp, PORT 1 to 65535");
    return;
  }
  if (!IsDottedQuad(w[2])) {
    context.Print("ERROR: bad host address '" + w[2] + "'");
    return;
  }
  if (!context.restoring && FindDevice(context.state, w[0]) == nullptr) {
    context.Print("ERROR: interface " + w[0] + " does not exist");
    return;
  }
  InboundRule rule{w[0], std::to_string(*port), protocol, w[2]};
  std::vector<InboundRule>& rules = context.state.nat.inbound;
  for (const InboundRule& other : rules) {
    if (other.device == rule.device && other.port == rule.port && other.protocol == rule.protocol) {
      context.Print("ERROR: " + rule.port + "/" + rule.protocol + " on " + rule.device +
                    " is forwarded already");
      return;
    }
  }
  rules.push_back(std::move(rule));
}

void DeleteInbound(CommandContext& context, const CommandArgs& args) {
  std::vector<InboundRule>& rules = context.state.nat.inbound;
  const std::optional<int> number =
      args.words.size() == 1 ? ParseNumber(args.words[0], 0, 1 << 30) : std::nullopt;
  if (!number) return Usage(context, "nat inbound delete N");
  if (*number < 1 || static_cast<std::size_t>(*number) > rules.size()) {
    context.Print("ERROR: no inbound rule " + args.words[0]);
    return;
  }
  rules.erase(rules.begin() + (*number - 1));
}

void FlushInbound(CommandContext& context, const CommandArgs&) {
  context.state.nat.inbound.clear();
}

// --- saving ---

// NAT after the WAN family's lines, so its devices exist again; the
// inbound rules come back whole even when their interface is gone.
void SaveNat(const RouterState& state, std::vector<std::string>& lines) {
  const RouterState factory = DefaultRouterState();
  if (state.nat.devices != factory.nat.devices) {
    lines.push_back("ip nat flush");
    for (const std::string& device : state.nat.devices) lines.push_back("ip nat add " + device);
  }
  if (state.nat.inbound != factory.nat.inbound) {
    lines.push_back("nat inbound flush");
    for (const InboundRule& rule : state.nat.inbound) {
      lines.push_back("nat inbound add " + rule.device + " " + rule.port + "/" + rule.protocol +
                      " " + rule.host);
    }
  }
}

}  // namespace

void AddNatFamily(CommandRegistry& registry) {
  registry.Add("ip nat", ListNat);
  registry.Add("ip nat add", AddNat);
  registry.Add("ip nat delete", DeleteNat);
  registry.AddWithoutWords("ip nat flush", FlushNat);
  registry.Add("nat inbound list", ListInbound);
  registry.Add("nat inbound add", AddInbound);
  registry.Add("nat inbound delete", DeleteInbound);
  registry.AddWithoutWords("nat inbound flush", FlushInbound);
  registry.AddSaver(SaveNat);
}

}  // namespace quorvik::sim
