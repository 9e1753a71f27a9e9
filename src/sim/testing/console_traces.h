// The console's scripts as the simulated router's tests replay them: the
// golden traces under testdata/traces, which the console's own script tests
// write and check (see platform/testing/golden_trace.h). The simulator
// links nothing of the console; these files are all it knows of its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/golden_trace.h"

namespace quorvik::sim::testing {

// The Line Configuration page's Apply cases, under the case names of the
// router's listing fixtures (testdata/listings/<command>/<case>.txt).
inline constexpr const char* kLineApplyCases[] = {
    "bridged_fixed", "bridged_dhcp", "routed", "ipoa",       "pppoa_localip",
    "pppoa_obtain",  "pppoa_pptp",   "pppoe",  "pppoe_pptp", "transparent_bridge"};

// The Line Configuration page's whole Apply (no LAN change) of case `name`:
// the clearing lines, the encapsulation's lines, the ping, "batch delay 5"
// and "batch execute".
inline std::vector<std::string> LineApplyLines(std::string_view name) {
  return quorvik::testing::ReadTrace("line_" + std::string(name));
}

// The Multiple PVC dialog's Apply of the eight PVCs MultiplePvcRouterState()
// holds, after its login.
inline std::vector<std::string> EightPvcApplyLines() {
  return quorvik::testing::ReadTrace("multipvc_eight_pvcs");
}

// The lines of one action of the DHCP, Route Table, SNMP or Inbound page
// (testdata/traces/<page>_<action>.txt, e.g. "route_add"), for the values
// of the router's listing fixtures.
inline std::vector<std::string> PageActionLines(std::string_view name) {
  return quorvik::testing::ReadTrace(name);
}

// The DSL Monitoring page's "Reconnect" with mode `mode` chosen ("multi",
// "gdmt", "glite", "ansi"; "none": no mode chosen): the mode line, the save
// and the retrain.
inline std::vector<std::string> DslReconnectLines(std::string_view mode) {
  return quorvik::testing::ReadTrace("dsl_reconnect_" + std::string(mode));
}

// The window menu's "Discard Unsaved Changes..." after its fresh login, up
// to the restart.
inline std::vector<std::string> DiscardLines() {
  return quorvik::testing::ReadTrace("discard");
}

// The window menu's factory-default run of a file of two lines ("ip route
// flush", "bsp multi"), each send as it goes out (a file line keeps its
// line feed before the "\r\n"), the logins' passwords left out: the file's
// lines, the save, the restart and "@close".
inline std::vector<std::string> FactoryDefaultsLines() {
  return quorvik::testing::ReadTrace("factory_defaults");
}

}  // namespace quorvik::sim::testing
