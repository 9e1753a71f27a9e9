#include "line/line_listing.h"

#include <string_view>

#include "reply/reply_text.h"
#include "wan/wan_listing.h"

namespace quorvik {
namespace {

std::string Ask(const std::function<std::string()>& query) {
  return query ? query() : std::string();
}

// An address the router printed, into its four boxes: one that is not four
// octets (a field of letters, "1;x", a control byte, a missing field) is
// shown empty, so the page's checks ask for it before it can be sent back.
// An empty text leaves the boxes as they are.
void SplitDotted(const std::string& text, AddressBoxes& boxes) {
  SplitDottedQuad(text, boxes[0], boxes[1], boxes[2], boxes[3]);
  if (!text.empty() && !AllOctets(boxes)) boxes = {};
}

// One read of the listings. The device name is kept from one look-up to the
// next: a device that the listing does not show is read under the name found
// last (normally the LAN device's).
class LineListingReader {
 public:
  LineListingReader(const LineListings& listings, const LineQueries& queries,
                    LineSettings& settings, LineSessionState& session)
      : in_(listings), queries_(queries), s_(settings), session_(session) {}

  void Read() {
    ResetSessionFlags();
    DecideProtocol();
    FillAddressBoxes();
    DetectMultiplePvcs();
    Remember();
  }

 private:
  void ResetSessionFlags() {
    session_.singlePvc = true;
    session_.multiPvcSeedPending = true;
    session_.loadedVpi.clear();
    session_.loadedVci.clear();
    session_.loadedWanIp.clear();
    session_.loadedUserName.clear();
    session_.loadedPassword.clear();
    session_.transparentBridgeDiscarded = false;
    session_.DnsDiscoveryActive = true;
    session_.pptpTunnelActive = false;
  }

  // The device sub-steps.
  bool NameOfDevice(const std::string& key) {
    return FindWord(in_.dev, key, kDeviceNameWord, deviceName_);
  }
  void ReadIp(const std::string& key, std::string& ip) {
    NameOfDevice(key);
    FindWord(in_.dev, deviceName_, kDeviceAddressWord, ip);
  }
  // A subnet the listing does not show leaves the mask as it was.
  void ReadMask(const std::string& key, AddressReading& mask) {
    NameOfDevice(key);
    std::string word;
    if (FindSubnetMask(in_.subnet, deviceName_, word)) {
      mask = AddressReading::Parsed(Ipv4::FromColonHex(word));
    }
  }
  void ReadLan(const std::string& key) {
    ReadIp(key, session_.lanIpText);
    ReadMask(key, session_.lanMask);
  }
  void ReadWan(const std::string& key) {
    ReadIp(key, session_.wanIpText);
    ReadMask(key, session_.wanMask);
  }
  void ReadGateway() {
    const std::string route = Ask(queries_.ipRoute);
    if (!ReadDefaultGateway(route, session_.gatewayText)) session_.gatewayText.clear();
  }
  void ReadNat(const std::string& key) {
    NameOfDevice(key);
    s_.natEnabled = NatOn(in_.natList, deviceName_);
  }

  void DecideProtocol() {
    const bool pppDevice = Contains(in_.dev, "//ppp/") || PptpTunnelListed(in_.pptpList);
    if (pppDevice && Contains(in_.dev, "//edd") && Contains(in_.initPpp, "pppoe")) {
      ReadPppoe();
    } else if (pppDevice && Contains(in_.initPpp, "pvc atm")) {
      ReadPppoa();
    } else if (Contains(in_.bridge, "atm")) {
      ReadBridgePorts();
    } else if (Contains(in_.dev, "//bun") && Contains(in_.dev, "//edd") &&
               Contains(in_.dev, "ptp")) {
      ReadRouted();
    } else if (Contains(in_.dev, "//edd") && Contains(in_.dev, "//bun") &&
               Contains(in_.dev, "atm")) {
      ReadIpoa();
    }
    // Otherwise nothing is read: the page shows Bridged with empty fields.
  }

  void ReadPppoe() {
    s_.protocol = LineProtocol::kPPPoE;
    ReadLan("//edd");
    ReadPppBlock("pppoe");
    ReadNat("//ppp/");
  }

  void ReadPppoa() {
    s_.protocol = LineProtocol::kPPPoA;
    ReadLan(Contains(in_.dev, "//edd") ? "//edd" : "//bridge");
    if (!PptpTunnelListed(in_.pptpList)) {
      if (Contains(in_.initPpp, "localip")) {
        ReadWan("//ppp");
        ReadGateway();
      } else {
        s_.obtainWanAutomatically = true;
      }
    }
    ReadPppBlock("pvc atm");
    ReadNat("//ppp/");
  }

  void ReadPppBlock(const std::string& key) {
    if (PptpTunnelListed(in_.pptpList)) {
      s_.userName.clear();
      s_.password.clear();
      s_.pptpEnabled = true;
      session_.pptpTunnelActive = true;
    } else {
      ReadPppLogin(in_.initPpp, s_.channel, s_.userName, s_.password);
      s_.pptpEnabled = false;
    }
    ReadPppFraming(in_.initPpp, s_.framing);
    ReadPppPvc(in_.initPpp, key, s_.vpi, s_.vci);
    if (PrimaryDnsRelayOn(in_.initPpp)) {
      s_.dnsServerDiscovery = true;
      session_.DnsDiscoveryActive = true;
    } else {
      s_.dnsServerDiscovery = false;
    }
  }

