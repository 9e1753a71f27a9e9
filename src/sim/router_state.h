// RouterState: the simulated router's configuration, one place per command
// family.
//
// The router keeps two copies: the running configuration, which commands
// change, and the saved one, which "config save" writes and a restart brings
// back. Fields are plain values so tests can set up and compare whole
// configurations. Addresses are kept as the text the router was given
// (dotted quads; masks in colon-hex, "ff:ff:ff:0").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::sim {

enum class AdslMode { kMulti, kGdmt, kGlite, kAnsi };

// The word "bsp mode" prints for a mode: "multi", "gdmt", "glite", "Ansi".
std::string_view AdslModeWord(AdslMode mode);
// The command word that selects a mode ("multi", "gdmt", "glite", "ansi").
std::optional<AdslMode> AdslModeFromCommand(std::string_view word);

// "ip device add NAME TYPE TRANSPORT [ADDRESS] [EXTRA...]"
struct IpDevice {
  std::string name;       // "lan", "wandevice", "wan1", "wanIPOA1", "ppp_device", ...
  std::string type;       // "ether", "ptp", "bridge", "atm"
  std::string transport;  // "//edd", "//bridge", "//atm", "//ppp/DEVICE=1", "//bun/...vpci=0.35"
  std::string address;    // dotted quad, "dhcp", or empty
  std::string extra;      // anything after the address, e.g. "mtu 1492"
  bool operator==(const IpDevice&) const = default;
};

// "ip subnet add NAME . ADDRESS MASK"
struct IpSubnet {
  std::string name;  // device name + ".home"
  std::string address;
  std::string mask;  // colon-hex
  bool operator==(const IpSubnet&) const = default;
};

// "bridge device add SPEC": "edd", or "//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35"
struct BridgePort {
  std::string spec;
  bool operator==(const BridgePort&) const = default;
};

// An IPoA PVC: "ip ipatm pvc add DEVICE atm VPI/VCI [remoteip ADDRESS]".
// The data channels "bun list channels" prints are gathered from these, the
// bridge ports, the devices' "/vpci=" transports and the PPP channels.
struct Pvc {
  int vpi = 0;
  int vci = 0;
  std::string device;         // owning device, e.g. "wanIPOA1"
  std::string encapsulation;  // "rfc1483", "rfc1577", "pppoa", "pppoe"
  std::string framing;        // "llc" or "vcmux"
  std::string remoteIp;       // IPoA remote address or empty
  bool operator==(const Pvc&) const = default;
};

// One "ppp N ..." channel.
struct PppChannel {
  int number = 1;
  std::string service;  // "pvc" (PPPoA over "pvc atm") or "pppoe"
  int vpi = 0;
  int vci = 0;
  std::string user;
  std::string password;
  bool llc = false;
  std::string localIp;
  bool primaryDnsRelay = false;
  bool gatewayLocal = false;
  bool enabled = false;
  int echoEverySeconds = 0;
  std::optional<int> interfaceNumber;
  std::optional<int> tunnelNumber;
  bool operator==(const PppChannel&) const = default;
};

struct PptpTunnel {
  int number = 1;
  std::string mode;  // "listen"
  bool operator==(const PptpTunnel&) const = default;
};

struct PptpSettings {
  std::string bindAddress;  // empty: bound to none
  std::vector<PptpTunnel> tunnels;
  bool operator==(const PptpSettings&) const = default;
};

// "nat inbound add DEVICE PORT/PROTO HOST"
struct InboundRule {
  std::string device;
  std::string port;
  std::string protocol;  // "tcp" or "udp"
  std::string host;
  bool operator==(const InboundRule&) const = default;
};

struct NatSettings {
  std::vector<std::string> devices;  // "ip nat add DEVICE": NAT on for these
  std::vector<InboundRule> inbound;
  bool operator==(const NatSettings&) const = default;
};

// "ip route add LABEL DESTINATION GATEWAY MASK [COST [TIMEOUT]]"
struct Route {
  std::string label;  // "default" for the default route
  std::string destination;
  std::string gateway;
  std::string mask;  // colon-hex
  int cost = 1;
  int timeout = 0;
  bool operator==(const Route&) const = default;
};

struct RipSettings {
  std::string accept;  // "ip rip accept all none" -> "all none"
  std::string send;
  bool relayAll = false;  // "ip relay all"
  bool operator==(const RipSettings&) const = default;
};

struct SnmpCommunity {
  std::string name;
  bool write = false;
  std::string address;  // authorised address, or empty for any
  bool operator==(const SnmpCommunity&) const = default;
};

// The DHCP server's configuration: the lines given by "dhcpserver config add",
// confirmed into `lines` by "dhcpserver config confirm".
struct DhcpServerConfig {
  std::vector<std::string> pending;
  std::vector<std::string> lines;
  bool operator==(const DhcpServerConfig&) const = default;
};

struct DnsRelaySettings {
  std::string server;  // empty: discovery incomplete, relay off
  bool operator==(const DnsRelaySettings&) const = default;
};

struct AdslLineConfig {
  AdslMode mode = AdslMode::kMulti;
  bool operator==(const AdslLineConfig&) const = default;
};

struct RouterState {
  std::vector<IpDevice> devices;
  std::vector<IpSubnet> subnets;
  std::vector<BridgePort> bridgePorts;
  std::vector<Pvc> pvcs;
  std::vector<PppChannel> ppp;
  PptpSettings pptp;
  NatSettings nat;
  std::vector<Route> routes;
  RipSettings rip;
  std::vector<SnmpCommunity> snmp;
  DhcpServerConfig dhcp;
  DnsRelaySettings dnsRelay;
  AdslLineConfig adsl;
  bool operator==(const RouterState&) const = default;
};

// The factory configuration: LAN "lan" on //edd at 192.168.1.1/ff:ff:ff:0,
// one RFC 1483 bridged PVC 0/35 (LLC) whose WAN address comes from DHCP,
// NAT on it, SNMP community "public" with read access, multi-mode ADSL.
RouterState DefaultRouterState();

}  // namespace quorvik::sim
