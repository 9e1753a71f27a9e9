// LineSessionState: the router's WAN and LAN set-up as the Line
// Configuration page last read or applied it, with the flags that tie that
// page, the Multiple PVC dialog and the DHCP page together. One record for
// the whole run, owned by CRouterConsoleApp beside UnsavedChanges and handed
// by reference to the pages and dialogs that share it; no locking (one UI
// thread).
//
// LineProtocol and FramingMode are also the indices of the Line page's
// radio groups, the Multiple PVC table's protocol texts and the Inbound
// dialog's interface choice.
#pragma once

#include <cstddef>
#include <string>

namespace quorvik {

enum class LineProtocol : int {
  kBridged = 0,
  kRouted = 1,
  kIPoA = 2,
  kPPPoA = 3,
  kPPPoE = 4,
  kTransparentBridge = 5,
};
inline constexpr int kLineProtocolCount = 6;

enum class FramingMode : int {
  kNone = -1,  // no button selected
  kLlc = 0,    // "LLC SNAP"
  kVcMux = 1,  // "VC MUX"
};

// What the router's PVC and PPP lines take: a VPI 0..255, a VCI 0..65535,
// and a PPP user name or password of at most 63 characters (each one word
// of a line the router reads into a 64-character field).
inline constexpr int kMaxVpi = 255;
inline constexpr int kMaxVci = 65535;
inline constexpr std::size_t kMaxPppFieldLength = 63;

struct LineSessionState {
  // The five address texts: emptied when the page is created, rebuilt by
  // the page's reads, activations and Apply.
  std::string lanIpText;    // dotted decimal
  std::string lanMaskText;  // colon form: decimal after a read, hex after Apply
  std::string wanIpText;    // dotted decimal
  std::string wanMaskText;  // colon form
  std::string gatewayText;  // dotted decimal
  void ClearAddressTexts() {
    lanIpText.clear();
    lanMaskText.clear();
    wanIpText.clear();
    wanMaskText.clear();
    gatewayText.clear();
  }

  LineProtocol loadedProtocol = LineProtocol::kBridged;
  std::string loadedVpi, loadedVci;
  std::string loadedUserName, loadedPassword;
  std::string loadedWanIp;
  int loadedDnsDiscovery = 0;
  std::string transparentBridgeVpi, transparentBridgeVci;

  int singlePvc = 1;               // 0: a multiple-PVC set-up was found
  int multiPvcNotTransparent = 1;  // 0 only for a multiple-PVC set-up in Transparent Bridge mode
  int multiPvcSeedPending = 0;
  int transparentBridgeDiscarded = 0;
  int pptpTunnelActive = 0;
  int DnsDiscoveryActive = 0;  // shared with the DHCP page
};

}  // namespace quorvik
