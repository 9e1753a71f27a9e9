// The DHCP page's values as a person types them for the "full"
// dhcpserver_config fixture: every group filled, the DNS relay off. A form
// that passes every check of Apply.
#pragma once

#include "lan/dhcp_script.h"

namespace quorvik::testing {

inline DhcpValues FullDhcpValues() {
  DhcpValues v;
  v.dhcpEnabled = 1;
  v.relayEnabled = 0;
  v.networkId = {"192", "168", "1", "0"};
  v.subnetMask = {"255", "255", "255", "0"};
  v.rangeStart = {"192", "168", "1", "10"};
  v.rangeEnd = {"192", "168", "1", "100"};
  v.gateway = {"192", "168", "1", "1"};
  v.primaryDns = {"10", "0", "0", "1"};
  v.secondaryDns = {"10", "0", "0", "2"};
  v.lease = "0.5";
  return v;
}

}  // namespace quorvik::testing
