#include "app/snapshot_check.h"

#include <map>
#include <optional>
#include <string_view>

#include "app/restore_rows.h"
#include "app/snapshot_form.h"
#include "app/snapshot_reader.h"
#include "lan/dhcp_script.h"
#include "lan/inbound_listing.h"
#include "lan/lan_text.h"
#include "lan/route_script.h"
#include "lan/snmp_script.h"
#include "multipvc/pvc_listing.h"
#include "platform/escape.h"
#include "reply/reply_text.h"
#include "ui/form.h"
#include "wan/wan_listing.h"
#include "wan/wan_records.h"

namespace quorvik {
namespace {

// The form each section is made from.
const char* FormOf(std::string_view section) {
  static const std::map<std::string_view, const char*> forms = {
      {kLineSection, "LinePage"},
      {kInboundSection, "InboundDialog"},
      {kMultiplePvcSection, "MultiPvcDialog"},
      {kDhcpSection, "DhcpPage"},
      {kRouteSection, "RoutePage"},
      {kSnmpSection, "SnmpPage"},
      {kMonitorSection, "MonitorPage"},
      {kAboutSection, "AboutBox"}};
  const auto it = forms.find(section);
  return it == forms.end() ? nullptr : it->second;
}

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

bool IsAddress(const std::string& text) {
  return IsOctetQuad(text, '.');
}

// The message of the first check a Line page value fails; empty when none.
std::string CheckLineValue(const std::string& key, const std::string& value) {
  if (key == "VPI" || key == "VCI") {
    const PvcNumber which = key == "VPI" ? PvcNumber::kVpi : PvcNumber::kVci;
    const char* problem = PvcNumberFormError(value, which);
    if (problem == nullptr) problem = PvcNumberRangeError(value, which);
    return problem != nullptr ? problem : "";
  }
  if (key == "Channel" && !value.empty() && !IsAllDigits(value)) return "Error in Channel Number.";
  if ((key == "User Name" || key == "Password") && !value.empty()) {
    if (!IsCommandWord(value)) {
      return "The " + key +
             " may hold only letters, digits and punctuation other than \">\": a space or any "
             "other character would change the command line sent to the router, and a \">\" "
             "would end the router's listings early.";
    }
    if (value.size() > kMaxPppFieldLength) {
      return "Error in " + key + ": it can have at most 63 characters.";
    }
  }
  return {};
}

std::string CheckRouteRow(const Row& row) {
  Form form = Form::Load("RoutePage");
  if (!FillRoute(form, row)) {
    return "a route is LABEL | A.B.C.D | A.B.C.D | a colon-hex mask such as ff:ff:ff:0";
  }
  RouteValues values;
  values.label = form["label"].text;
  values.destination = form["destination"].boxes;
  values.nextHop = form["nextHop"].boxes;
  values.netmask = form["netmask"].boxes;
  return RouteAddLine(values).error;
}

std::string CheckSnmpRow(Row row) {
  // A masked community is kept as the router has it: only the rest is
  // typed in.
  if (row.size() == 3 && row[1] == kSecretMask) row[1] = "x";
  Form form = Form::Load("SnmpPage");
  if (!FillSnmp(form, row)) {
    return "an SNMP row is Read or Write | COMMUNITY | an address A.B.C.D or nothing";
  }
  SnmpValues values;
  values.accessRight = row[0] == "Read" ? 1 : 0;
  values.community = form["community"].text;
  values.authorizedIp = form["authorizedIp"].checked ? 1 : 0;
  values.ip = form["authorizedAddress"].boxes;
  if (values.community.empty()) return "an SNMP row needs a community";
  return SnmpAddLine(values).error;
}

std::string CheckInboundRow(const Row& row) {
  if (row.size() != 3) return "an inbound rule is INTERFACE | PORT/TCP or PORT/UDP | A.B.C.D";
  bool known = false;
  for (int encapsulation = 0; encapsulation <= 4 && !known; ++encapsulation) {
    known = InboundInterfaceName(encapsulation) == std::optional<std::string_view>(row[0]);
  }
  if (!known) return "Error in interface: no WAN interface is called \"" + row[0] + "\".";
  const std::size_t slash = row[1].find('/');
  const std::string port = row[1].substr(0, slash);
  const std::string proto = slash == std::string::npos ? "" : row[1].substr(slash + 1);
  if (port.empty()) return "Port value is needed.";
  if (!IsAllDigits(port)) return "Error in Port value.";
  if (port.size() > 11) return "Error in Port value: at most 11 digits.";
  if (proto != "TCP" && proto != "UDP") return "the protocol after the port is TCP or UDP";
  std::string host = row[2];
  while (!host.empty() && host.front() == ' ') host.erase(host.begin());
  if (!IsAddress(host)) return "Please setIP address in the format xxx xxx xxx xxx.";
  return {};
}

std::string CheckPvcRow(const Row& row) {
  if (!PvcRowFromCells(row)) {
    return "a PVC row is a Protocol the table lists, VPI/VCI, Enable or Disable, LLC SNAP or VC "
           "MUX, then the IP, Subnet and RemoteIp";
  }
  const std::string& pvc = row[1];
  const std::size_t slash = pvc.find('/');
  if (slash == std::string::npos || pvc.find('/', slash + 1) != std::string::npos) {
    return "the PVC is VPI/VCI";
  }
  for (const auto& [text, which] : {std::pair{pvc.substr(0, slash), PvcNumber::kVpi},
                                    std::pair{pvc.substr(slash + 1), PvcNumber::kVci}}) {
    const char* problem = PvcNumberFormError(text, which);
    if (problem == nullptr) problem = PvcNumberRangeError(text, which);
    if (problem != nullptr) return problem;
  }
  const auto shownEmpty = [](const std::string& cell) { return cell.empty() || cell == " "; };
  if (!shownEmpty(row[4]) && row[4] != "dhcp" && !IsAddress(row[4])) {
    return "Error in the IP: it is an address A.B.C.D, dhcp or nothing";
  }
  if (!shownEmpty(row[5]) && !IsAddress(row[5]) && !IsOctetQuad(row[5], ':')) {
    return "Error in the Subnet: it is a mask such as 255:255:255:0 or nothing";
  }
  if (!shownEmpty(row[6]) && !IsAddress(row[6])) {
    return "Error in the RemoteIp: it is an address A.B.C.D or nothing";
  }
  return {};
}

std::string CheckRow(const std::string& section, const Row& row) {
  if (section == kRouteSection) return CheckRouteRow(row);
  if (section == kSnmpSection) return CheckSnmpRow(row);
  if (section == kInboundSection) return CheckInboundRow(row);
  if (section == kMultiplePvcSection) return CheckPvcRow(row);
  return {};
}

class Checker {
 public:
  Checker(const Snapshot& file, const SnapshotPlaces* places) : file_(file), places_(places) {}

