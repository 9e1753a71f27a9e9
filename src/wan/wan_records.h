// The records of the router's WAN side that the Line Configuration page,
// the Multiple PVC dialog and the pages they open share: the six
// encapsulations, the framing, the limits of the router's PVC and PPP lines,
// and WanReading, what the Line page last read from the router or applied
// to it.
//
// LineProtocol and FramingMode are also the indices of the Line page's
// radio groups, the Multiple PVC table's protocol texts and the Inbound
// dialog's interface choice.
#pragma once

#include <cstddef>
#include <string>

#include "wan/ipv4.h"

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

inline bool IsPppProtocol(LineProtocol p) {
  return p == LineProtocol::kPPPoA || p == LineProtocol::kPPPoE;
}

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

// The router's WAN and LAN set-up as the Line page last read or applied it.
struct WanReading {
  // The five addresses: emptied (not read) when the page is created,
  // rebuilt by the page's reads, activations and Apply; a read may leave
  // one not read or not an address, Apply and the "Multiple PVC" button set
  // the masks from the page's checked boxes.
  std::string lanIpText;  // dotted decimal
  AddressReading lanMask;
  std::string wanIpText;  // dotted decimal
  AddressReading wanMask;
  std::string gatewayText;  // dotted decimal
  void ClearAddressTexts() {
    lanIpText.clear();
    lanMask = {};
    wanIpText.clear();
    wanMask = {};
    gatewayText.clear();
  }

  // The PVC of a Transparent Bridge set-up, kept for going back to it.
  std::string transparentBridgeVpi, transparentBridgeVci;
};

}  // namespace quorvik
