// The readers of the router's WAN listings, shared by the Line
// Configuration page's read and the Multiple PVC dialog's: pure functions
// of a listing's reply text, each knowing the keys and word positions of
// its listing (words separated by runs of spaces, counted from 1):
//
//   bridge device  "Port 2: //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35"
//                  the port spec at word 3
//   ip device      "device wan1 ptp //bun/port=atm/.../vpci=8.35 mtu 1500 up addr 10.0.0.2"
//                  name at word 2, spec at word 4, address at word 9
//   ip subnet      "subnet wan1.home . 10.0.0.2 ff:ff:ff:0"   mask at word 5
//   ip nat         "nat add wan1"                             one line per device
//   ip route       "route add default 0.0.0.0 10.0.0.1 ..."   gateway at word 5
//   ppp config     "1 pvc atm 8 35", "1 pppoe atm 0 38", "1 welogin USER PASS",
//                  "1 llc 1", "1 enableprimarydns relay", "1 interface localip ..."
//                  (the Line page reads the same lines from "fm cat initppp")
//   pptp list      a line holding "Tunnel" when a PPTP tunnel is set up
//
// The rules on the WAN values that both forms apply are here too: when the
// WAN addresses are in use, and the VPI and VCI checks with their messages.
//
// A search is exact and case-sensitive; a word whose line is missing reads
// as empty unless said otherwise. Work is linear in the reply's size.
#pragma once

#include <string>
#include <string_view>

#include "reply/reply_text.h"
#include "wan/wan_records.h"

namespace quorvik {

// Word k of the first line of reply that contains key; out is left as it
// was, and false returned, when no line does.
bool FindWord(const std::string& reply, const std::string& key, int k, std::string& out);
// The same word; empty when there is none.
std::string WordOf(const std::string& reply, const std::string& key, int k);

// --- bridge device, ip device: the PVC of a port or device spec ---
// "mode=vcmuxbridged" frames a bridge port as VC MUX, anything else as LLC.
FramingMode BridgePortFraming(std::string_view text);
// "mode=llcrouted" frames a routed device as LLC, anything else as VC MUX.
FramingMode RoutedFraming(std::string_view text);
// The VPI and VCI of a spec holding "/vpci=VPI.VCI"; "0" and "0" without one.
void PvcOfSpec(const std::string& spec, std::string& vpi, std::string& vci);

// --- bridge device ---
inline constexpr int kBridgePortSpecWord = 3;

// --- ip device ---
inline constexpr int kDeviceNameWord = 2;
inline constexpr int kDeviceSpecWord = 4;
inline constexpr int kDeviceAddressWord = 9;

// --- ip ipatm pvc: an IPoA device's line, "... <device> atm VPI/VCI
// [remoteip ADDRESS]" ---
inline constexpr int kIpatmPvcWord = 5;
inline constexpr int kIpatmRemoteKeyWord = 8;  // "remoteip"
inline constexpr int kIpatmRemoteWord = 9;
// The PVC word ("8/38") of the device's line; "" when there is none.
std::string IpatmPvcOf(const std::string& pvcReply, const std::string& device);

// --- ip subnet: a device's mask as the router prints it (colon-hex) ---
// The line is "<device>.home"'s; false, out unchanged, when there is none.
bool FindSubnetMask(const std::string& subnetReply, const std::string& device, std::string& out);

// --- ip nat ---
bool NatOn(const std::string& natReply, const std::string& device);

// --- ip route: the default gateway ---
// False when the reply holds no route ("route add"); otherwise true, with
// word 5 of the "0.0.0.0" line in out (left as it was when there is none).
bool ReadDefaultGateway(const std::string& routeReply, std::string& out);

// --- ppp config ---
// The "welogin" line: channel at word 1, user name at 3, password at 4.
// Each is left as it was when the line is missing.
void ReadPppLogin(const std::string& pppReply, std::string& channel, std::string& userName,
                  std::string& password);
// The framing of a PPP PVC: no "llc" in the reply means VC MUX; an "llc"
// line whose word 3 holds "1" means LLC; otherwise it stays as it was.
void ReadPppFraming(const std::string& pppReply, FramingMode& framing);
// The PVC of the line holding key ("pvc atm", "pppoe"): VPI at word 4, VCI
// at 5, each left as it was when missing.
void ReadPppPvc(const std::string& pppReply, const std::string& key, std::string& vpi,
                std::string& vci);
bool PrimaryDnsRelayOn(const std::string& pppReply);

// --- pptp list ---
bool PptpTunnelListed(const std::string& pptpReply);

// --- rules on the WAN values ---

// Whether the WAN address, mask and gateway are in use and so composed,
// sent and handed to the Multiple PVC dialog: Bridged without "Obtain Wan
// Setting Automatically", Routed, IPoA, and PPPoA with neither PPTP nor
// obtain.
bool WanAddressesInUse(LineProtocol protocol, bool obtainWan, bool pptp);
// Whether the remote gateway is in use: as WanAddressesInUse, except that
// PPPoA keeps it while obtaining its address.
bool GatewayInUse(LineProtocol protocol, bool obtainWan, bool pptp);

enum class PvcNumber { kVpi, kVci };
// The message for a VPI or VCI text that is empty ("Please set VPI.") or not
// all digits ("Error in VPI."); nullptr when it is neither.
const char* PvcNumberFormError(const std::string& text, PvcNumber which);
// The message for one past the router's range ("Error in VPI: it can be 0
// to 255."); nullptr when it is within it. Checked after the form.
const char* PvcNumberRangeError(const std::string& text, PvcNumber which);

}  // namespace quorvik
