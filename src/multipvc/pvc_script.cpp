#include "multipvc/pvc_script.h"

#include <algorithm>

#include "reply/reply_text.h"
#include "wan/wan_lines.h"

namespace quorvik {
namespace {

constexpr std::uint32_t kAwaitMs = 5000;
constexpr std::uint32_t kReloginDelayMs = 5000;
constexpr std::uint32_t kClosingPauseMs = 200;
constexpr int kClosingSteps = 5;
constexpr char kNothingSent[] = " Nothing was sent to the router.";

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

bool HasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

bool IsPppRow(const PvcRow& row) {
  return IsPppProtocol(row.protocol);
}

// What a routed or IPoA row's addresses lack for its lines, which always
// carry them (an address read from the router that was not four octets is
// shown empty); empty when nothing.
std::string AddressProblem(const PvcRow& row) {
  const bool routed = row.protocol == LineProtocol::kRouted;
  const bool ipoa = row.protocol == LineProtocol::kIPoA;
  if (!routed && !ipoa) return {};
  if (routed && row.ip.IsDhcp()) return {};
  const std::string again = ": remove the row and add its PVC again with its addresses.";
  if (!row.ip.value) return " has no WAN IP address the router can take" + again;
  if (!row.mask.value) return " has no subnet mask the router can take" + again;
  if (ipoa && !row.remoteIp.empty() && !row.remoteIp.value) {
    return " has a remote IP address the router cannot take" + again;
  }
  return {};
}

std::string RowName(const std::vector<PvcRow>& rows, std::size_t index) {
  return "Row " + std::to_string(index + 1) + " of the table (" +
         PvcProtocolText(rows[index].protocol) + ", PVC \"" + PvcCellOf(rows[index]) + "\")";
}

// The words of one row's lines. Only a row CheckPvcTable passes is built:
// its PVC is VPI/VCI, and a routed or IPoA row's addresses are values.
struct RowValues {
  LineProtocol protocol;
  std::string vpi, vci;
  std::string ip;
  std::string hexMask;
  std::string remoteIp;
  bool nat = false;
  bool llc = false;
};

// An address as its line carries it: a value dotted, "dhcp" or a text as
// it stands.
std::string AddressWord(const PvcAddress& address) {
  return address.value ? address.value->Dotted() : address.text;
}

RowValues ValuesOf(const PvcRow& row) {
  RowValues v;
  v.protocol = row.protocol;
  v.vpi = row.vpi;
  v.vci = row.vci.value_or(std::string());
  v.nat = row.nat;
  v.llc = row.framing == FramingMode::kLlc;
  v.ip = AddressWord(row.ip);
  if (row.mask.value) {
    v.hexMask = row.mask.value->ColonHex();
  } else {
    // A text that is no mask goes in the colon form all the same.
    v.hexMask = row.mask.text;
    std::replace(v.hexMask.begin(), v.hexMask.end(), '.', ':');
  }
  v.remoteIp = AddressWord(row.remoteIp);
  return v;
}

class BlockBuilder {
 public:
  BlockBuilder(const MultiPvcOpening& fields, bool lanOwnDevice)
      : f_(fields), lanOwnDevice_(lanOwnDevice) {}

  void Row(const RowValues& v) {
    switch (v.protocol) {
      case LineProtocol::kBridged:
      case LineProtocol::kTransparentBridge:
        Bridged(v);
        break;
      case LineProtocol::kRouted:
        Routed(v);
        break;
      case LineProtocol::kPPPoA:
        Pppoa(v);
        break;
      case LineProtocol::kPPPoE:
        Pppoe(v);
        break;
      case LineProtocol::kIPoA:
        Ipoa(v);
        break;
    }
  }

  MultiPvcScript Done() { return std::move(out_); }

 private:
  void Send(std::string line) { out_.script.Send(std::move(line)); }