  // The bridge holds an ATM port: Transparent Bridge, Bridged, or neither
  // (which stays Bridged); the port's framing and PVC are read in all three.
  void ReadBridgePorts() {
    const bool lanPort = Contains(in_.bridge, "edd");
    if (lanPort && Contains(in_.dev, "//bridge")) {
      s_.protocol = LineProtocol::kTransparentBridge;
      session_.lanIpText.clear();
      session_.lanMask = {};
      if (NameOfDevice("//bridge")) ReadLan("//bridge");
    } else if (!lanPort && Contains(in_.dev, "//bridge") && Contains(in_.dev, "//edd")) {
      s_.protocol = LineProtocol::kBridged;
      if (Contains(in_.dev, "dhcp")) {
        s_.obtainWanAutomatically = true;
        session_.wanIpText.clear();
        session_.wanMask = {};
        session_.gatewayText.clear();
      } else {
        s_.obtainWanAutomatically = false;
        ReadWan("//bridge");
      }
      ReadLan("//edd");
      ReadGateway();
      ReadNat("//bridge");
    }
    s_.framing = BridgePortFraming(in_.bridge);
    // The port line's spec word.
    PvcOfSpec(WordOf(in_.bridge, "/vpci=", kBridgePortSpecWord), s_.vpi, s_.vci);
  }

  void ReadRouted() {
    s_.protocol = LineProtocol::kRouted;
    ReadLan("//edd");
    ReadWan("ptp");
    ReadNat("ptp");
    ReadGateway();
    std::string spec;
    FindWord(in_.dev, "ptp", kDeviceSpecWord, spec);
    s_.framing = RoutedFraming(spec);
    PvcOfSpec(spec, s_.vpi, s_.vci);
    // A second routed PVC: another "ptp" in the listing after skipping, from
    // the start of the first one, as many characters as the VPI text holds
    // (the whole spec when it had no "/vpci="). A skip that runs past the
    // end of the listing leaves nothing to search.
    const std::size_t skipped = Contains(spec, "/vpci=") ? s_.vpi.size() : spec.size();
    const std::size_t first = in_.dev.find("ptp");
    const std::size_t rest = first + skipped;
    if (rest < in_.dev.size() && in_.dev.find("ptp", rest) != std::string::npos) {
      session_.singlePvc = false;
    }
  }

  void ReadIpoa() {
    s_.protocol = LineProtocol::kIPoA;
    ReadLan("//edd");
    ReadWan("//bun");
    ReadGateway();
    const std::string pvcs = Ask(queries_.ipatmPvc);
    NameOfDevice("//bun");
    const std::string pvc = IpatmPvcOf(pvcs, deviceName_);
    const std::size_t slash = pvc.find('/');
    if (slash != std::string::npos) {
      s_.vpi = pvc.substr(0, slash);
      s_.vci = pvc.substr(slash + 1);
    } else {
      s_.vpi.clear();
      s_.vci.clear();
    }
    // Any "atm" from the first "/" on is a second PVC. A reply without "/"
    // is searched whole, its echo of "ip ipatm pvc" included.
    const std::size_t firstSlash = pvcs.find('/');
    if (pvcs.find("atm", firstSlash == std::string::npos ? 0 : firstSlash) != std::string::npos) {
      session_.singlePvc = false;
    }
    ReadNat("//bun");
  }

  void FillAddressBoxes() {
    SplitDotted(session_.lanIpText, s_.lanIpBoxes);
    session_.lanMask.ShowIn(s_.lanMaskBoxes);
    SplitDotted(session_.wanIpText, s_.wanIpBoxes);
    session_.wanMask.ShowIn(s_.wanMaskBoxes);
    SplitDotted(session_.gatewayText, s_.gatewayBoxes);
  }

  void DetectMultiplePvcs() {
    const std::string& dev = in_.dev;
    const std::string& bridge = in_.bridge;
    bool multiple = false;
    switch (s_.protocol) {
      case LineProtocol::kPPPoA:
      case LineProtocol::kPPPoE:
        multiple = (Contains(dev, "bun") && Contains(dev, "ptp")) || Contains(dev, "atm") ||
                   Contains(dev, "//bridge") || Contains(bridge, "edd");
        break;
      case LineProtocol::kTransparentBridge:
        multiple = Contains(bridge, "Port 3:") || (Contains(dev, "bun") && Contains(dev, "ptp"));
        break;
      case LineProtocol::kRouted:
        multiple = Contains(bridge, "Port 1:") || Contains(Ask(queries_.ipatmPvc), "/");
        break;
      case LineProtocol::kBridged:
        multiple = Contains(bridge, "Port 2:") || Contains(dev, "bun");
        break;
      case LineProtocol::kIPoA:
        break;  // tested while its PVC was read
    }
    if (multiple) session_.singlePvc = false;

    const bool transparent = s_.protocol == LineProtocol::kTransparentBridge;
    session_.multiPvcTransparent = !session_.singlePvc && transparent;
    if (transparent) {
      session_.transparentBridgeVpi = s_.vpi;
      session_.transparentBridgeVci = s_.vci;
    }
  }

  void Remember() {
    session_.loadedProtocol = s_.protocol;
    session_.loadedWanIp = session_.wanIpText;
    session_.loadedUserName = s_.userName;
    session_.loadedPassword = s_.password;
    session_.loadedVpi = s_.vpi;
    session_.loadedVci = s_.vci;
    session_.loadedDnsDiscovery = s_.dnsServerDiscovery;
  }

  const LineListings& in_;
  const LineQueries& queries_;
  LineSettings& s_;
  LineSessionState& session_;
  std::string deviceName_;
};

}  // namespace

void ParseLineConfiguration(const LineListings& listings, const LineQueries& queries,
                            LineSettings& settings, LineSessionState& session) {
  LineListingReader(listings, queries, settings, session).Read();
}

}  // namespace quorvik
