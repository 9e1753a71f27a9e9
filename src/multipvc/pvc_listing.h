// The Multiple PVC dialog's table and the reading of the router's PVCs.
//
// A PvcRow is one row of the dialog's table, typed; PvcRowCells formats it
// for the list in column order (Protocol, PVC, NAT, Framing Mode, IP,
// Subnet, RemoteIp), and PvcRowFromCells reads a row given as texts.
//
// ReadRouterPvcs takes the router's listings apart into rows, with no
// channel and no form: every listing comes from the query callback (the
// dialog wires it to the channel). The first listing that gets no answer
// ends the reading at once: nothing more is asked, and the reading holds
// no rows, only the line that failed, so that no value is taken from a
// listing that never came (an unanswered "ip nat" is no "Disable"). It
// reads, in order:
// "ip route" (only without a default gateway handed in), "bridge device",
// "ip device", "ip subnet", "pptp list", "ppp config", and then, as rows are
// found, "ppp config" again, "ip nat" per row and "ip ipatm pvc" per IPoA
// row. Rows come in reading order: the Line page's pending PVC, the bridge
// ports, PPPoA, PPPoE, routed, IPoA; at most kMaxPvcRows of them are kept
// (the reading says when there were more). Work is linear in the
// listings' size: every loop has a fixed bound (8 ports, 8 routed, 11 IPoA
// devices).
//
// What the router's listings hold, as read here (words separated by runs of
// spaces, counted from 1):
//   bridge device  "Port 2: //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35"
//                  the port spec at word 3; in transparent-bridge mode the
//                  LAN port "Port 1: edd" comes first
//   ip device      "device wan1 ptp //bun/port=atm/.../vpci=8.35 mtu 1500 up addr 10.0.0.2"
//                  name at word 2, spec at word 4, address at word 9; a
//                  routed device on DHCP has "dhcp" in its spec word, after
//                  the PVC and an apostrophe (".../vpci=0.36'dhcp")
//   ip subnet      "subnet wan1.home . 10.0.0.2 ff:ff:ff:0"   mask at word 5
//   ip nat         "nat add wan1"                             one line per device
//   ip ipatm pvc   "pvc 1 wanIPOA1 atm 0/40 llc up remoteip 10.0.4.1"
//                  PVC at word 5, "remoteip" at word 8, its address at word 9
//   ip route       "route add default 0.0.0.0 10.0.0.1 ..."   gateway at word 5
//   ppp config     "1 pvc atm 8 35", "1 pppoe atm 0 38", "1 welogin USER PASS",
//                  "1 llc 1", "1 enableprimarydns relay", "1 interface localip ..."
//   pptp list      a line holding "Tunnel" when a PPTP tunnel is set up
//
// Choices where the router's text is unusual (documented and tested):
//   - in transparent-bridge mode a bridge listing without "edd" is kept
//     whole (nothing is cut before the ports are read);
//   - a port spec, device address or IPoA PVC whose line cannot be found is
//     empty for that row, never left over from the row before; an IPoA
//     device without a line in "ip ipatm pvc" therefore gets an empty PVC
//     cell, which Apply refuses (see pvc_script.h). A mask whose subnet line
//     is missing reads as 0:0:0:0 (the conversion of an empty text).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/line_session_state.h"
#include "wan/ipv4.h"

namespace quorvik {

enum PvcColumn : int {
  kPvcColProtocol = 0,
  kPvcColPvc = 1,
  kPvcColNat = 2,
  kPvcColFraming = 3,
  kPvcColIp = 4,
  kPvcColSubnet = 5,
  kPvcColRemoteIp = 6,
};
inline constexpr int kPvcColumnCount = 7;
inline constexpr std::array<const char*, kPvcColumnCount> kPvcColumnHeaders = {
    "Protocol", "PVC", "NAT", "Framing Mode", "IP", "Subnet", "RemoteIp"};
// The most characters the PVC, IP, Subnet and RemoteIp cells are meant to hold.
inline constexpr std::size_t kPvcCellChars = 15;
// The most rows the table holds: the router's limit of PVCs at once.
inline constexpr std::size_t kMaxPvcRows = 8;

// One address or mask cell of the table, parsed where it enters (a
// listing's word, the Line page's text, a form's boxes joined, a cell from
// outside) and formatted only for the list: an address or mask (dotted; a
// mask read from the router or handed over by the Line page shows
// colon-decimal, as the router's own mask does), or a text that is no
// address, shown as it stands: "" for none, "dhcp", the Line page's " " for
// no WAN address, or boxes that did not hold four octets. A quad of octet
// words (IsOctetQuad, leading zeros allowed) is a value; it shows without
// the leading zeros.
struct PvcAddress {
  enum class Notation { kDotted, kColonDecimal };
  std::optional<Ipv4> value;
  Notation notation = Notation::kDotted;
  std::string text;  // the cell when there is no value

