#include "multipvc/pvc_listing.h"

#include <string_view>

#include "reply/reply_text.h"
#include "wan/wan_listing.h"

namespace quorvik {
namespace {

constexpr int kMaxPorts = 8;
constexpr int kMaxRouted = 8;
constexpr int kMaxIpoaDevices = 11;

// An address the router printed, as the table shows it: one that is not
// four octets ("-" for none, "1;x", a control byte) is shown empty, and
// Apply then refuses a row that needs it (see CheckPvcTable).
std::string AddressOf(std::string word) {
  return IsOctetQuad(word, '.') ? word : std::string();
}

// A device's address: four octets, or "dhcp" for one it obtains.
std::string DeviceAddressOf(std::string word) {
  return word == "dhcp" ? word : AddressOf(std::move(word));
}

// The router prints masks in colon-hex; the table shows colon-decimal. A
// field past ff reads past 255 and the mask is shown empty.
std::string MaskOf(const std::string& subnetReply, const std::string& device) {
  std::string word;
  FindSubnetMask(subnetReply, device, word);
  const std::optional<Ipv4> mask = Ipv4::FromColonHex(word);
  return mask ? mask->ColonDecimal() : std::string();
}

class Reader {
 public:
  Reader(MultiPvcOpening& fields, LineSessionState& session, const PvcQuery& query)
      : opening_(fields), session_(session), query_(query) {}

  PvcReading Run() {
    Read();
    if (!failed_.empty()) {
      PvcReading none;
      none.failedListing = failed_;
      return none;
    }
    if (reading_.rows.size() > kMaxPvcRows) {
      reading_.rowsLeftOut = reading_.rows.size() - kMaxPvcRows;
      reading_.rows.resize(kMaxPvcRows);
    }
    return std::move(reading_);
  }

 private:
  // The listing for line; nullopt once any listing has got no answer (this
  // one or one before it), which ends the reading.
  std::optional<std::string> Ask(const std::string& line) {
    if (!failed_.empty()) return std::nullopt;
    std::optional<std::string> reply = query_(line);
    if (!reply) failed_ = line;
    return reply;
  }
  bool Failed() const { return !failed_.empty(); }

  void Read() {
    reading_.wanIpEntryEnabled = opening_.protocol != LineProtocol::kBridged ? 1 : 0;
    if (session_.linePvcPending) {
      reading_.rows.push_back(MakePvcRow(opening_.protocol, opening_.vpi + "/" + opening_.vci,
                                         opening_.nat, static_cast<int>(opening_.framing),
                                         opening_.wanIp, opening_.wanMask, opening_.remoteIp));
    }
    if (opening_.defaultGateway.empty()) {
      const std::optional<std::string> route = Ask("ip route\r\n");
      if (!route) return;
      if (std::string gateway; ReadDefaultGateway(*route, gateway)) {
        opening_.defaultGateway = AddressOf(gateway);
      }
    }
    opening_.nat = false;
    opening_.wanIp.clear();
    opening_.wanMask.clear();

    for (const auto& [line, text] :
         {std::pair{"bridge device\r\n", &bridge_}, std::pair{"ip device\r\n", &dev_},
          std::pair{"ip subnet\r\n", &subnet_}, std::pair{"pptp list\r\n", &pptp_},
          std::pair{"ppp config\r\n", &ppp_}}) {
      const std::optional<std::string> reply = Ask(line);
      if (!reply) return;
      *text = *reply;
    }
    tunnel_ = PptpTunnelListed(pptp_);

    if (!session_.transparentBridgeDiscarded && Contains(bridge_, "atm")) ReadBridgePorts();
    if (!session_.multiPvcTransparent) {
      const bool pppDevice = Contains(dev_, "//ppp/") || tunnel_;
      if (!opening_.pendingPppPvc && pppDevice && Contains(ppp_, "pvc atm")) ReadPppoa();
      if (!opening_.pendingPppPvc && pppDevice && Contains(ppp_, "pppoe")) ReadPppoe();
      ReadRouted();
      ReadIpoa();
    }
  }

  // A row read from the router, unless it is the Line page's pending PVC,
  // which is already the first row.
  void AddRead(const std::string& vpi, const std::string& vci) {
    if (session_.linePvcPending && vpi == session_.pendingVpi() && vci == session_.pendingVci()) {
      return;
    }
    reading_.rows.push_back(MakePvcRow(opening_.protocol, vpi + "/" + vci, opening_.nat,
                                       static_cast<int>(opening_.framing), opening_.wanIp,
                                       opening_.wanMask, opening_.remoteIp));
  }

