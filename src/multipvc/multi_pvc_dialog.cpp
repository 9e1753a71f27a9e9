#include "multipvc/multi_pvc_dialog.h"

#include <algorithm>

#include "dialogs/change_runner.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/script_run.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "multipvc/pvc_script.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"
#include "wan/wan_listing.h"

namespace quorvik {
namespace {

constexpr std::uint32_t kListingTimeoutMs = 5000;
constexpr char kError[] = "Error";
constexpr const char* kAddressIds[] = {"wanIp", "wanMask", "remoteIp"};

std::string BoxMessage(const std::string& id, int box) {
  const std::string n = std::to_string(box + 1);
  if (id == "wanIp") return "Error in Wan IP" + n + " address.";
  if (id == "wanMask") return "Error in Wan Subnet" + n + ".";
  return "Error in Remote IP" + n + " address.";
}

}  // namespace

MultiPvcDialog::MultiPvcDialog(const PageContext& context)
    : Dialog(context.desktop, Form::Load("MultiPvcDialog")), context_(context), binding_(form()) {
  binding_.Radio({"bridged", "routed", "ipoa"}, form_.protocolChoice)
      .Check("obtainWanAuto", form_.obtainWanAuto)
      .Address("wanIp", form_.wanIpBoxes)
      .Address("wanMask", form_.wanMaskBoxes)
      .Address("remoteIp", form_.remoteBoxes)
      .Text("vpi", form_.vpi)
      .Text("vci", form_.vci)
      .Check("nat", form_.nat)
      .Radio({"llc", "vcmux"}, form_.framingChoice);

  OnClickChecked("bridged", &MultiPvcDialog::OnBridged);
  OnClickChecked("routed", &MultiPvcDialog::OnRouted);
  OnClickChecked("ipoa", &MultiPvcDialog::OnIpoa);
  OnClickChecked("obtainWanAuto", &MultiPvcDialog::UpdateWanIpControls);
  OnClickChecked("nat", &MultiPvcDialog::NoAction);
  OnClickChecked("llc", &MultiPvcDialog::NoAction);
  OnClickChecked("vcmux", &MultiPvcDialog::NoAction);
  OnClickChecked("add", &MultiPvcDialog::AddPvcEntry);
  OnClickChecked("remove", &MultiPvcDialog::RemovePvcEntry);
  OnClickChecked("apply", &MultiPvcDialog::ApplyMultiplePvc);
  OnClickChecked("close", &MultiPvcDialog::OnClose);
  for (const char* id : kAddressIds) {
    form()[id].onChange = [this, id = std::string(id)] { OnAddressEdited(id); };
  }
  for (const char* id : {"vpi", "vci", "pvcs"}) {
    form()[id].onChange = [this] {
      CheckLeftBoxes();
      Remember();
    };
  }
  Remember();
}

const std::vector<PvcRow>& MultiPvcDialog::rows() {
  Control& list = form()["pvcs"];
  if (list.rows == shownCells_) return rows_;
  std::vector<PvcRow> read;
  for (const PvcCells& cells : list.rows) {
    std::optional<PvcRow> row = PvcRowFromCells(cells);
    if (!row) {
      unreadRow_.clear();
      for (const std::string& cell : cells) unreadRow_ += (unreadRow_.empty() ? "" : ", ") + cell;
      list.rows = shownCells_;
      return rows_;
    }
    read.push_back(std::move(*row));
  }
  SetRows(std::move(read));
  return rows_;
}

void MultiPvcDialog::SetRows(std::vector<PvcRow> rows) {
  rows_ = std::move(rows);
  Control& list = form()["pvcs"];
  list.rows.clear();
  for (const PvcRow& row : rows_) list.rows.push_back(PvcRowCells(row));
  shownCells_ = list.rows;
}

void MultiPvcDialog::showForm() {
  binding_.Show();
}

void MultiPvcDialog::Enable(std::initializer_list<const char*> ids, bool enabled) {
  for (const char* id : ids) form()[id].enabled = enabled;
}

void MultiPvcDialog::Opened() {
  RouterSession& router = context_.router;
  router.AddSecret(fields_.pppPassword);
  // The reading shows its own one box when a listing gets no answer.
  const PvcQuery query = [this, &router](const std::string& line) -> std::optional<std::string> {
    RouterRead read =
        router.StartRead(desktop(), RouterSession::Login::kAsIs, RouterSession::Report::kQuiet);
    std::string reply = read.Listing(RouterListing::Reply(line, kListingTimeoutMs));
    if (!read.ok()) return std::nullopt;
    return reply;
  };
  PvcReading reading = ReadRouterPvcs(fields_, context_.lineSession, query);
  // The router's own PPP password, once read, is masked from here on.
  router.AddSecret(fields_.pppPassword);
  SetRows(std::move(reading.rows));
  routerRows_ = rows_;
  wanIpEntryEnabled_ = reading.wanIpEntryEnabled;
  form_.obtainWanAuto = reading.obtainWanAuto;
  if (!reading.failedListing.empty()) {
    std::string line = reading.failedListing;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    Enable({"apply"}, false);
    context_.desktop.MessageBox("The router did not answer \"" + line +
                                    "\", so its PVCs could not be read. The table is left "
                                    "empty and Apply is off: close this dialog and open it "
                                    "again once the router answers.",
                                kError);
  } else if (reading.rowsLeftOut > 0) {
    Enable({"apply"}, false);
    context_.desktop.MessageBox(
        "The router has more PVCs than the table's eight: only the "
        "first eight are shown, and Apply is off, since it would "
        "remove the others from the router.",
        "Limit");
  }

  if (context_.lineSession.multiPvcTransparent) {
    Enable({"routed", "ipoa", "obtainWanAuto", "nat", "wanIp", "wanMask", "remoteIp"}, false);
  }
  Enable({"obtainWanAuto"}, false);
  showForm();
  Remember();
}

// --- the protocol rules ---

void MultiPvcDialog::UpdateWanIpControls() {
  readForm();
  // Unticking never makes the boxes usable again.
  if (form_.obtainWanAuto == 1) wanIpEntryEnabled_ = 0;
  if (wanIpEntryEnabled_ == 0) {
    Enable({"wanIp", "wanMask"}, false);
  } else {
    Enable({"wanIp", "wanMask", "nat"}, true);
  }
}

void MultiPvcDialog::OnBridged() {
  LineSessionState& session = context_.lineSession;
  session.multiPvcTransparent = false;
  wanIpEntryEnabled_ = 1;
  readForm();
  Enable({"obtainWanAuto"}, false);
  Enable({"llc", "vcmux"}, true);
  Enable({"nat"}, false);
  const std::vector<PvcRow>& table = rows();
  const bool transparent = std::any_of(table.begin(), table.end(), [](const PvcRow& row) {
    return row.protocol == LineProtocol::kTransparentBridge;
  });
  if (transparent) {
    session.multiPvcTransparent = true;
    wanIpEntryEnabled_ = 0;
  } else {
    // The bridge's WAN address goes to one bridged PVC only.
    for (const PvcRow& row : table) {
      if (row.protocol == LineProtocol::kBridged && !row.ip.empty()) {
        wanIpEntryEnabled_ = 0;
        UpdateWanIpControls();
      }
    }
  }
  UpdateWanIpControls();
  Enable({"remoteIp"}, false);
  showForm();
}

void MultiPvcDialog::OnRouted() {
  readForm();
  wanIpEntryEnabled_ = 1;
  Enable({"obtainWanAuto"}, false);
  Enable({"llc", "vcmux", "nat"}, true);
  UpdateWanIpControls();
  Enable({"remoteIp"}, false);
  showForm();
}

void MultiPvcDialog::OnIpoa() {
  readForm();
  OnRouted();
  Enable({"llc", "vcmux"}, false);
  Enable({"remoteIp"}, true);
  showForm();
}

// --- the table ---

void MultiPvcDialog::ResetForm() {
  form_.nat = 0;
  form_.obtainWanAuto = 0;
  form_.vpi.clear();
  form_.vci.clear();
  form_.framingChoice = -1;
  form_.protocolChoice = -1;
  form_.wanIpBoxes = {};
  form_.wanMaskBoxes = {};
  form_.remoteBoxes = {};
  showForm();
  typedBoxes_.clear();
}

void MultiPvcDialog::AddPvcEntry() {
  Desktop& desktop = context_.desktop;
  const std::size_t n = rows().size();
  readForm();
  if (n >= kMaxRows) {
    // The form keeps what was typed: a Remove makes room for it.
    desktop.MessageBox("Maximum Multiple PVC limit is 8,you cannot add anymore.", "Limit");
    Enable({"add"}, false);
    return;
  }
  if (form_.protocolChoice < 0) {
    desktop.MessageBox("Please select a protocol.", kError);
    return;
  }
  if (form_.obtainWanAuto == 0 && wanIpEntryEnabled_ == 1) {
    if (!AllBoxesFilled(form_.wanIpBoxes)) {
      desktop.MessageBox("Please set Wan IP in the format xxx xxx xxx xxx.", kError);
      return;
    }
    if (!AllBoxesFilled(form_.wanMaskBoxes)) {
      desktop.MessageBox("Please set Wan Subnet in the format xxx xxx xxx xxx.", kError);
      return;
    }
  }
  // Both numbers' form first, then both ranges.
  for (const auto check : {PvcNumberFormError, PvcNumberRangeError}) {
    for (const auto& [text, which] :
         {std::pair{&form_.vpi, PvcNumber::kVpi}, {&form_.vci, PvcNumber::kVci}}) {
      if (const char* problem = check(*text, which)) {
        desktop.MessageBox(problem, kError);
        return;
      }
    }
  }
  // Within the router's ranges, "VPI/VCI" always fits the PVC cell.
  const std::string pvc = form_.vpi + "/" + form_.vci;
  const std::vector<PvcRow>& table = rows();
  if (std::any_of(table.begin(), table.end(),
                  [&pvc](const PvcRow& row) { return PvcCellOf(row) == pvc; })) {
    desktop.MessageBox("Duplication of PVC setting is not allowed.", kError);
    return;
  }
  const int choice = form_.protocolChoice;
  const bool routedOrIpoa = choice == static_cast<int>(LineProtocol::kRouted) ||
                            choice == static_cast<int>(LineProtocol::kIPoA);
  std::string ip, subnet, remote;
  if (wanIpEntryEnabled_ == 1 || routedOrIpoa) {
    ip = JoinQuad(form_.wanIpBoxes, ".");
    subnet = JoinQuad(form_.wanMaskBoxes, ".");
  }
  if (choice == static_cast<int>(LineProtocol::kIPoA) && AllBoxesFilled(form_.remoteBoxes)) {
    remote = JoinQuad(form_.remoteBoxes, ".");
  }
  readForm();
  const PvcAddress typedIp = PvcAddress::ParseAddress(ip);
  if (routedOrIpoa && std::any_of(table.begin(), table.end(),
                                  [&typedIp](const PvcRow& row) { return row.ip == typedIp; })) {
    desktop.MessageBox("Duplication of Wan IP is not allowed.", kError);
    return;
  }
  const int framing = form_.framingChoice < 0 ? 0 : form_.framingChoice;
  if (form_.obtainWanAuto == 1) ip = "dhcp";
  std::vector<PvcRow> added = table;
  added.push_back(
      MakePvcRow(static_cast<LineProtocol>(choice), pvc, form_.nat, framing, ip, subnet, remote));
  SetRows(std::move(added));
  ResetForm();
}

void MultiPvcDialog::RemovePvcEntry() {
  std::vector<PvcRow> table = rows();
  Control& list = form()["pvcs"];
  if (list.selected.empty()) return;
  const int row = *list.selected.begin();
  if (row >= 0 && row < static_cast<int>(table.size())) table.erase(table.begin() + row);
  SetRows(std::move(table));
  list.selected.clear();
  if (rows_.size() < kMaxRows) Enable({"add"}, true);
}

void MultiPvcDialog::EscapePressed() {
  if (rows() != routerRows_ && !context_.desktop.AskYesNo(kDiscardQuestion, "Warning")) return;
  Close(kCancel);
}

void MultiPvcDialog::OnClose() {
  readForm();
  Close(kOk);
}

// --- Apply ---

void MultiPvcDialog::ApplyMultiplePvc() {
  Desktop& desktop = context_.desktop;
  LineSessionState& session = context_.lineSession;
  readForm();
  const std::vector<PvcRow>& table = rows();
  if (!unreadRow_.empty()) {
    desktop.MessageBox("A row set into the table cannot be read (" + unreadRow_ +
                           "), so the table cannot be applied." +
                           " Nothing was sent to the router.",
                       kError);
    unreadRow_.clear();
    return;
  }
  if (const std::string problem = CheckPvcTable(table, fields_); !problem.empty()) {
    desktop.MessageBox(problem, kError);
    return;
  }
  context_.router.AddSecret(fields_.pppPassword);
  const MultiPvcScript built = BuildMultiPvcScript(table, fields_, !session.multiPvcTransparent);

  const std::optional<ScriptOutcome> outcome =
      RunChange(context_, built.script, ChangeOptions::Waiting());
  if (!outcome) return;

  // What the router now holds, once it has run the batch.
  if (outcome->batchExecuted) {
    routerRows_ = rows_;
    session.singlePvc = false;
    if (built.dnsDiscoveryActive) session.dnsDiscoveryActive = *built.dnsDiscoveryActive;
  }
  if (!outcome->ok) return;
  desktop.MessageBox("Configuration Successful", "Complete");
}

// --- leaving an address box ---

void MultiPvcDialog::OnClickChecked(const std::string& id, void (MultiPvcDialog::*handler)()) {
  form()[id].onClick = [this, handler] {
    if (!CheckLeftBoxes()) {
      RestoreClicked();
      return;
    }
    (this->*handler)();
    Remember();
  };
}

void MultiPvcDialog::OnAddressEdited(const std::string& id) {
  const Boxes& now = form()[id].boxes;
  const Boxes& before = shownBoxes_[id];
  std::vector<int> changed;
  for (int i = 0; i < 4; ++i) {
    if (now[i] != before[i]) changed.push_back(i);
  }
  if (changed.empty()) return;
  // Typing several boxes at once goes through them in order: all but the
  // last are left behind.
  for (int i : changed) {
    const BoxRef box{id, i};
    if (std::find(typedBoxes_.begin(), typedBoxes_.end(), box) == typedBoxes_.end()) {
      typedBoxes_.push_back(box);
    }
  }
  CheckLeftBoxes(BoxRef{id, changed.back()});
  Remember();
}

bool MultiPvcDialog::BoxPasses(const BoxRef& box) const {
  // Tested on a copy: the box keeps its text.
  std::string text = form()[box.first].boxes[box.second];
  return text.empty() || IsOctetText(text);
}

bool MultiPvcDialog::CheckLeftBoxes(const std::optional<BoxRef>& current) {
  for (auto it = typedBoxes_.begin(); it != typedBoxes_.end();) {
    if (current && *it == *current) {
      ++it;
      continue;
    }
    if (!BoxPasses(*it)) {
      context_.desktop.MessageBox(BoxMessage(it->first, it->second), kError);
      return false;
    }
    it = typedBoxes_.erase(it);
  }
  return true;
}

void MultiPvcDialog::Remember() {
  for (const Control& c : form().controls()) {
    if (c.kind == ControlKind::kAddress) shownBoxes_[c.id] = c.boxes;
    if (c.kind == ControlKind::kCheck || c.kind == ControlKind::kRadio) {
      shownChecks_[c.id] = c.checked;
    }
  }
}

void MultiPvcDialog::RestoreClicked() {
  for (Control& c : form().controls()) {
    if (c.kind == ControlKind::kCheck || c.kind == ControlKind::kRadio) {
      c.checked = shownChecks_[c.id];
    }
  }
}

}  // namespace quorvik