  std::vector<SnapshotFault> Run() {
    for (std::size_t s = 0; s < file_.sections.size(); ++s) CheckSection(s);
    return faults_;
  }

 private:
  int LineOf(std::size_t section, std::optional<std::size_t> entry) const {
    if (places_ == nullptr || section >= places_->sections.size()) return 0;
    if (!entry) return places_->sections[section];
    const std::vector<int>& lines = places_->entries[section];
    return *entry < lines.size() ? lines[*entry] : 0;
  }

  void Fault(std::size_t section, std::optional<std::size_t> entry, std::string text) {
    const int line = LineOf(section, entry);
    if (line == 0) {
      const SnapshotSection& s = file_.sections[section];
      text =
          "[" + s.name + "]" + (entry ? " " + s.entries[*entry].key : std::string()) + ": " + text;
    }
    faults_.push_back({line, std::move(text)});
  }

  void CheckSection(std::size_t s) {
    const SnapshotSection& section = file_.sections[s];
    const char* formName = FormOf(section.name);
    if (formName == nullptr) {
      Fault(s, std::nullopt, "[" + section.name + "] is no section of a snapshot");
      return;
    }
    const Form form = Form::Load(formName);
    const SectionSpec& spec = SnapshotSpec(section.name);
    std::map<std::string, const Control*, std::less<>> controls;
    for (const Control* control : SpecControls(form, spec)) {
      controls[FieldKey(form, *control)] = control;
    }
    std::map<std::string, std::size_t, std::less<>> seen;
    std::size_t rows = 0;
    std::optional<std::size_t> ninthRow;
    for (std::size_t e = 0; e < section.entries.size(); ++e) {
      const SnapshotEntry& entry = section.entries[e];
      const auto it = controls.find(entry.key);
      if (it == controls.end()) {
        Fault(s, e, "[" + section.name + "] has no key \"" + EscapeBytes(entry.key) + "\"");
        continue;
      }
      const Control& control = *it->second;
      if (control.kind == ControlKind::kList) {
        if (++rows == kMaxPvcRows + 1) ninthRow = e;
        CheckListRow(s, e, control);
        continue;
      }
      if (const auto [at, fresh] = seen.emplace(entry.key, e); !fresh) {
        Fault(s, e,
              "\"" + entry.key + "\" is given twice (first on line " +
                  std::to_string(LineOf(s, at->second)) + ")");
        continue;
      }
      CheckValue(s, e, form, control);
    }
    if (section.name == kMultiplePvcSection && ninthRow) {
      Fault(s, ninthRow,
            "[Multiple PVC] holds " + std::to_string(rows) + " rows: the table takes at most " +
                std::to_string(kMaxPvcRows));
    }
    // The fields left out, in the form's order.
    for (const Control* control : SpecControls(form, spec)) {
      const std::string key = FieldKey(form, *control);
      if (control->kind != ControlKind::kList && seen.find(key) == seen.end()) {
        Fault(s, std::nullopt, "[" + section.name + "] has no \"" + key + "\"");
      }
    }
  }