  // A dotted quad becomes a value; anything else is kept as text.
  static PvcAddress ParseAddress(const std::string& cell);
  // A dotted or colon-decimal quad becomes a value, shown as it came.
  static PvcAddress ParseMask(const std::string& cell);
  static PvcAddress Dhcp() { return PvcAddress{std::nullopt, Notation::kDotted, "dhcp"}; }

  bool IsDhcp() const { return !value && text == "dhcp"; }
  bool empty() const { return !value && text.empty(); }
  std::string Cell() const;
  bool operator==(const PvcAddress&) const = default;
};

// One row of the table, typed. The PVC is VPI "/" VCI as the router listed
// it (the words kept as they stand: "00/35" stays so); vci is nullopt for a
// listed PVC word without "/" (shown as vpi alone; Apply refuses it, as any
// PVC cell that is not exactly VPI/VCI).
struct PvcRow {
  LineProtocol protocol = LineProtocol::kBridged;
  std::string vpi;
  std::optional<std::string> vci;
  bool nat = false;
  FramingMode framing = FramingMode::kLlc;  // kLlc or kVcMux, never kNone
  PvcAddress ip, mask, remoteIp;
  bool operator==(const PvcRow&) const = default;
};

// The texts of a row in column order, as the list control shows them.
using PvcCells = std::vector<std::string>;
// The one formatting of a row for the list: Protocol (PvcProtocolText), PVC,
// NAT ("Enable"/"Disable"), Framing Mode ("LLC SNAP"/"VC MUX"), IP, Subnet,
// RemoteIp.
PvcCells PvcRowCells(const PvcRow& row);
std::string PvcCellOf(const PvcRow& row);
// A row given as texts from outside (a snapshot file's rows set into the
// list): seven cells with a known Protocol, NAT and Framing Mode text;
// nullopt otherwise. PvcRowFromCells(PvcRowCells(r)) gives r back for every
// r whose addresses carry no leading zeros.
std::optional<PvcRow> PvcRowFromCells(const PvcCells& cells);

// The Protocol cell of each LineProtocol code: "RFC 1483 Bridged",
// "RFC 1483 Routed", "RFC 1577(IPoA)", "RFC 2364 (PPPoA)", "RFC 2516 (PPPoE)",
// "Transparent Bridge".
const char* PvcProtocolText(LineProtocol protocol);
inline constexpr char kNatEnabledText[] = "Enable";
inline constexpr char kNatDisabledText[] = "Disable";
inline constexpr char kLlcText[] = "LLC SNAP";
inline constexpr char kVcMuxText[] = "VC MUX";

// A row from the texts the reading and the form hold: the PVC "VPI/VCI"
// split at its first "/", NAT on for a non-zero flag, framing LLC SNAP for
// code 0 and VC MUX for any other, the IP and RemoteIp parsed as addresses
// and the Subnet as a mask (PvcAddress).
PvcRow MakePvcRow(LineProtocol protocol, const std::string& pvc, int nat, int framing,
                  const std::string& ip, const std::string& subnet, const std::string& remoteIp);

// The dialog's current-PVC fields, as the opener (the Line Configuration
// page's "Multiple PVC" button) fills them. Reading overwrites most of
// them; Apply uses the LAN, PPP and gateway ones.
struct MultiPvcOpening {
  std::string wanIp;    // dotted, "dhcp", or " " when the Line page has no WAN address
  std::string wanMask;  // colon-decimal (255:255:255:0), or " "
  std::string lanIp;    // dotted
  Ipv4 lanMask;
  std::string vpi, vci;
  std::string pppChannel;
  std::string pppPassword;
  std::string pppUserName;
  std::string remoteIp;        // dotted, IPoA only
  std::string defaultGateway;  // dotted; empty: read from "ip route"
  LineProtocol protocol = LineProtocol::kBridged;
  FramingMode framing = FramingMode::kNone;
  bool nat = false;
  // The pending row (LineSessionState::linePvcPending) is a PPP PVC: the
  // router's PPP account for it is not read.
  bool pendingPppPvc = false;
  bool pptpTunnel = false;
  bool primaryDnsRelay = false;
};

// A listing's text for a command line ("bridge device\r\n"); nullopt when
// it got no (complete) answer.
using PvcQuery = std::function<std::optional<std::string>(const std::string& line)>;

struct PvcReading {
  std::vector<PvcRow> rows;
  int wanIpEntryEnabled = 0;  // the WAN IP and subnet boxes are in use for the next Add
  int obtainWanAuto = 0;      // the form's "Obtain Wan Setting Automatically"
  // The command line of the listing that got no answer (the reading then
  // has no rows); empty when every listing was read.
  std::string failedListing;
  // The rows found past kMaxPvcRows, which the reading leaves out.
  std::size_t rowsLeftOut = 0;
};

// Reads every WAN PVC of the router. Uses the session's linePvcPending,
// pendingVpi/pendingVci, multiPvcTransparent and transparentBridgeDiscarded,
// and writes its dnsDiscoveryActive when a PPP PVC is read.
PvcReading ReadRouterPvcs(MultiPvcOpening& fields, LineSessionState& session,
                          const PvcQuery& query);

}  // namespace quorvik
