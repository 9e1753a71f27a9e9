#include "multipvc/pvc_script.h"

#include <algorithm>

#include "reply/reply_text.h"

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
    if (f_.primaryDnsRelay) Send("batch add ppp 1 enableprimarydns relay\r\n");
    out_.dnsDiscoveryActive = f_.primaryDnsRelay;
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
    if (f_.pptpTunnel) {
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
    if (f_.pptpTunnel) {
      Send(pppoeLine);
      TunnelTail(c);
      out_.dnsDiscoveryActive = true;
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

Script PvcLanLines(const MultiPvcOpening& fields, bool lanOwnDevice) {
  Script s;
  if (lanOwnDevice) {
    s.Send("batch add ip device add lan ether //edd " + fields.lanIp + "\r\n")
        .Step()
        .Send("batch add ip subnet add lan.home . " + fields.lanIp + " " +
              fields.lanMask.ColonHex() + "\r\n")
        .Step();
  } else {
    s.Send("batch add bridge device add edd\r\n")
        .Send("batch add ip device add bridge ether //bridge " + fields.lanIp + "\r\n")
        .Step()
        .Send("batch add ip subnet add bridge.home . " + fields.lanIp + " " +
              fields.lanMask.ColonHex() + "\r\n")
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
