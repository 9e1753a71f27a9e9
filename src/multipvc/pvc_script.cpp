#include "multipvc/pvc_script.h"

#include <algorithm>

#include "channel/reply_text.h"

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
  return row[kPvcColProtocol] == PvcProtocolText(LineProtocol::kPPPoA) ||
         row[kPvcColProtocol] == PvcProtocolText(LineProtocol::kPPPoE);
}

// What a routed or IPoA row's addresses lack for its lines, which always
// carry them (an address read from the router that was not four octets is
// shown empty); empty when nothing.
std::string AddressProblem(const PvcRow& row) {
  const std::string& protocol = row[kPvcColProtocol];
  const bool routed = protocol == PvcProtocolText(LineProtocol::kRouted);
  const bool ipoa = protocol == PvcProtocolText(LineProtocol::kIPoA);
  if (!routed && !ipoa) return {};
  const std::string& ip = row[kPvcColIp];
  if (routed && ip == "dhcp") return {};
  const std::string again = ": remove the row and add its PVC again with its addresses.";
  if (!IsOctetQuad(ip, '.')) return " has no WAN IP address the router can take" + again;
  std::string mask = row[kPvcColSubnet];
  std::replace(mask.begin(), mask.end(), '.', ':');
  if (!IsOctetQuad(mask, ':')) return " has no subnet mask the router can take" + again;
  const std::string& remote = row[kPvcColRemoteIp];
  if (ipoa && !remote.empty() && !IsOctetQuad(remote, '.')) {
    return " has a remote IP address the router cannot take" + again;
  }
  return {};
}

std::string RowName(const std::vector<PvcRow>& rows, std::size_t index) {
  return "Row " + std::to_string(index + 1) + " of the table (" + rows[index][kPvcColProtocol] +
         ", PVC \"" + rows[index][kPvcColPvc] + "\")";
}

// The lines of one row, from its cells as Apply reads them.
struct RowValues {
  std::string protocol;
  std::string vpi, vci;
  std::string ip;
  std::string hexMask;
  std::string remoteIp;
  bool nat = false;
  bool llc = false;
};

RowValues ValuesOf(const PvcRow& row) {
  RowValues v;
  v.protocol = row[kPvcColProtocol];
  const PvcParts parts = SplitPvcCell(row[kPvcColPvc]);
  v.vpi = parts.vpi;
  v.vci = parts.vci;
  v.nat = row[kPvcColNat] == kNatEnabledText;
  v.llc = row[kPvcColFraming] == kLlcText;
  v.ip = row[kPvcColIp];
  v.hexMask = HexMaskOf(row[kPvcColSubnet]);
  v.remoteIp = row[kPvcColRemoteIp];
  return v;
}

class BlockBuilder {
 public:
  BlockBuilder(const MultiPvcOpening& fields, int multiPvcNotTransparent)
      : f_(fields), rfcMode_(multiPvcNotTransparent == 1) {}

  void Row(const RowValues& v) {
    if (v.protocol == PvcProtocolText(LineProtocol::kBridged) ||
        v.protocol == PvcProtocolText(LineProtocol::kTransparentBridge)) {
      Bridged(v);
    } else if (v.protocol == PvcProtocolText(LineProtocol::kRouted)) {
      Routed(v);
    } else if (v.protocol == PvcProtocolText(LineProtocol::kPPPoA)) {
      Pppoa(v);
    } else if (v.protocol == PvcProtocolText(LineProtocol::kPPPoE)) {
      Pppoe(v);
    } else if (v.protocol == PvcProtocolText(LineProtocol::kIPoA)) {
      Ipoa(v);
    }
  }

  MultiPvcScript Done() { return std::move(out_); }

 private:
  void Send(std::string line) { out_.script.Send(std::move(line)); }

  void Bridged(const RowValues& v) {
    // The bridge interface's WAN address goes to the first bridged row with one.
    if (rfcMode_ && !wanDeviceTaken_ && !v.ip.empty()) {
      wanDeviceTaken_ = true;
      if (v.ip == "dhcp") {
        Send("batch add ip device add wandevice bridge //bridge dhcp\r\n");
      } else {
        Send("batch add ip device add wandevice bridge //bridge " + v.ip + "\r\n");
        Send("batch add ip subnet add wandevice.home . " + v.ip + " " + v.hexMask + "\r\n");
      }
      if (v.nat) Send("batch add ip nat add wandevice\r\n");
    }
    Send(std::string("batch add bridge device add //bun/port=atm/rfc1483=1/mode=") +
         (v.llc ? "llcbridged" : "vcmuxbridged") + "/vpci=" + v.vpi + "." + v.vci + "\r\n");
  }