  // Whether NAT is on for device; false too when "ip nat" got no answer,
  // which ends the reading.
  bool NatOf(const std::string& device) {
    const std::optional<std::string> nat = Ask("ip nat\r\n");
    return nat && NatOn(*nat, device);
  }

  void ReadBridgePorts() {
    const std::size_t edd = bridge_.find("edd");
    int port = 0;
    if (!session_.multiPvcTransparent && edd == std::string::npos) {
      // One bridged PVC carries the bridge interface's WAN address.
      opening_.nat = false;
      reading_.wanIpEntryEnabled = 0;
      if (Contains(dev_, "//bridge") && Contains(dev_, "//edd")) {
        opening_.protocol = LineProtocol::kBridged;
        const std::string device = WordOf(dev_, "//bridge", kDeviceNameWord);
        ReadWanAddress(Contains(dev_, "dhcp"), dev_, device);
        opening_.nat = NatOf(device);
      }
    }
    if (session_.multiPvcTransparent) {
      // Port 1 is the LAN ("edd"); the PVCs follow it.
      if (edd != std::string::npos) bridge_.erase(0, edd + 3);
      port = 1;
      opening_.protocol = !session_.linePvcPending && session_.multiPvcTransparent
                              ? LineProtocol::kTransparentBridge
                              : LineProtocol::kBridged;
    }
    for (int pass = 0; pass < kMaxPorts; ++pass) {
      const std::string key = "Port " + std::to_string(++port);
      const std::size_t at = bridge_.find(key);
      if (at == std::string::npos) break;
      // Later passes count the words from the key itself.
      const std::string copy = pass == 0 ? bridge_ : bridge_.substr(at);
      const std::string spec = WordOf(copy, key, kBridgePortSpecWord);
      opening_.framing = BridgePortFraming(spec);
      PvcOfSpec(spec, opening_.vpi, opening_.vci);
      AddRead(opening_.vpi, opening_.vci);
      // Only the first port row carries the address, NAT and (in
      // transparent-bridge mode) "Transparent Bridge".
      opening_.wanIp.clear();
      opening_.wanMask.clear();
      opening_.nat = false;
      opening_.protocol = LineProtocol::kBridged;
    }
  }

  void ReadPppDeviceNat() {
    if (Contains(dev_, "//ppp/DEVICE="))
      pppDevice_ = WordOf(dev_, "//ppp/DEVICE=", kDeviceNameWord);
    opening_.nat = NatOf(pppDevice_);
  }

  void ReadPppDnsRelay() {
    const bool relay = PrimaryDnsRelayOn(ppp_);
    opening_.primaryDnsRelay = relay;
    session_.dnsDiscoveryActive = relay;
  }

  void ReadPppoa() {
    opening_.wanIp.clear();
    opening_.wanMask.clear();
    opening_.protocol = LineProtocol::kPPPoA;
    const std::optional<std::string> ppp = Ask("ppp config\r\n");
    if (!ppp) return;
    ppp_ = *ppp;
    if (!tunnel_) {
      if (Contains(ppp_, "localip")) {
        const std::string device = WordOf(dev_, "//ppp", kDeviceNameWord);
        opening_.wanIp = DeviceAddressOf(WordOf(dev_, device, kDeviceAddressWord));
        opening_.wanMask = MaskOf(subnet_, device);
      } else {
        opening_.wanIp = "dhcp";
      }
      opening_.pptpTunnel = false;
      ReadPppLogin(ppp_, opening_.pppChannel, opening_.pppUserName, opening_.pppPassword);
    } else {
      opening_.pptpTunnel = true;
      opening_.pppUserName.clear();
      opening_.pppPassword.clear();
    }
    ReadPppFraming(ppp_, opening_.framing);
    ReadPppDnsRelay();
    opening_.vpi.clear();
    opening_.vci.clear();
    ReadPppPvc(ppp_, "pvc atm", opening_.vpi, opening_.vci);
    ReadPppDeviceNat();
    opening_.pppChannel = "1";
    AddRead(opening_.vpi, opening_.vci);
  }

