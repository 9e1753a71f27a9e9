// Questions the command families ask of the router's WAN set-up, answered
// in one place: a device or PPP channel by its name or number, and the WAN
// PVCs the configuration uses (which "bun list channels" lists and the WAN
// listings print).
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/router_state.h"

namespace quorvik::sim {

// PPP channels are numbered 1..kMaxPppChannel.
constexpr int kMaxPppChannel = 16;

// nullptr when the router has no such device.
const IpDevice* FindDevice(const RouterState& state, std::string_view name);
// nullptr when the router has no such channel.
const PppChannel* FindPppChannel(const RouterState& state, int number);
// The channel, made (empty) at the end of the list when it is new: every
// "ppp N ..." line names its channel into being.
PppChannel& PppChannelOf(RouterState& state, int number);

// VPI and VCI of a "/vpci=VPI.VCI" transport or bridge spec.
std::optional<std::pair<int, int>> VpciOf(std::string_view spec);

// Every WAN PVC of the configuration, each once, in the order the bridge
// ports, the devices' transports, the IPoA PVCs and the PPP channels name
// them.
std::vector<std::pair<int, int>> WanPvcs(const RouterState& state);

}  // namespace quorvik::sim