  void Routed(const RowValues& v) {
    const std::string n = std::to_string(++routed_);
    const bool dhcp = v.ip == "dhcp";
    Send("batch add ip device add wan" + n +
         " ptp //bun/port=atm/rfc1483=1/mode=" + (v.llc ? "llcrouted" : "vcmuxrouted") +
         "/vpci=" + v.vpi + "." + v.vci + (dhcp ? " dhcp\r\n" : " " + v.ip + "\r\n"));
    if (!dhcp)
      Send("batch add ip subnet add wan" + n + ".home . " + v.ip + " " + v.hexMask + "\r\n");
    if (v.nat) Send("batch add ip nat add wan" + n + "\r\n");
  }

  void DnsRelay() {
    if (f_.primaryDnsRelay != 0) Send("batch add ppp 1 enableprimarydns relay\r\n");
    out_.dnsDiscoveryActive = f_.primaryDnsRelay != 0 ? 1 : 0;
  }

  void LlcAndEcho(const RowValues& v, const std::string& c) {
    Send("batch add ppp " + c + " llc " + (v.llc ? "1" : "0") + "\r\n");
    Send("batch add ppp " + c + " echo every 10\r\n");
  }

  void TunnelTail(const std::string& c) {
    Send("batch add ppp " + c + " interface 0 \r\n");
    Send("batch add ppp " + c + " tunnel 1 \r\n");
    Send("batch add ppp " + c + " enable\r\n");
    Send("batch add pptp bind " + f_.lanIp + "\r\n");
    Send("batch add pptp 1 create listen \r\n");
  }

  void Pppoa(const RowValues& v) {
    const std::string& c = f_.pppChannel;
    const std::string pvcLine = "batch add ppp " + c + " pvc " + v.vpi + " " + v.vci + " ip\r\n";
    if (f_.pptpTunnel == 1) {
      Send(pvcLine);
      TunnelTail(c);
      return;
    }
    const bool dhcp = v.ip == "dhcp";
    if (dhcp) {
      Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + c + "\r\n");
    } else {
      Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + c + " " + v.ip + "\r\n");
      Send("batch add ip subnet add ppp_device.home . " + v.ip + " " + v.hexMask + "\r\n");
      Send("batch add ppp interface " + c + " localip " + v.ip + " \r\n");
    }
    Send(pvcLine);
    PppAccount(v, c);
  }

  // What PPPoA and PPPoE rows share after their PVC line: the log-in, DNS
  // relay, gateway, enable, NAT, framing and echo lines.
  void PppAccount(const RowValues& v, const std::string& c) {
    Send("batch add ppp " + c + " welogin " + f_.pppUserName + " " + f_.pppPassword + "\r\n");
    DnsRelay();
    Send("batch add ppp 1 gateway local\r\n");
    Send("batch add ppp " + c + " enable\r\n");
    if (v.nat) Send("batch add ip nat add ppp_device\r\n");
    LlcAndEcho(v, c);
  }

  void Pppoe(const RowValues& v) {
    const std::string& c = f_.pppChannel;
    const std::string pppoeLine = "batch add ppp " + c + " pppoe " + v.vpi + " " + v.vci + " \r\n";
    if (f_.pptpTunnel == 1) {
      Send(pppoeLine);
      TunnelTail(c);
      out_.dnsDiscoveryActive = 1;
      return;
    }
    Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + c + " mtu 1492\r\n");
    Send(pppoeLine);
    PppAccount(v, c);
  }

  void Ipoa(const RowValues& v) {
    const std::string device = "wanIPOA" + std::to_string(++ipoa_);
    Send("batch add ip device add " + device + " atm //atm " + v.ip + "\r\n");
    Send("batch add ip subnet add " + device + ".home . " + v.ip + " " + v.hexMask + "\r\n");
    Send("batch add ip ipatm pvc add " + device + " atm " + v.vpi + "/" + v.vci +
         (v.remoteIp.empty() ? "" : " remoteip " + v.remoteIp) + "\r\n");
    if (v.nat) Send("batch add ip nat add " + device + "\r\n");
  }

  const MultiPvcOpening& f_;
  const bool rfcMode_;
  bool wanDeviceTaken_ = false;
  int routed_ = 0;
  int ipoa_ = 0;
  MultiPvcScript out_;
};

}  // namespace

PvcParts SplitPvcCell(const std::string& cell) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 2) {
    at = cell.find_first_not_of('/', at);
    if (at == std::string::npos) break;
    std::size_t end = cell.find('/', at);
    if (end == std::string::npos) end = cell.size();
    parts.push_back(cell.substr(at, end - at));
    at = end;
  }
  while (parts.size() < 2) parts.emplace_back(" ");
  return {parts[0], parts[1]};
}

