#include "lan/inbound_dialog.h"

#include <optional>
#include <set>
#include <string_view>

#include "dialogs/page_list_read.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/inbound_script.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
constexpr char kListCommand[] = "nat inbound list\r\n";
constexpr char kAddSendFailed[] = "Error in sending Winsock command";
constexpr char kChangeSendFailed[] = "Error sending Winsock command";
// The router's answer to a rule on an interface it does not have.
constexpr char kNoInterfaceAnswer[] = "DOES NOT EXIST";

bool ContainsInAnyCase(std::string_view text, std::string_view upperKey) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper.find(upperKey) != std::string::npos;
}

}  // namespace

InboundDialog::InboundDialog(const PageContext& context, int encapsulationIndex)
    : Dialog(context.desktop, Form::Load("InboundDialog")),
      context_(context),
      router_(context.router),
      encapsulationIndex_(encapsulationIndex),
      entryBinding_(form()),
      listBinding_(form()) {
  entryBinding_.Text("port", port_).Radio({"tcp", "udp"}, protocol_).Address("hostIp", hostBoxes_);
  listBinding_.Rows("rules", rows_);
  form()["add"].onClick = [this] { OnAdd(); };
  form()["remove"].onClick = [this] { OnRemove(); };
  form()["removeAll"].onClick = [this] { OnRemoveAll(); };
  form()["exit"].onClick = [this] { Close(kCancel); };
  form()["readAgain"].onClick = [this] { ReadRuleList(); };
}

void InboundDialog::Opened() {
  entryBinding_.Show();
  ReadRuleList();
}

void InboundDialog::ReadRuleList() {
  rules_.clear();
  // A fresh login, so that output left unread by an earlier command (the
  // rest of a change's reply, with its prompt) cannot end the list early.
  // A login that fails has told why in its one box.
  RouterRead read = router_.StartRead(desktop());
  RouterListing listing = RouterListing::List(
      kListCommand, "NAT INBOUND LIST", {">", "(NATINBOUNDLIST):"}, "Timeout in NAT Inbound List");
  listing.ignoreCase = true;
  listing.pauseMs = kListPauseMs;
  listing.limitMs = kListLimitMs;
  listing.readSize = kReadSize;
  const std::string text = read.Listing(listing);
  if (read.ok()) rules_ = ParseInboundList(text);
  // Without the list nothing in it can be changed: only "Read again" and
  // "Exit" are usable until it has been read.
  for (const char* id : {"add", "remove", "removeAll"}) form()[id].enabled = read.ok();
  form()["readAgain"].flags.hidden = read.ok();
  form()["readAgain"].enabled = !read.ok();
  showRows();
}

bool InboundDialog::ValidateAdd() {
  if (port_.empty()) {
    ShowError("Port value is needed.");
    return false;
  }
  if (!IsAllDigits(port_)) {
    ShowError("Error in Port value.");
    return false;
  }
  for (const std::string& box : hostBoxes_) {
    if (box.empty()) {
      ShowError("Please setIP address in the format xxx xxx xxx xxx.");
      return false;
    }
  }
  for (std::size_t i = 0; i < hostBoxes_.size(); ++i) {
    if (!IsOctetText(hostBoxes_[i])) {
      ShowError("Error in IP address" + std::to_string(i + 1) + ".");
      return false;
    }
  }
  // The port goes into the line as one word: nothing may lengthen the line
  // past what it holds. (A box that passed the octet test holds digits only.)
  if (port_.size() > kMaxPortLength) {
    ShowError("Error in Port value: at most 11 digits.");
    return false;
  }
  return true;
}

void InboundDialog::OnAdd() {
  const std::optional<std::string_view> interfaceName = InboundInterfaceName(encapsulationIndex_);
  if (!interfaceName) {
    ShowError("Error in interface: no WAN interface for this encapsulation.");
    return;
  }
  readForm();
  if (!ValidateAdd()) return;
  const std::string host = JoinQuad(OctetNumbers(hostBoxes_), ".");

  // A login that fails has told why in its one box.
  if (!router_.LogInAfresh() || !router_.CheckConnected(desktop())) return;
  std::string reply;
  if (!SendChange(InboundAddLine(*interfaceName, port_, protocol_, host), kAddSendFailed, reply)) {
    return;
  }
  ReadRuleList();
}

void InboundDialog::OnRemove() {
  const std::set<int> selected = form()["rules"].selected;
  // A login that fails has told why in its one box.
  if (!router_.LogInAfresh() || !router_.CheckConnected(desktop())) return;
  // Only the first selected row, even when several are.
  int first = -1;
  for (const int row : selected) {
    if (row >= 0 && row < static_cast<int>(rules_.size())) {
      first = row;
      break;
    }
  }
  if (first < 0) return;
  std::string reply;
  if (!SendChange(InboundDeleteLine(first), kChangeSendFailed, reply)) return;
  ReadRuleList();
}

void InboundDialog::OnRemoveAll() {
  const bool empty = rules_.empty();
  if (!empty && !desktop().AskYesNo("Every inbound NAT rule listed will be removed from the "
                                    "router. Remove them all?",
                                    "Warning")) {
    return;
  }
  // A login that fails has told why in its one box.
  if (!router_.LogInAfresh() || !router_.CheckConnected(desktop())) return;
  if (empty) return;
  std::string reply;
  if (!SendChange(kInboundFlushLine, kChangeSendFailed, reply)) return;
  ReadRuleList();
}

bool InboundDialog::SendChange(const std::string& line, const char* sendFailedText,
                               std::string& reply) {
  // An answer that an interface does not exist refuses the line, refusal
  // marks or not: the router took nothing, so nothing is left to save.
  const PageChange change = PageSendChange(context_, line, kReplyPauseMs, kReadSize, sendFailedText,
                                           false, {kNoInterfaceAnswer});
  reply = change.reply;
  if (change.result == PageChangeResult::kCancelled ||
      change.result == PageChangeResult::kNotSent) {
    return false;
  }
  // The dialog's own message for an interface the router does not have.
  if (change.result == PageChangeResult::kRefused && ContainsInAnyCase(reply, kNoInterfaceAnswer)) {
    ShowError("Error in Winsock. Interface does not exist");
  } else if (change.result == PageChangeResult::kRefused) {
    ShowError(change.refusalBox);
  }
  return true;
}

void InboundDialog::ShowError(const std::string& text) {
  desktop().MessageBox(text, kErrorCaption);
}

void InboundDialog::readForm() {
  entryBinding_.Read();
}

void InboundDialog::showRows() {
  rows_ = InboundRows(rules_);
  form()["rules"].selected.clear();
  listBinding_.Show();
}

}  // namespace quorvik
