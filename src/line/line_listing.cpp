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
      : listings_(listings), queries_(queries), settings_(settings), session_(session) {}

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
    session_.linePvcPending = true;
    session_.ForgetHeld();
    session_.transparentBridgeDiscarded = false;
    session_.dnsDiscoveryActive = true;
    session_.pptpTunnelActive = false;
  }

  // The device sub-steps.
  bool NameOfDevice(const std::string& key) {
    return FindWord(listings_.dev, key, kDeviceNameWord, deviceName_);
  }
  void ReadIp(const std::string& key, std::string& ip) {
    NameOfDevice(key);
    FindWord(listings_.dev, deviceName_, kDeviceAddressWord, ip);
  }
  // A subnet the listing does not show leaves the mask as it was.
  void ReadMask(const std::string& key, AddressReading& mask) {
    NameOfDevice(key);
    std::string word;
    if (FindSubnetMask(listings_.subnet, deviceName_, word)) {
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
    settings_.natEnabled = NatOn(listings_.natList, deviceName_);
  }

  void DecideProtocol() {
    const bool pppDevice =
        Contains(listings_.dev, "//ppp/") || PptpTunnelListed(listings_.pptpList);
    if (pppDevice && Contains(listings_.dev, "//edd") && Contains(listings_.initPpp, "pppoe")) {
      ReadPppoe();
    } else if (pppDevice && Contains(listings_.initPpp, "pvc atm")) {
      ReadPppoa();
    } else if (Contains(listings_.bridge, "atm")) {
      ReadBridgePorts();
    } else if (Contains(listings_.dev, "//bun") && Contains(listings_.dev, "//edd") &&
               Contains(listings_.dev, "ptp")) {
      ReadRouted();
    } else if (Contains(listings_.dev, "//edd") && Contains(listings_.dev, "//bun") &&
               Contains(listings_.dev, "atm")) {
      ReadIpoa();
    }
    // Otherwise nothing is read: the page shows Bridged with empty fields.
  }

  void ReadPppoe() {
    settings_.protocol = LineProtocol::kPPPoE;
    ReadLan("//edd");
    ReadPppBlock("pppoe");
    ReadNat("//ppp/");
  }

  void ReadPppoa() {
    settings_.protocol = LineProtocol::kPPPoA;
    ReadLan(Contains(listings_.dev, "//edd") ? "//edd" : "//bridge");
    if (!PptpTunnelListed(listings_.pptpList)) {
      if (Contains(listings_.initPpp, "localip")) {
        ReadWan("//ppp");
        ReadGateway();
      } else {
        settings_.obtainWanAutomatically = true;
      }
    }
    ReadPppBlock("pvc atm");
    ReadNat("//ppp/");
  }

  void ReadPppBlock(const std::string& key) {
    if (PptpTunnelListed(listings_.pptpList)) {
      settings_.userName.clear();
      settings_.password.clear();
      settings_.pptpEnabled = true;
      session_.pptpTunnelActive = true;
    } else {
      ReadPppLogin(listings_.initPpp, settings_.channel, settings_.userName, settings_.password);
      settings_.pptpEnabled = false;
    }
    ReadPppFraming(listings_.initPpp, settings_.framing);
    ReadPppPvc(listings_.initPpp, key, settings_.vpi, settings_.vci);
    if (PrimaryDnsRelayOn(listings_.initPpp)) {
      settings_.dnsServerDiscovery = true;
      session_.dnsDiscoveryActive = true;
    } else {
      settings_.dnsServerDiscovery = false;
    }
  }

  // The bridge holds an ATM port: Transparent Bridge, Bridged, or neither
  // (which stays Bridged); the port's framing and PVC are read in all three.
  void ReadBridgePorts() {
    const bool lanPort = Contains(listings_.bridge, "edd");
    if (lanPort && Contains(listings_.dev, "//bridge")) {
      settings_.protocol = LineProtocol::kTransparentBridge;
      session_.lanIpText.clear();
      session_.lanMask = {};
      if (NameOfDevice("//bridge")) ReadLan("//bridge");
    } else if (!lanPort && Contains(listings_.dev, "//bridge") &&
               Contains(listings_.dev, "//edd")) {
      settings_.protocol = LineProtocol::kBridged;
      if (Contains(listings_.dev, "dhcp")) {
        settings_.obtainWanAutomatically = true;
        session_.wanIpText.clear();
        session_.wanMask = {};
        session_.gatewayText.clear();
      } else {
        settings_.obtainWanAutomatically = false;
        ReadWan("//bridge");
      }
      ReadLan("//edd");
      ReadGateway();
      ReadNat("//bridge");
    }
    settings_.framing = BridgePortFraming(listings_.bridge);
    // The port line's spec word.
    PvcOfSpec(WordOf(listings_.bridge, "/vpci=", kBridgePortSpecWord), settings_.vpi,
              settings_.vci);
  }

  void ReadRouted() {
    settings_.protocol = LineProtocol::kRouted;
    ReadLan("//edd");
    ReadWan("ptp");
    ReadNat("ptp");
    ReadGateway();
    std::string spec;
    FindWord(listings_.dev, "ptp", kDeviceSpecWord, spec);
    settings_.framing = RoutedFraming(spec);
    PvcOfSpec(spec, settings_.vpi, settings_.vci);
    // A second routed PVC: another "ptp" in the listing after skipping, from
    // the start of the first one, as many characters as the VPI text holds
    // (the whole spec when it had no "/vpci="). A skip that runs past the
    // end of the listing leaves nothing to search.
    const std::size_t skipped = Contains(spec, "/vpci=") ? settings_.vpi.size() : spec.size();
    const std::size_t first = listings_.dev.find("ptp");
    const std::size_t rest = first + skipped;
    if (rest < listings_.dev.size() && listings_.dev.find("ptp", rest) != std::string::npos) {
      session_.singlePvc = false;
    }
  }

  void ReadIpoa() {
    settings_.protocol = LineProtocol::kIPoA;
    ReadLan("//edd");
    ReadWan("//bun");
    ReadGateway();
    const std::string pvcs = Ask(queries_.ipatmPvc);
    NameOfDevice("//bun");
    const std::string pvc = IpatmPvcOf(pvcs, deviceName_);
    const std::size_t slash = pvc.find('/');
    if (slash != std::string::npos) {
      settings_.vpi = pvc.substr(0, slash);
      settings_.vci = pvc.substr(slash + 1);
    } else {
      settings_.vpi.clear();
      settings_.vci.clear();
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
    SplitDotted(session_.lanIpText, settings_.lanIpBoxes);
    session_.lanMask.ShowIn(settings_.lanMaskBoxes);
    SplitDotted(session_.wanIpText, settings_.wanIpBoxes);
    session_.wanMask.ShowIn(settings_.wanMaskBoxes);
    SplitDotted(session_.gatewayText, settings_.gatewayBoxes);
  }

  void DetectMultiplePvcs() {
    const std::string& dev = listings_.dev;
    const std::string& bridge = listings_.bridge;
    bool multiple = false;
    switch (settings_.protocol) {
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

    const bool transparent = settings_.protocol == LineProtocol::kTransparentBridge;
    session_.multiPvcTransparent = !session_.singlePvc && transparent;
    if (transparent) {
      session_.transparentBridgeVpi = settings_.vpi;
      session_.transparentBridgeVci = settings_.vci;
    }
  }

  void Remember() { session_.RememberRead(HeldLineOf(settings_, session_.wanIpText)); }

  const LineListings& listings_;  // the replies read
  const LineQueries& queries_;
  LineSettings& settings_;  // what the page shows, written by the read
  LineSessionState& session_;
  std::string deviceName_;
};

}  // namespace

void ParseLineConfiguration(const LineListings& listings, const LineQueries& queries,
                            LineSettings& settings, LineSessionState& session) {
  LineListingReader(listings, queries, settings, session).Read();
}

}  // namespace quorvik
