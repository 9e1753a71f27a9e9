#include "sim/router_state.h"

namespace quorvik::sim {

std::string_view AdslModeWord(AdslMode mode) {
  switch (mode) {
    case AdslMode::kMulti:
      return "multi";
    case AdslMode::kGdmt:
      return "gdmt";
    case AdslMode::kGlite:
      return "glite";
    case AdslMode::kAnsi:
      return "Ansi";
  }
  return "multi";
}

std::optional<AdslMode> AdslModeFromCommand(std::string_view word) {
  if (word == "multi") return AdslMode::kMulti;
  if (word == "gdmt") return AdslMode::kGdmt;
  if (word == "glite") return AdslMode::kGlite;
  if (word == "ansi") return AdslMode::kAnsi;
  return std::nullopt;
}

RouterState DefaultRouterState() {
  RouterState state;
  state.devices = {
      {"lan", "ether", "//edd", "192.168.1.1", ""},
      {"wandevice", "bridge", "//bridge", "dhcp", ""},
  };
  state.subnets = {{"lan.home", "192.168.1.1", "ff:ff:ff:0"}};
  state.bridgePorts = {{"//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35"}};
  state.nat.devices = {"wandevice"};
  state.snmp = {{"public", false, ""}};
  return state;
}

}  // namespace quorvik::sim
