// LineSessionState: the run's record of the router's WAN side (WanReading,
// what the Line Configuration page last read or applied) with the flags
// that tie that page, the Multiple PVC dialog and the DHCP page together.
// One record for the whole run, owned by ConsoleApp beside
// UnsavedChanges and handed by reference to the pages and dialogs that
// share it; no locking (one UI thread).
//
// What the router holds of the Line page's set-up (held()) is written here
// alone, by named transitions: the page's read (ForgetHeld as it starts,
// RememberRead at its end), its Apply the router took (RememberApplied:
// every field, the encapsulation too) and the "Multiple PVC" button
// (OpenMultiPvc, which tells whether the page holds a PVC the router has
// not been given).
#pragma once

#include <string>

#include "wan/wan_records.h"

namespace quorvik {

// The Line page's fields as the router holds them.
struct HeldLine {
  LineProtocol protocol = LineProtocol::kBridged;
  std::string vpi, vci;
  std::string userName, password;
  std::string wanIp;
  bool dnsDiscovery = false;
  bool operator==(const HeldLine&) const = default;
};

class LineSessionState : public WanReading {
 public:
  bool singlePvc = true;  // false: a multiple-PVC set-up was found
  // True only for a multiple-PVC set-up in Transparent Bridge mode.
  bool multiPvcTransparent = false;
  // The Line page holds a PVC (or protocol, PPP account, ...) the router
  // has not been given yet: the Multiple PVC table shows it as its pending
  // row (pendingVpi()/pendingVci()), and the router's own row for that PVC
  // is not read.
  bool linePvcPending = false;
  bool transparentBridgeDiscarded = false;
  bool pptpTunnelActive = false;
  bool dnsDiscoveryActive = false;  // shared with the DHCP page

  // What the router held when last read or applied.
  const HeldLine& held() const { return held_; }
  // The PVC the Multiple PVC table shows as pending (linePvcPending).
  const std::string& pendingVpi() const { return held_.vpi; }
  const std::string& pendingVci() const { return held_.vci; }

  // A read of the Line page starts: nothing of the PVC, the account and
  // the WAN address is known (the encapsulation and the DNS discovery
  // stay until the read's end tells them).
  void ForgetHeld() {
    held_.vpi.clear();
    held_.vci.clear();
    held_.wanIp.clear();
    held_.userName.clear();
    held_.password.clear();
  }
  // The read of the Line page found this.
  void RememberRead(HeldLine read) { held_ = std::move(read); }
  // The router took the Line page's Apply: it holds what the page shows.
  void RememberApplied(HeldLine applied) { held_ = std::move(applied); }
  // The "Multiple PVC" button with the page showing `shown`: whether it
  // holds a PVC the router has not been given (linePvcPending, set here).
  // A pending PVC is the one the table shows as pending, under the page's
  // encapsulation; the rest of the record stays, so the page counts as
  // pending until the router holds all of it.
  bool OpenMultiPvc(const HeldLine& shown) {
    linePvcPending = !(shown == held_);
    if (linePvcPending) {
      held_.vpi = shown.vpi;
      held_.vci = shown.vci;
      held_.protocol = shown.protocol;
    }
    return linePvcPending;
  }

 private:
  HeldLine held_;
};

}  // namespace quorvik
