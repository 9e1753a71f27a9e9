#include "app/restore_rows.h"

#include <optional>
#include <string_view>

#include "app/snapshot_text.h"
#include "lan/inbound_listing.h"

namespace quorvik {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// "10.1.0.0" into the four boxes; false when it is no dotted quad.
bool SetAddress(Control& control, const std::string& text) {
  const std::vector<std::string> parts = Split(text, '.');
  if (parts.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) control.boxes[i] = parts[i];
  return true;
}

// The list's colon-hex mask ("ff:ff:0:0") into the four boxes in decimal.
bool SetHexMask(Control& control, const std::string& text) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (parts[i].empty() || parts[i].size() > 2 ||
        parts[i].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return false;
    }
    control.boxes[i] = std::to_string(std::stoi(parts[i], nullptr, 16));
  }
  return true;
}

bool CellsMatch(const Row& want, const Row& have) {
  if (want.size() != have.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != have[i] && want[i] != kSecretMask) return false;
  }
  return true;
}

}  // namespace

bool HoldsMask(const Row& row) {
  for (const std::string& cell : row) {
    if (cell == kSecretMask) return true;
  }
  return false;
}

RowPlan PlanRows(const std::vector<Row>& file, const std::vector<Row>& router) {
  std::vector<bool> matched(router.size(), false);
  RowPlan plan;
  for (const Row& want : file) {
    bool found = false;
    for (std::size_t i = 0; i < router.size() && !found; ++i) {
      if (!matched[i] && CellsMatch(want, router[i])) matched[i] = found = true;
    }
    if (!found) plan.add.push_back(want);
  }
  for (std::size_t i = 0; i < router.size(); ++i) {
    if (!matched[i]) plan.remove.push_back(i);
  }
  return plan;
}

bool FillRoute(Form& form, const Row& row) {
  if (row.size() != 4) return false;
  form["label"].text = row[0];
  return SetAddress(form["destination"], row[1]) && SetAddress(form["nextHop"], row[2]) &&
         SetHexMask(form["netmask"], row[3]);
}

bool FillSnmp(Form& form, const Row& row) {
  if (row.size() != 3 || (row[0] != "Read" && row[0] != "Write")) return false;
  form.SelectRadio(row[0] == "Write" ? "write" : "read");
  form["community"].text = row[1];
  form["authorizedIp"].checked = !row[2].empty();
  Control& address = form["authorizedAddress"];
  address.enabled = !row[2].empty();
  if (row[2].empty()) {
    address.boxes = {};
    return true;
  }
  return SetAddress(address, row[2]);
}

// A rule goes on the WAN interface of the line's encapsulation: one on
// another interface cannot be added from here.
bool FillInbound(Form& form, const Row& row, int encapsulation) {
  const std::optional<std::string_view> interfaceName = InboundInterfaceName(encapsulation);
  if (row.size() != 3 || !interfaceName || row[0] != *interfaceName) return false;
  const std::vector<std::string> portProto = Split(row[1], '/');
  if (portProto.size() != 2 || (portProto[1] != "TCP" && portProto[1] != "UDP")) return false;
  form["port"].text = portProto[0];
  form.SelectRadio(portProto[1] == "TCP" ? "tcp" : "udp");
  std::string host = row[2];
  while (!host.empty() && host.front() == ' ') host.erase(host.begin());
  return SetAddress(form["hostIp"], host);
}

}  // namespace quorvik
