#include "lan/inbound_dialog.h"

#include <optional>
#include <set>
#include <string_view>

#include "channel/channel_messages.h"
#include "channel/command_channel.h"
#include "reply/reply_text.h"
#include "dialogs/page_list_read.h"
#include "dialogs/unsaved_changes.h"
#include "lan/inbound_script.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
const std::string kNoConnection(messages::kNoConnectionText);
constexpr char kListCommand[] = "nat inbound list\r\n";
constexpr char kAddSendFailed[] = "Error in sending Winsock command";
constexpr char kChangeSendFailed[] = "Error sending Winsock command";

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
      channel_(context.channel),
      encapsulationIndex_(encapsulationIndex),
      entryBinding_(form()),
      listBinding_(form()) {
  entryBinding_.Text("port", port_).Radio({"tcp", "udp"}, protocol_).Address("hostIp", hostBoxes_);
  listBinding_.Rows("rules", rows_);
  form()["add"].onClick = [this] { OnAdd(); };
  form()["remove"].onClick = [this] { OnRemove(); };
  form()["removeAll"].onClick = [this] { OnRemoveAll(); };
  form()["exit"].onClick = [this] { EndDialog(kIdCancel); };
}

void InboundDialog::OnInitDialog() {
  entryBinding_.Show();
  ReadRuleList();
}

void InboundDialog::ReadRuleList() {
  rules_.clear();
  // A fresh login, so that output left unread by an earlier command (the
  // rest of a change's reply, with its prompt) cannot end the list early.
  channel_.ReconnectRouter(0);
  CommandChannel::ListRead read;
  read.line = kListCommand;
  read.startKey = "NAT INBOUND LIST";
  read.endKeys = {">", "(NATINBOUNDLIST):"};
  read.ignoreCase = true;
  read.pauseMs = kListPauseMs;
  read.limitMs = kListLimitMs;
  read.readSize = kReadSize;
  std::string text;
  if (PageListRead(channel_, desktop(), read, "Timeout in NAT Inbound List", text)) {
    rules_ = ParseInboundList(text);
  }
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
  const std::string host =
      hostBoxes_[0] + "." + hostBoxes_[1] + "." + hostBoxes_[2] + "." + hostBoxes_[3];

  channel_.ReconnectRouter(0);
  if (!channel_.IsOpen()) {
    ShowError(kNoConnection);
    return;
  }
  std::string reply;
  if (!SendChange(InboundAddLine(*interfaceName, port_, protocol_, host), kAddSendFailed, reply)) {
    return;
  }
  ReadRuleList();
}

void InboundDialog::OnRemove() {
  const std::set<int> selected = form()["rules"].selected;
  channel_.ReconnectRouter(0);
  if (!channel_.IsOpen()) {
    ShowError(kNoConnection);
    return;
  }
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
  channel_.ReconnectRouter(0);
  if (!channel_.IsOpen()) {
    ShowError(kNoConnection);
    return;
  }
  if (empty) return;
  std::string reply;
  if (!SendChange(kInboundFlushLine, kChangeSendFailed, reply)) return;
  ReadRuleList();
}

bool InboundDialog::SendChange(const std::string& line, const char* sendFailedText,
                               std::string& reply) {
  const PageChange change =
      PageSendChange(context_, line, kReplyPauseMs, kReadSize, sendFailedText, false);
  reply = change.reply;
  if (change.result == PageChangeResult::kCancelled ||
      change.result == PageChangeResult::kNotSent) {
    return false;
  }
  // The dialog's own message for an interface the router does not have,
  // refusal marks or not; the rule stands as the router was told of it.
  if (ContainsInAnyCase(reply, "DOES NOT EXIST")) {
    ShowError("Error in Winsock. Interface does not exist");
    context_.unsavedChanges.Set();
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