bool IsWellFormedPvcCell(const std::string& cell) {
  const std::size_t slash = cell.find('/');
  return slash != std::string::npos && slash > 0 && slash + 1 < cell.size() &&
         cell.find('/', slash + 1) == std::string::npos;
}

std::string HexMaskOf(const std::string& subnetCell) {
  std::string mask = subnetCell;
  std::replace(mask.begin(), mask.end(), '.', ':');
  ColonDecimalToColonHex(mask);
  return mask;
}

std::string CheckPvcTable(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields) {
  bool sendsPppLogin = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PvcRow& row = rows[i];
    if (!IsWellFormedPvcCell(row[kPvcColPvc])) {
      return RowName(rows, i) +
             " has no PVC of the form VPI/VCI, so the table cannot be applied. Remove the row "
             "and add its PVC again." +
             kNothingSent;
    }
    if (std::any_of(row.begin(), row.end(), HasControl)) {
      return RowName(rows, i) + " holds a control character, which cannot be sent to the router." +
             kNothingSent;
    }
    if (const std::string problem = AddressProblem(row); !problem.empty()) {
      return RowName(rows, i) + problem + kNothingSent;
    }
    if (IsPppRow(row) && fields.pptpTunnel == 0) sendsPppLogin = true;
  }
  const struct {
    const std::string& text;
    const char* name;
  } used[] = {{fields.lanIp, "The LAN IP address"},
              {fields.lanMask, "The LAN subnet mask"},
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
  s.Send("ip nat delete wandevice\r\n")
      .Send("ip ipatm pvc flush\r\n")
      .Send("ip nat delete ppp_device\r\n")
      .Send("batch add ip device flush\r\n")
      .Send("batch add ip subnet flush\r\n")
      .Send("ip route delete default\r\n")
      .Send("batch add bridge device flush\r\n")
      .Send("batch add config reset ppp\r\n")
      .Send("pptp 1 delete \r\n")
      .Send("pptp bind none\r\n");
  for (int k = 1; k <= 8; ++k) s.Send("ip nat delete wan" + std::to_string(k) + "\r\n");
  return s;
}

Script PvcLanLines(const MultiPvcOpening& fields, int multiPvcNotTransparent) {
  Script s;
  if (multiPvcNotTransparent == 1) {
    s.Send("batch add ip device add lan ether //edd " + fields.lanIp + "\r\n")
        .Step()
        .Send("batch add ip subnet add lan.home . " + fields.lanIp + " " + fields.lanMask + "\r\n")
        .Step();
  } else {
    s.Send("batch add bridge device add edd\r\n")
        .Send("batch add ip device add bridge ether //bridge " + fields.lanIp + "\r\n")
        .Step()
        .Send("batch add ip subnet add bridge.home . " + fields.lanIp + " " + fields.lanMask +
              "\r\n")
        .Step();
  }
  return s;
}

MultiPvcScript PvcRowBlocks(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                            int multiPvcNotTransparent) {
  BlockBuilder blocks(fields, multiPvcNotTransparent);
  for (const PvcRow& row : rows) blocks.Row(ValuesOf(row));
  return blocks.Done();
}

Script PvcTail(const MultiPvcOpening& fields) {
  Script s;
  if (!fields.defaultGateway.empty()) {
    s.Send("batch add ip route add default 0.0.0.0 " + fields.defaultGateway + " 0:0:0:0\r\n");
  }
  s.Step(2)
      .Send("batch add ip relay all\r\n")
      .Send("batch add ip ping " + fields.lanIp + "\r\n")
      .Await("batch delay 5\r\n", kAwaitMs)
      .Await("batch execute\r\n", kAwaitMs)
      .Reconnect(kReloginDelayMs);
  for (int i = 0; i < kClosingSteps; ++i) s.Step().Pause(kClosingPauseMs);
  return s;
}

MultiPvcScript BuildMultiPvcScript(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                                   int multiPvcNotTransparent) {
  MultiPvcScript blocks = PvcRowBlocks(rows, fields, multiPvcNotTransparent);
  MultiPvcScript all;
  all.script.Reconnect(0)
      .Step()
      .Append(ClearPvcConfiguration())
      .Append(PvcLanLines(fields, multiPvcNotTransparent))
      .Append(blocks.script)
      .Append(PvcTail(fields));
  all.dnsDiscoveryActive = blocks.dnsDiscoveryActive;
  return all;
}

}  // namespace quorvik
