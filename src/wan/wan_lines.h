// The command lines that set up the router's WAN side, written once for the
// Line Configuration page's Apply and the Multiple PVC dialog's Apply.
//
// Each function returns one line complete with its line end, from words the
// caller has already checked (addresses dotted or "dhcp", masks in the
// router's colon-hex, VPI and VCI as digits); nothing here checks or trims.
// Both scripts queue these lines with "batch add " and run them with
// "batch execute", so the router sees them in the order the script sends
// them.
//
// The two Applies differ in a few bytes, and each difference is the
// router dialogue each Apply has always spoken (the golden traces pin both):
//   - the PPP interface's local address: the Multiple PVC dialog ends its
//     line with a blank before the line end ("localip A \r\n"), the Line
//     page without (kNoTrailingBlank / kTrailingBlank below);
//   - the clearing lines: see LineClearingLines and PvcClearingLines.
#pragma once

#include <string>
#include <vector>

namespace quorvik {

// Whether a line ends with a blank before its "\r\n": the router reads
// both, and each script keeps the form it has always sent.
enum class TrailingBlank : bool { kNo = false, kYes = true };

// "ip device" and "ip subnet" lines.
std::string LanDeviceLine(const std::string& lanIp);        // lan ether //edd
std::string BridgeLanDeviceLine(const std::string& lanIp);  // bridge ether //bridge
// "batch add ip subnet add DEVICE.home . IP MASK"
std::string SubnetLine(const std::string& device, const std::string& ip,
                       const std::string& hexMask);
// The bridge interface's WAN address: a dotted address or "dhcp".
std::string WanBridgeDeviceLine(const std::string& addressWord);
// "wanN ptp //bun/port=atm/rfc1483=1/mode=...routed/vpci=VPI.VCI ADDRESS",
// the address dotted or "dhcp".
std::string RoutedDeviceLine(int n, bool llc, const std::string& vpi, const std::string& vci,
                             const std::string& addressWord);
// "ppp_device ether //ppp/DEVICE=CHANNEL" followed by `rest` (" A.B.C.D",
// " mtu 1492" or nothing).
std::string PppDeviceLine(const std::string& channel, const std::string& rest);
// "DEVICE atm //atm IP"
std::string IpoaDeviceLine(const std::string& device, const std::string& ip);
// "ip ipatm pvc add DEVICE atm VPI/VCI[ remoteip R]"
std::string IpoaPvcLine(const std::string& device, const std::string& vpi, const std::string& vci,
                        const std::string& remoteIp);

// The bridge port of a bridged PVC.
std::string BridgePortLine(bool llc, const std::string& vpi, const std::string& vci);
// "batch add bridge device add edd": the LAN's own Ethernet on the bridge.
std::string LanOnBridgeLine();

// NAT on a device: "batch add ip nat add DEVICE" and, acting at once,
// "ip nat delete DEVICE".
std::string NatAddLine(const std::string& device);
std::string NatDeleteLine(const std::string& device);

// The default route through `gateway` (dotted).
std::string DefaultRouteLine(const std::string& gateway);
std::string RelayAllLine();
std::string RipAcceptNoneLine();
std::string RipSendNoneLine();

// PPP lines of channel `c`.
std::string PppPvcLine(const std::string& c, const std::string& vpi, const std::string& vci);
// The blank before the line end is part of the line.
std::string PppPppoeLine(const std::string& c, const std::string& vpi, const std::string& vci);
std::string PppWeloginLine(const std::string& c, const std::string& user,
                           const std::string& password);
std::string PppLlcLine(const std::string& c, bool llc);
std::string PppEchoLine(const std::string& c);
std::string PppEnableLine(const std::string& c);
std::string PppLocalIpLine(const std::string& c, const std::string& ip, TrailingBlank blank);
// DNS relay and the local gateway always go to PPP channel 1.
std::string PppPrimaryDnsRelayLine();
std::string PppLocalGatewayLine();
// The PPP channel carried through a PPTP tunnel from the LAN: the
// channel's interface and tunnel lines (the blank before the line end is
// part of each), then the tunnel's bind to the LAN address and its listen.
std::string PppTunnelInterfaceLine(const std::string& c);
std::string PppTunnelLine(const std::string& c);
std::string PptpBindLine(const std::string& lanIp);
std::string PptpListenLine();

// The removal lines sent before every new WAN set-up: those without
// "batch add" act at once, the others join the batch. The two Applies
// remove the same objects in their own order, and differ in two bytes:
// the Line page sends "batch add config reset ppp \r\n" and "pptp 1
// delete\r\n", the Multiple PVC dialog "batch add config reset ppp\r\n"
// and "pptp 1 delete \r\n"; the router takes both forms. The Line page
// also removes NAT from "pppoe_device", a device name only older set-ups
// used.
std::vector<std::string> LineClearingLines();
std::vector<std::string> PvcClearingLines();

}  // namespace quorvik
