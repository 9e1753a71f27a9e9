// The WAN family: IP devices and subnets, bridge ports, IPoA PVCs, RIP and
// relay, and "ip ping"; the PPP channels and PPTP live in family_ppp.cpp.
//
// The console reads these listings by key and word number (words separated
// by runs of spaces, counted from 1, the first line holding the key wins,
// the echo of the command line is part of the reply):
//   "ip device":    "device lan ether //edd mtu 1500 ip address 192.168.1.1"
//                   name word 2, transport word 4, address word 9 ("dhcp" or
//                   "-" when it has none). Read as "device NAME" too, words
//                   then counted from "device". An IPoA device given "//atm"
//                   shows the bundle driver that carries it,
//                   "//bun/port=atm/rfc1577=1": the console finds IPoA by
//                   "//bun" and "atm" without "mode".
//   "ip subnet":    "subnet lan.home 192.168.1.1 mask ff:ff:ff:0"   mask word 5
//   "bridge device": "Port 1: //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35"
//                   spec word 3, the ports numbered in order ("Port 1: edd"
//                   first in a transparent bridge)
//   "ip ipatm pvc": "ipatm pvc wanIPOA1 atm 8/35 encap llc remoteip 10.0.0.1"
//                   PVC word 5, "remoteip" word 8, remote address word 9; no
//                   "atm" after the PVC, no "/" before it
// Listings with nothing to list say so in a line that holds no key ("No IP
// devices"). No header holds "atm", "edd", "bun", "ptp", "dhcp", "Port",
// "/" or a device name, so no key of one listing turns up on a line it is
// not meant for.
#include <string>
#include <vector>

#include "sim/command_words.h"
#include "sim/families.h"
#include "sim/listing_printer.h"
#include "sim/wan_queries.h"

