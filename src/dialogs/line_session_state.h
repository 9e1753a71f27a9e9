// LineSessionState: the run's record of the router's WAN side (WanReading,
// what the Line Configuration page last read or applied) with the flags
// that tie that page, the Multiple PVC dialog and the DHCP page together.
// One record for the whole run, owned by ConsoleApp beside
// UnsavedChanges and handed by reference to the pages and dialogs that
// share it; no locking (one UI thread).
#pragma once

#include "wan/wan_records.h"

namespace quorvik {

struct LineSessionState : WanReading {
  bool singlePvc = true;  // false: a multiple-PVC set-up was found
  // True only for a multiple-PVC set-up in Transparent Bridge mode.
  bool multiPvcTransparent = false;
  // The Line page holds a PVC (or protocol, PPP account, ...) the router
  // has not been given yet: the Multiple PVC table shows it as its pending
  // row, and the router's own row for that PVC is not read.
  bool linePvcPending = false;
  bool transparentBridgeDiscarded = false;
  bool pptpTunnelActive = false;
  bool DnsDiscoveryActive = false;  // shared with the DHCP page
};

}  // namespace quorvik