  void CheckListRow(std::size_t s, std::size_t e, const Control& control) {
    const SnapshotEntry& entry = file_.sections[s].entries[e];
    const Row row = DecodeCells(entry.text);
    // A secret is never shown, not even a wrong one.
    Row masked = row;
    for (const SectionSpec::SecretCell& secret : SnapshotSpec(file_.sections[s].name).secretCells) {
      if (static_cast<std::size_t>(secret.column) < row.size() &&
          row[secret.column] == secret.when && static_cast<std::size_t>(secret.cell) < row.size()) {
        masked[secret.cell] = kSecretMask;
      }
    }
    const std::string shown = "\"" + SnapshotEntry{entry.key, EncodeCells(masked)}.Line() + "\": ";
    if (row.size() != control.columns.size()) {
      Fault(s, e,
            shown + "a row has " + std::to_string(control.columns.size()) + " cells, not " +
                std::to_string(row.size()));
      return;
    }
    for (const std::string& cell : row) {
      if (HasControlCharacter(cell)) {
        Fault(s, e, shown + "a cell holds a control character");
        return;
      }
    }
    if (const std::string problem = CheckRow(file_.sections[s].name, row); !problem.empty()) {
      Fault(s, e, shown + problem);
    }
  }

  void CheckValue(std::size_t s, std::size_t e, const Form& form, const Control& control) {
    const SnapshotSection& section = file_.sections[s];
    const SnapshotEntry& entry = section.entries[e];
    const std::string value = DecodeValue(entry.text);
    const std::string shown =
        "\"" + (control.flags.masked ? entry.key + " = " + kSecretMask : entry.Line()) + "\": ";
    if (value == kSecretMask && control.flags.masked) return;
    if (HasControlCharacter(value)) {
      Fault(s, e, shown + "it holds a control character");
      return;
    }
    std::string problem;
    switch (control.kind) {
      case ControlKind::kCheck:
        if (value != "on" && value != "off") problem = "it is on or off";
        break;
      case ControlKind::kRadio: {
        bool known = value.empty();
        std::string labels;
        for (const Control& c : form.controls()) {
          if (c.kind != ControlKind::kRadio || c.radioGroup != control.radioGroup) continue;
          known = known || c.label == value;
          labels += (labels.empty() ? "" : ", ") + c.label;
        }
        if (!known) problem = "it is one of " + labels;
        break;
      }
      case ControlKind::kAddress:
        if (!value.empty() && !IsAddress(value)) problem = "it is an address A.B.C.D or nothing";
        break;
      default:
        if (section.name == kLineSection) problem = CheckLineValue(entry.key, value);
        if (section.name == kDhcpSection && entry.key == "Lease Live" && !value.empty() &&
            (!IsPlainNumber(value) || !LeaseSecondsFromDays(value))) {
          problem = "Error in Lease line.";
        }
        break;
    }
    if (!problem.empty()) Fault(s, e, shown + problem);
  }

  const Snapshot& file_;
  const SnapshotPlaces* places_;
  std::vector<SnapshotFault> faults_;
};

}  // namespace

std::vector<SnapshotFault> CheckSnapshotFile(const Snapshot& file, const SnapshotPlaces* places) {
  return Checker(file, places).Run();
}

}  // namespace quorvik