  void Bridged(const RowValues& v) {
    // The bridge interface's WAN address goes to the first bridged row with one.
    if (lanOwnDevice_ && !wanDeviceTaken_ && !v.ip.empty()) {
      wanDeviceTaken_ = true;
      Send(WanBridgeDeviceLine(v.ip));
      if (v.ip != "dhcp") Send(SubnetLine("wandevice", v.ip, v.hexMask));
      if (v.nat) Send(NatAddLine("wandevice"));
    }
    Send(BridgePortLine(v.llc, v.vpi, v.vci));
  }

  void Routed(const RowValues& v) {
    const int n = ++routed_;
    const std::string device = "wan" + std::to_string(n);
    // A routed row's address is dotted or "dhcp", and its device line
    // carries either.
    Send(RoutedDeviceLine(n, v.llc, v.vpi, v.vci, v.ip));
    if (v.ip != "dhcp") Send(SubnetLine(device, v.ip, v.hexMask));
    if (v.nat) Send(NatAddLine(device));
  }

  void DnsRelay() {
    if (f_.primaryDnsRelay) Send(PppPrimaryDnsRelayLine());
    out_.dnsDiscoveryActive = f_.primaryDnsRelay;
  }

  void LlcAndEcho(const RowValues& v, const std::string& c) {
    Send(PppLlcLine(c, v.llc));
    Send(PppEchoLine(c));
  }

  void TunnelTail(const std::string& c) {
    Send(PppTunnelInterfaceLine(c));
    Send(PppTunnelLine(c));
    Send(PppEnableLine(c));
    Send(PptpBindLine(f_.lanIp));
    Send(PptpListenLine());
  }

  void Pppoa(const RowValues& v) {
    const std::string& c = f_.pppChannel;
    const std::string pvcLine = PppPvcLine(c, v.vpi, v.vci);
    if (f_.pptpTunnel) {
      Send(pvcLine);
      TunnelTail(c);
      return;
    }
    const bool dhcp = v.ip == "dhcp";
    if (dhcp) {
      Send(PppDeviceLine(c, ""));
    } else {
      Send(PppDeviceLine(c, " " + v.ip));
      Send(SubnetLine("ppp_device", v.ip, v.hexMask));
      Send(PppLocalIpLine(c, v.ip, TrailingBlank::kYes));
    }
    Send(pvcLine);
    PppAccount(v, c);
  }

  // What PPPoA and PPPoE rows share after their PVC line: the log-in, DNS
  // relay, gateway, enable, NAT, framing and echo lines.
  void PppAccount(const RowValues& v, const std::string& c) {
    Send(PppWeloginLine(c, f_.pppUserName, f_.pppPassword));
    DnsRelay();
    Send(PppLocalGatewayLine());
    Send(PppEnableLine(c));
    if (v.nat) Send(NatAddLine("ppp_device"));
    LlcAndEcho(v, c);
  }

  void Pppoe(const RowValues& v) {
    const std::string& c = f_.pppChannel;
    const std::string pppoeLine = PppPppoeLine(c, v.vpi, v.vci);
    if (f_.pptpTunnel) {
      Send(pppoeLine);
      TunnelTail(c);
      out_.dnsDiscoveryActive = true;
      return;
    }
    Send(PppDeviceLine(c, " mtu 1492"));
    Send(pppoeLine);
    PppAccount(v, c);
  }

  void Ipoa(const RowValues& v) {
    const std::string device = "wanIPOA" + std::to_string(++ipoa_);
    Send(IpoaDeviceLine(device, v.ip));
    Send(SubnetLine(device, v.ip, v.hexMask));
    Send(IpoaPvcLine(device, v.vpi, v.vci, v.remoteIp));
    if (v.nat) Send(NatAddLine(device));
  }