  void ReadPppoe() {
    opening_.wanIp.clear();
    opening_.wanMask.clear();
    opening_.protocol = LineProtocol::kPPPoE;
    if (!tunnel_) {
      ReadPppLogin(ppp_, opening_.pppChannel, opening_.pppUserName, opening_.pppPassword);
      ReadPppDeviceNat();
      ReadPppFraming(ppp_, opening_.framing);
      opening_.pptpTunnel = false;
    } else {
      opening_.pptpTunnel = true;
      opening_.nat = false;
      opening_.pppUserName.clear();
      opening_.pppPassword.clear();
    }
    ReadPppDnsRelay();
    opening_.vpi.clear();
    opening_.vci.clear();
    ReadPppPvc(ppp_, "pppoe", opening_.vpi, opening_.vci);
    AddRead(opening_.vpi, opening_.vci);
  }

  // A device's WAN address: "dhcp" and no mask for a device on DHCP, or
  // else the address on its line (`listing`) and its subnet's mask.
  void ReadWanAddress(bool dhcp, const std::string& listing, const std::string& device) {
    if (dhcp) {
      opening_.wanIp = "dhcp";
      opening_.wanMask.clear();
      return;
    }
    reading_.obtainWanAuto = 0;
    opening_.wanIp = DeviceAddressOf(WordOf(listing, device, kDeviceAddressWord));
    opening_.wanMask = MaskOf(subnet_, device);
  }

  void ReadRouted() {
    for (int j = 1; j <= kMaxRouted; ++j) {
      opening_.nat = false;
      std::string device;
      if (!FindLineWord(dev_, "//bun", j, kDeviceNameWord, device)) continue;
      const std::string key = "device " + device;
      const std::size_t at = dev_.find(key);
      if (at == std::string::npos) break;
      // The device's own line, its words counted from "device".
      const std::string line = dev_.substr(at);
      const std::string spec = WordOf(line, key, kDeviceSpecWord);
      if (!Contains(spec, "//bun") || !Contains(spec, "mode")) continue;
      opening_.protocol = LineProtocol::kRouted;
      // A routed device on DHCP is what "Obtain WAN automatically" shows.
      if (Contains(spec, "dhcp")) reading_.obtainWanAuto = 1;
      ReadWanAddress(Contains(spec, "dhcp"), line, device);
      opening_.framing = RoutedFraming(spec);
      PvcOfSpec(spec, opening_.vpi, opening_.vci);
      opening_.nat = NatOf(device);
      if (Failed()) return;
      AddRead(opening_.vpi, opening_.vci);
    }
  }

  void ReadIpoa() {
    for (int j = 1; j <= kMaxIpoaDevices; ++j) {
      opening_.nat = false;
      std::string device, spec;
      if (!FindLineWord(dev_, "atm", j, kDeviceNameWord, device)) continue;
      FindLineWord(dev_, "atm", j, kDeviceSpecWord, spec);
      if (Contains(spec, "mode")) continue;  // an RFC 1483 device
      opening_.protocol = LineProtocol::kIPoA;
      const std::size_t at = dev_.find("device " + device);
      if (at == std::string::npos) break;
      opening_.wanIp = DeviceAddressOf(WordOf(dev_.substr(at), device, kDeviceAddressWord));
      opening_.wanMask = MaskOf(subnet_, device);

      const std::optional<std::string> listed = Ask("ip ipatm pvc\r\n");
      if (!listed) return;
      const std::string& pvcs = *listed;
      const std::string pvc = IpatmPvcOf(pvcs, device);
      opening_.remoteIp.clear();
      if (WordOf(pvcs, device, kIpatmRemoteKeyWord) == "remoteip") {
        opening_.remoteIp = AddressOf(WordOf(pvcs, device, kIpatmRemoteWord));
      }
      opening_.nat = NatOf(device);
      if (Failed()) return;
      opening_.framing = FramingMode::kLlc;
      if (!(session_.linePvcPending &&
            pvc == session_.pendingVpi() + "/" + session_.pendingVci())) {
        reading_.rows.push_back(MakePvcRow(opening_.protocol, pvc, opening_.nat,
                                           static_cast<int>(opening_.framing), opening_.wanIp,
                                           opening_.wanMask, opening_.remoteIp));
      }
      opening_.remoteIp.clear();
    }
  }

