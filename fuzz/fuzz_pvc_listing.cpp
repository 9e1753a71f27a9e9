// ReadRouterPvcs on any listings, then the Apply script of what it read.
// Byte 0 sets the flags (bit 0 the Line page's PVC pending, bit 1 the
// transparent-bridge set-up, bit 2 that set-up discarded, bit 3 the PPP
// seed pending, bit 4 a gateway handed in, bit 5 PPTP in Apply); the rest
// is split at NUL bytes into the replies to "ip route", "bridge device",
// "ip device", "ip subnet", "pptp list", "ppp config", "ip nat" and
// "ip ipatm pvc", in that order (missing ones are empty).
//
// Properties: the table has at most the rows the loops can give and the
// router's limit of PVCs, each shown as seven cells without a line end; and a table that
// CheckPvcTable lets through gives only lines that end in "\r\n" and hold no other control
// character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "multipvc/pvc_listing.h"
#include "multipvc/pvc_script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kCommands[] = {"ip route\r\n",  "bridge device\r\n", "ip device\r\n",
                                     "ip subnet\r\n", "pptp list\r\n",     "ppp config\r\n",
                                     "ip nat\r\n",    "ip ipatm pvc\r\n"};
// The pending row, 8 ports, PPPoA, PPPoE, 8 routed, 11 IPoA devices.
constexpr std::size_t kMostRows = 1 + 8 + 1 + 1 + 8 + 11;

bool CleanLine(const std::string& line) {
  if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) return false;
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::map<std::string, std::string> replies;
  std::size_t start = 0;
  for (const char* command : kCommands) {
    if (start > rest.size()) break;
    std::size_t end = rest.find('\0', start);
    if (end == std::string::npos) end = rest.size();
    replies[command] = command + rest.substr(start, end - start) + "\r\n> ";
    start = end + 1;
  }

  quorvik::LineSessionState session;
  session.linePvcPending = flags & 1;
  session.multiPvcTransparent = (flags & 2) != 0;
  session.transparentBridgeDiscarded = (flags >> 2) & 1;
  quorvik::HeldLine held;
  held.vpi = "0";
  held.vci = "35";
  session.RememberRead(held);
  quorvik::MultiPvcOpening fields;
  fields.lanIp = "127.0.0.1";
  fields.lanMask = quorvik::Ipv4{{255, 0, 0, 0}};
  fields.vpi = "0";
  fields.vci = "35";
  fields.pppChannel = "1";
  fields.pendingPppPvc = (flags >> 3) & 1;
  if (flags & 16) fields.defaultGateway = "127.0.0.2";

  const quorvik::PvcQuery query = [&replies](const std::string& line) {
    auto it = replies.find(line);
    return it == replies.end() ? std::string() : it->second;
  };
  const quorvik::PvcReading reading = quorvik::ReadRouterPvcs(fields, session, query);
  Check(reading.rows.size() <= kMostRows);
  Check(reading.rows.size() <= quorvik::kMaxPvcRows);
  for (const quorvik::PvcRow& row : reading.rows) {
    const quorvik::PvcCells cells = quorvik::PvcRowCells(row);
    Check(cells.size() == quorvik::kPvcColumnCount);
    for (const std::string& cell : cells) Check(cell.find_first_of("\r\n") == std::string::npos);
  }

  if (flags & 32) fields.pptpTunnel = 1;
  if (!quorvik::CheckPvcTable(reading.rows, fields).empty()) return 0;
  for (const quorvik::PvcRow& row : reading.rows) {
    Check(quorvik::IsWellFormedPvcCell(quorvik::PvcRowCells(row)[quorvik::kPvcColPvc]));
  }
  const quorvik::MultiPvcScript built =
      quorvik::BuildMultiPvcScript(reading.rows, fields, !session.multiPvcTransparent);
  for (const std::string& line : built.script.Lines()) Check(CleanLine(line));
  return 0;
}