namespace quorvik::sim {
namespace {

constexpr LineLayout kDeviceLine{"device {name} {type} {transport} mtu {mtu} ip address {address}"};
static_assert(kDeviceLine.WordOf("name") == 2 && kDeviceLine.WordOf("transport") == 4 &&
              kDeviceLine.WordOf("address") == 9);
constexpr LineLayout kSubnetLine{"subnet {name} {address} mask {mask}"};
static_assert(kSubnetLine.WordOf("mask") == 5);
constexpr LineLayout kBridgePortLine{"Port {number}: {spec}"};
static_assert(kBridgePortLine.WordOf("spec") == 3);
constexpr LineLayout kIpoaPvcLine{"ipatm pvc {device} atm {vpi}/{vci} encap llc"};
constexpr LineLayout kIpoaRemotePvcLine{
    "ipatm pvc {device} atm {vpi}/{vci} encap llc remoteip {remote}"};
static_assert(kIpoaPvcLine.WordOf("vpi") == 5 && kIpoaPvcLine.WordAt(8).empty());
static_assert(kIpoaRemotePvcLine.WordOf("vci") == 5 && kIpoaRemotePvcLine.WordAt(8) == "remoteip" &&
              kIpoaRemotePvcLine.WordOf("remote") == 9);

constexpr int kDefaultMtu = 1500;
constexpr const char* kIpoaTransportShown = "//bun/port=atm/rfc1577=1";

void Usage(CommandContext& context, std::string_view form) {
  context.Print("ERROR: usage: " + std::string(form));
}

bool IsTypeWord(std::string_view type) {
  return type == "ether" || type == "ptp" || type == "bridge" || type == "atm";
}

// "//bun/port=atm/rfc1483=1/mode=<llc|vcmux><kind>/vpci=VPI.VCI"
bool IsBunSpec(std::string_view spec, std::string_view kind) {
  constexpr std::string_view kStart = "//bun/port=atm/rfc1483=1/mode=";
  if (!spec.starts_with(kStart)) return false;
  std::string_view rest = spec.substr(kStart.size());
  if (rest.starts_with("llc")) {
    rest.remove_prefix(3);
  } else if (rest.starts_with("vcmux")) {
    rest.remove_prefix(5);
  } else {
    return false;
  }
  if (!rest.starts_with(kind)) return false;
  rest.remove_prefix(kind.size());
  return rest.starts_with("/vpci=") && ParsePvc(rest.substr(6), '.').has_value();
}

bool IsTransport(std::string_view transport) {
  if (transport == "//edd" || transport == "//bridge" || transport == "//atm") return true;
  if (transport.starts_with("//ppp/DEVICE=")) {
    return ParseNumber(transport.substr(13), 1, kMaxPppChannel).has_value();
  }
  return IsBunSpec(transport, "routed") || IsBunSpec(transport, "bridged");
}

// --- ip device ---

void ListDevices(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ip device [add|flush]");
  if (context.state.devices.empty()) context.Print("No IP devices");
  for (const IpDevice& device : context.state.devices) {
    std::string mtu = std::to_string(kDefaultMtu);
    if (device.extra.starts_with("mtu ")) mtu = device.extra.substr(4);
    const std::string_view transport = device.transport == "//atm"
                                           ? std::string_view(kIpoaTransportShown)
                                           : std::string_view(device.transport);
    context.Print(kDeviceLine.Fill({device.name, device.type, transport, mtu, device.address}));
  }
}

void AddDevice(CommandContext& context, const CommandArgs& args) {
  constexpr std::string_view kForm =
      "ip device add NAME ether|ptp|bridge|atm TRANSPORT [ADDRESS|dhcp] [mtu N]";
  const std::vector<std::string>& w = args.words;
  if (w.size() < 3 || !IsTypeWord(w[1])) return Usage(context, kForm);
  if (!IsTransport(w[2])) {
    context.Print("ERROR: unknown transport '" + w[2] + "'");
    return;
  }
  IpDevice device{w[0], w[1], w[2], "", ""};
  std::size_t next = 3;
  if (next < w.size() && (IsDottedQuad(w[next]) || w[next] == "dhcp")) device.address = w[next++];
  if (next + 2 == w.size() && w[next] == "mtu" && ParseNumber(w[next + 1], 64, 9000)) {
    device.extra = "mtu " + w[next + 1];
    next += 2;
  }
  if (next != w.size()) return Usage(context, kForm);
  if (FindDevice(context.state, device.name) != nullptr) {
    context.Print("ERROR: device " + device.name + " already exists");
    return;
  }
  context.state.devices.push_back(std::move(device));
}

// NAT is a property of a device, so it goes with the devices.
void FlushDevices(CommandContext& context, const CommandArgs&) {
  context.state.devices.clear();
  context.state.nat.devices.clear();
}

// --- ip subnet ---

void ListSubnets(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ip subnet [add|flush]");
  if (context.state.subnets.empty()) context.Print("No IP subnets");
  for (const IpSubnet& subnet : context.state.subnets) {
    context.Print(kSubnetLine.Fill({subnet.name, subnet.address, subnet.mask}));
  }
}

void AddSubnet(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  if (w.size() != 4 || w[1] != "." || !IsDottedQuad(w[2]) || !IsColonHexMask(w[3])) {
    return Usage(context, "ip subnet add NAME . ADDRESS MASK (mask as ff:ff:ff:0)");
  }
  for (const IpSubnet& subnet : context.state.subnets) {
    if (subnet.name == w[0]) {
      context.Print("ERROR: subnet " + w[0] + " already exists");
      return;
    }
  }
  context.state.subnets.push_back({w[0], w[2], w[3]});
}

void FlushSubnets(CommandContext& context, const CommandArgs&) {
  context.state.subnets.clear();
}

// --- bridge device ---

void ListBridgePorts(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "bridge device [add|flush]");
  if (context.state.bridgePorts.empty()) context.Print("No bridge ports");
  int number = 0;
  for (const BridgePort& port : context.state.bridgePorts) {
    context.Print(kBridgePortLine.Fill({std::to_string(++number), port.spec}));
  }
}

void AddBridgePort(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  if (w.size() != 1 || (w[0] != "edd" && !IsBunSpec(w[0], "bridged"))) {
    return Usage(context,
                 "bridge device add edd|//bun/port=atm/rfc1483=1/mode=llcbridged|vcmuxbridged/"
                 "vpci=VPI.VCI");
  }
  for (const BridgePort& port : context.state.bridgePorts) {
    if (port.spec == w[0]) {
      context.Print("ERROR: the bridge already has " + w[0]);
      return;
    }
  }
  context.state.bridgePorts.push_back({w[0]});
}

void FlushBridgePorts(CommandContext& context, const CommandArgs&) {
  context.state.bridgePorts.clear();
}

// --- ip ipatm pvc ---

void ListIpoaPvcs(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ip ipatm pvc [add|flush]");
  if (context.state.pvcs.empty()) context.Print("No IPoA PVCs");
  for (const Pvc& pvc : context.state.pvcs) {
    const std::string vpi = std::to_string(pvc.vpi), vci = std::to_string(pvc.vci);
    context.Print(pvc.remoteIp.empty()
                      ? kIpoaPvcLine.Fill({pvc.device, vpi, vci})
                      : kIpoaRemotePvcLine.Fill({pvc.device, vpi, vci, pvc.remoteIp}));
  }
}

void AddIpoaPvc(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  const auto pvc = w.size() >= 3 ? ParsePvc(w[2], '/') : std::nullopt;
  const bool remote = w.size() == 5 && w[3] == "remoteip" && IsDottedQuad(w[4]);
  if (!pvc || w[1] != "atm" || (w.size() != 3 && !remote)) {
    return Usage(context, "ip ipatm pvc add DEVICE atm VPI/VCI [remoteip ADDRESS]");
  }
  for (const Pvc& other : context.state.pvcs) {
    if (other.vpi == pvc->first && other.vci == pvc->second) {
      context.Print("ERROR: PVC " + w[2] + " is in use");
      return;
    }
  }
  context.state.pvcs.push_back(
      {pvc->first, pvc->second, w[0], "rfc1577", "llc", remote ? w[4] : ""});
}

void FlushIpoaPvcs(CommandContext& context, const CommandArgs&) {
  context.state.pvcs.clear();
}

// --- RIP, relay, ping ---

// SCOPE is "all" or a device the router has, MODE "none", "v1", "v2" or
// "v1v2" ("ip rip accept all none": from every device, no version).
void SetRip(CommandContext& context, const CommandArgs& args, std::string RipSettings::*field,
            std::string_view form) {
  const std::vector<std::string>& w = args.words;
  if (w.size() != 2) return Usage(context, form);
  const bool scope =
      w[0] == "all" || context.restoring || FindDevice(context.state, w[0]) != nullptr;
  const bool mode = w[1] == "none" || w[1] == "v1" || w[1] == "v2" || w[1] == "v1v2";
  if (!scope || !mode)
    return Usage(context, std::string(form) + " (SCOPE all|DEVICE, MODE none|v1|v2|v1v2)");
  context.state.rip.*field = w[0] + " " + w[1];
}

void SetRelay(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1 || (args.words[0] != "all" && args.words[0] != "none")) {
    return Usage(context, "ip relay all|none");
  }
  context.state.rip.relayAll = args.words[0] == "all";
}

