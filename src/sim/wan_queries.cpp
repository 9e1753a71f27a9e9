#include "sim/wan_queries.h"

#include <algorithm>
#include <set>

#include "sim/command_words.h"

namespace quorvik::sim {

const IpDevice* FindDevice(const RouterState& state, std::string_view name) {
  const auto found = std::find_if(state.devices.begin(), state.devices.end(),
                                  [&](const IpDevice& device) { return device.name == name; });
  return found == state.devices.end() ? nullptr : &*found;
}

const PppChannel* FindPppChannel(const RouterState& state, int number) {
  const auto found = std::find_if(state.ppp.begin(), state.ppp.end(),
                                  [&](const PppChannel& ppp) { return ppp.number == number; });
  return found == state.ppp.end() ? nullptr : &*found;
}

PppChannel& PppChannelOf(RouterState& state, int number) {
  for (PppChannel& ppp : state.ppp) {
    if (ppp.number == number) return ppp;
  }
  PppChannel& made = state.ppp.emplace_back();
  made.number = number;
  return made;
}

std::optional<std::pair<int, int>> VpciOf(std::string_view spec) {
  const std::size_t at = spec.find("/vpci=");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = spec.substr(at + 6);
  rest = rest.substr(0, rest.find('/'));
  return ParsePvc(rest, '.');
}

std::vector<std::pair<int, int>> WanPvcs(const RouterState& state) {
  std::vector<std::pair<int, int>> pvcs;
  std::set<std::pair<int, int>> seen;
  const auto add = [&](std::optional<std::pair<int, int>> pvc) {
    if (pvc && seen.insert(*pvc).second) pvcs.push_back(*pvc);
  };
  for (const BridgePort& port : state.bridgePorts) add(VpciOf(port.spec));
  for (const IpDevice& device : state.devices) add(VpciOf(device.transport));
  for (const Pvc& pvc : state.pvcs) add(std::pair{pvc.vpi, pvc.vci});
  for (const PppChannel& ppp : state.ppp) {
    if (!ppp.service.empty()) add(std::pair{ppp.vpi, ppp.vci});
  }
  return pvcs;
}

}  // namespace quorvik::sim