  MultiPvcOpening& opening_;  // what the Line page opened the table with
  LineSessionState& session_;
  const PvcQuery& query_;
  PvcReading reading_;  // the rows read so far
  std::string bridge_, dev_, subnet_, pptp_, ppp_;
  bool tunnel_ = false;
  std::string pppDevice_;
  std::string failed_;  // the line of the first listing that got no answer
};

}  // namespace

const char* PvcProtocolText(LineProtocol protocol) {
  switch (protocol) {
    case LineProtocol::kBridged:
      return "RFC 1483 Bridged";
    case LineProtocol::kRouted:
      return "RFC 1483 Routed";
    case LineProtocol::kIPoA:
      return "RFC 1577(IPoA)";
    case LineProtocol::kPPPoA:
      return "RFC 2364 (PPPoA)";
    case LineProtocol::kPPPoE:
      return "RFC 2516 (PPPoE)";
    case LineProtocol::kTransparentBridge:
      return "Transparent Bridge";
  }
  return "";
}

PvcAddress PvcAddress::ParseAddress(const std::string& cell) {
  if (const std::optional<Ipv4> value = Ipv4::FromQuad(cell, '.')) {
    return PvcAddress{value, Notation::kDotted, {}};
  }
  return PvcAddress{std::nullopt, Notation::kDotted, cell};
}

PvcAddress PvcAddress::ParseMask(const std::string& cell) {
  if (const std::optional<Ipv4> value = Ipv4::FromQuad(cell, ':')) {
    return PvcAddress{value, Notation::kColonDecimal, {}};
  }
  return ParseAddress(cell);
}

std::string PvcAddress::Cell() const {
  if (!value) return text;
  return notation == Notation::kDotted ? value->Dotted() : value->ColonDecimal();
}

std::string PvcCellOf(const PvcRow& row) {
  return row.vci ? row.vpi + "/" + *row.vci : row.vpi;
}

PvcCells PvcRowCells(const PvcRow& row) {
  return {PvcProtocolText(row.protocol),
          PvcCellOf(row),
          row.nat ? kNatEnabledText : kNatDisabledText,
          row.framing == FramingMode::kLlc ? kLlcText : kVcMuxText,
          row.ip.Cell(),
          row.mask.Cell(),
          row.remoteIp.Cell()};
}

namespace {

void SetPvc(PvcRow& row, const std::string& pvc) {
  const std::size_t slash = pvc.find('/');
  if (slash == std::string::npos) {
    row.vpi = pvc;
    row.vci.reset();
  } else {
    row.vpi = pvc.substr(0, slash);
    row.vci = pvc.substr(slash + 1);
  }
}

void SetAddresses(PvcRow& row, const std::string& ip, const std::string& subnet,
                  const std::string& remoteIp) {
  row.ip = PvcAddress::ParseAddress(ip);
  row.mask = PvcAddress::ParseMask(subnet);
  row.remoteIp = PvcAddress::ParseAddress(remoteIp);
}

}  // namespace

PvcRow MakePvcRow(LineProtocol protocol, const std::string& pvc, int nat, int framing,
                  const std::string& ip, const std::string& subnet, const std::string& remoteIp) {
  PvcRow row;
  row.protocol = protocol;
  SetPvc(row, pvc);
  row.nat = nat != 0;
  row.framing = framing == 0 ? FramingMode::kLlc : FramingMode::kVcMux;
  SetAddresses(row, ip, subnet, remoteIp);
  return row;
}

std::optional<PvcRow> PvcRowFromCells(const PvcCells& cells) {
  if (cells.size() != kPvcColumnCount) return std::nullopt;
  PvcRow row;
  bool known = false;
  for (int code = 0; code < kLineProtocolCount && !known; ++code) {
    const auto protocol = static_cast<LineProtocol>(code);
    if (cells[kPvcColProtocol] == PvcProtocolText(protocol)) {
      row.protocol = protocol;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  const std::string& nat = cells[kPvcColNat];
  if (nat != kNatEnabledText && nat != kNatDisabledText) return std::nullopt;
  row.nat = nat == kNatEnabledText;
  const std::string& framing = cells[kPvcColFraming];
  if (framing != kLlcText && framing != kVcMuxText) return std::nullopt;
  row.framing = framing == kLlcText ? FramingMode::kLlc : FramingMode::kVcMux;
  SetPvc(row, cells[kPvcColPvc]);
  SetAddresses(row, cells[kPvcColIp], cells[kPvcColSubnet], cells[kPvcColRemoteIp]);
  return row;
}

PvcReading ReadRouterPvcs(MultiPvcOpening& fields, LineSessionState& session,
                          const PvcQuery& query) {
  return Reader(fields, session, query).Run();
}

}  // namespace quorvik