void Ping(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1 || !IsDottedQuad(args.words[0])) {
    return Usage(context, "ip ping ADDRESS");
  }
  const std::string& address = args.words[0];
  bool own = false;
  for (const IpDevice& device : context.state.devices) own = own || device.address == address;
  context.Print("ping " + address + (own ? ": reply in 1 ms" : ": no reply"));
}

// --- saving ---

// Each list that differs from the factory one is written as its flush line
// and one add line per entry, in this order: devices, subnets, bridge
// ports, IPoA PVCs (whose devices then exist), RIP and relay.
void SaveWan(const RouterState& state, std::vector<std::string>& lines) {
  const RouterState factory = DefaultRouterState();
  if (state.devices != factory.devices) {
    lines.push_back("ip device flush");
    for (const IpDevice& d : state.devices) {
      std::string line = "ip device add " + d.name + " " + d.type + " " + d.transport;
      if (!d.address.empty()) line += " " + d.address;
      if (!d.extra.empty()) line += " " + d.extra;
      lines.push_back(line);
    }
  }
  if (state.subnets != factory.subnets) {
    lines.push_back("ip subnet flush");
    for (const IpSubnet& s : state.subnets) {
      lines.push_back("ip subnet add " + s.name + " . " + s.address + " " + s.mask);
    }
  }
  if (state.bridgePorts != factory.bridgePorts) {
    lines.push_back("bridge device flush");
    for (const BridgePort& port : state.bridgePorts)
      lines.push_back("bridge device add " + port.spec);
  }
  if (state.pvcs != factory.pvcs) {
    lines.push_back("ip ipatm pvc flush");
    for (const Pvc& pvc : state.pvcs) {
      std::string line = "ip ipatm pvc add " + pvc.device + " atm " + std::to_string(pvc.vpi) +
                         "/" + std::to_string(pvc.vci);
      if (!pvc.remoteIp.empty()) line += " remoteip " + pvc.remoteIp;
      lines.push_back(line);
    }
  }
  if (state.rip != factory.rip) {
    if (!state.rip.accept.empty()) lines.push_back("ip rip accept " + state.rip.accept);
    if (!state.rip.send.empty()) lines.push_back("ip rip send " + state.rip.send);
    lines.push_back(state.rip.relayAll ? "ip relay all" : "ip relay none");
  }
}

}  // namespace

void AddWanFamily(CommandRegistry& registry) {
  registry.Add("ip device", ListDevices);
  registry.Add("ip device add", AddDevice);
  registry.AddWithoutWords("ip device flush", FlushDevices);
  registry.Add("ip subnet", ListSubnets);
  registry.Add("ip subnet add", AddSubnet);
  registry.AddWithoutWords("ip subnet flush", FlushSubnets);
  registry.Add("bridge device", ListBridgePorts);
  registry.Add("bridge device add", AddBridgePort);
  registry.AddWithoutWords("bridge device flush", FlushBridgePorts);
  registry.Add("ip ipatm pvc", ListIpoaPvcs);
  registry.Add("ip ipatm pvc add", AddIpoaPvc);
  registry.AddWithoutWords("ip ipatm pvc flush", FlushIpoaPvcs);
  registry.Add("ip rip accept", [](CommandContext& c, const CommandArgs& a) {
    SetRip(c, a, &RipSettings::accept, "ip rip accept SCOPE MODE");
  });
  registry.Add("ip rip send", [](CommandContext& c, const CommandArgs& a) {
    SetRip(c, a, &RipSettings::send, "ip rip send SCOPE MODE");
  });
  registry.Add("ip relay", SetRelay);
  registry.Add("ip ping", Ping);
  registry.AddSaver(SaveWan);
}

}  // namespace quorvik::sim