  const MultiPvcOpening& f_;
  const bool lanOwnDevice_;
  bool wanDeviceTaken_ = false;
  int routed_ = 0;
  int ipoa_ = 0;
  MultiPvcScript out_;
};

}  // namespace

bool IsWellFormedPvcCell(const std::string& cell) {
  const std::size_t slash = cell.find('/');
  return slash != std::string::npos && slash > 0 && slash + 1 < cell.size() &&
         cell.find('/', slash + 1) == std::string::npos;
}

std::string CheckPvcTable(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields) {
  bool sendsPppLogin = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PvcRow& row = rows[i];
    if (!IsWellFormedPvcCell(PvcCellOf(row))) {
      return RowName(rows, i) +
             " has no PVC of the form VPI/VCI, so the table cannot be applied. Remove the row "
             "and add its PVC again." +
             kNothingSent;
    }
    const PvcCells cells = PvcRowCells(row);
    if (std::any_of(cells.begin(), cells.end(), HasControl)) {
      return RowName(rows, i) + " holds a control character, which cannot be sent to the router." +
             kNothingSent;
    }
    if (const std::string problem = AddressProblem(row); !problem.empty()) {
      return RowName(rows, i) + problem + kNothingSent;
    }
    if (IsPppRow(row) && !fields.pptpTunnel) sendsPppLogin = true;
  }
  const struct {
    const std::string& text;
    const char* name;
  } used[] = {{fields.lanIp, "The LAN IP address"},
              {fields.pppChannel, "The PPP channel"},
              {fields.defaultGateway, "The default gateway"}};
  for (const auto& field : used) {
    if (HasControl(field.text)) {
      return std::string(field.name) +
             " holds a control character, which cannot be sent to the router." + kNothingSent;
    }
  }
  if (sendsPppLogin) {
    const struct {
      const std::string& text;
      const char* name;
    } login[] = {{fields.pppUserName, "The PPP user name"},
                 {fields.pppPassword, "The PPP password"}};
    for (const auto& field : login) {
      if (!IsCommandWord(field.text)) {
        return std::string(field.name) +
               " holds a space, a \">\", a control character or a character that is not printable, "
               "which cannot be sent to the router." +
               kNothingSent;
      }
      if (field.text.size() > kMaxPppFieldLength) {
        return std::string(field.name) +
               " has more than 63 characters, which the router cannot take." + kNothingSent;
      }
    }
  }
  return {};
}

Script ClearPvcConfiguration() {
  Script s;
  for (std::string& line : PvcClearingLines()) s.Send(std::move(line));
  return s;
}

Script PvcLanLines(const MultiPvcOpening& fields, bool lanOwnDevice) {
  Script s;
  if (lanOwnDevice) {
    s.Send(LanDeviceLine(fields.lanIp))
        .Step()
        .Send(SubnetLine("lan", fields.lanIp, fields.lanMask.ColonHex()))
        .Step();
  } else {
    s.Send(LanOnBridgeLine())
        .Send(BridgeLanDeviceLine(fields.lanIp))
        .Step()
        .Send(SubnetLine("bridge", fields.lanIp, fields.lanMask.ColonHex()))
        .Step();
  }
  return s;
}

MultiPvcScript PvcRowBlocks(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                            bool lanOwnDevice) {
  BlockBuilder blocks(fields, lanOwnDevice);
  for (const PvcRow& row : rows) blocks.Row(ValuesOf(row));
  return blocks.Done();
}

Script PvcTail(const MultiPvcOpening& fields) {
  Script s;
  if (!fields.defaultGateway.empty()) {
    s.Send(DefaultRouteLine(fields.defaultGateway));
  }
  s.Step(2)
      .Send(RelayAllLine())
      .Send("batch add ip ping " + fields.lanIp + "\r\n")
      .Await("batch delay 5\r\n", kAwaitMs)
      .Await("batch execute\r\n", kAwaitMs)
      .Reconnect(kReloginDelayMs);
  for (int i = 0; i < kClosingSteps; ++i) s.Step().Pause(kClosingPauseMs);
  return s;
}

MultiPvcScript BuildMultiPvcScript(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                                   bool lanOwnDevice) {
  MultiPvcScript blocks = PvcRowBlocks(rows, fields, lanOwnDevice);
  MultiPvcScript all;
  all.script.Reconnect(0)
      .Step()
      .Append(ClearPvcConfiguration())
      .Append(PvcLanLines(fields, lanOwnDevice))
      .Append(blocks.script)
      .Append(PvcTail(fields));
  all.dnsDiscoveryActive = blocks.dnsDiscoveryActive;
  return all;
}

}  // namespace quorvik
