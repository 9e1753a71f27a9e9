#include "lan/snmp_page.h"

#include <string>

#include "channel/channel_messages.h"
#include "channel/command_channel.h"
#include "channel/secret_mask.h"
#include "dialogs/page_list_read.h"
#include "dialogs/unsaved_changes.h"
#include "lan/snmp_listing.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
const std::string kNoConnection(messages::kNoConnectionText);
constexpr char kListLine[] = "snmp access list\r\n";
constexpr std::size_t kListReadSize = 2048;
constexpr std::size_t kReplyReadSize = 1024;

}  // namespace

SnmpPage::SnmpPage(const PageContext& context)
    : Page(context.desktop, Form::Load("SnmpPage")),
      context_(context),
      channel_(context.channel),
      binding_(form()) {
  binding_.Radio({"write", "read"}, values_.accessRight)
      .Text("community", values_.community)
      .Check("authorizedIp", values_.authorizedIp)
      .Address("authorizedAddress", values_.ip);
  form()["add"].onClick = [this] { OnAdd(); };
  form()["remove"].onClick = [this] { OnRemove(); };
  form()["authorizedIp"].onClick = [this] { OnAuthorizedIp(); };
  // A write community is a Telnet password: the transcript masks the word
  // after "access write " in the lines that add one and in the listings
  // that show them, even before the page has read them.
  channel_.AddSecretMarker("access write ");
}

void SnmpPage::OnInitDialog() {
  values_.accessRight = 0;
  showForm();
}

void SnmpPage::OnSetActive() {
  channel_.ReconnectRouter(0);
  ReadAccessList();
}

void SnmpPage::ReadAccessList() {
  if (!channel_.IsOpen()) {
    desktop().MessageBox(kNoConnection, kErrorCaption);
    return;
  }
  Control& list = form()["access"];
  list.rows.clear();
  list.selected.clear();
  desktop().Repaint(*this);

  CommandChannel::ListRead read;
  read.line = kListLine;
  read.startKey = "snmp access list";
  read.endKeys = {">", "snmp access list"};
  read.allEndKeys = true;
  read.pauseMs = kListPauseMs;
  read.limitMs = kReadTimeoutMs;
  read.readSize = kListReadSize;
  std::string text;
  if (!PageListRead(channel_, desktop(), read, "snmp access list Timeout", text)) return;
  for (const SnmpRow& row : ParseSnmpAccessList(text)) {
    // Masked from here on wherever it stands (a delete line names it
    // without the marker).
    if (row.access == "Write") channel_.AddSecret(row.community);
    list.rows.push_back(SnmpColumns(row));
  }
}

void SnmpPage::OnAuthorizedIp() {
  readForm();
  form()["authorizedAddress"].enabled = values_.authorizedIp != 0;
}

void SnmpPage::OnAdd() {
  readForm();
  channel_.ReconnectRouter(0);
  if (!channel_.IsOpen()) {
    desktop().MessageBox(kNoConnection, kErrorCaption);
    return;
  }
  const BuiltLine built = SnmpAddLine(values_);
  if (!built.error.empty()) {
    desktop().MessageBox(built.error, kErrorCaption);
    return;
  }
  if (built.line.empty()) return;
  if (values_.accessRight != 1) channel_.AddSecret(values_.community);
  // Taken or refused, the list is read again to show what the router holds.
  const std::vector<std::vector<std::string>> before = form()["access"].rows;
  const PageChange change = PageSendChange(context_, built.line, kReplyPauseMs, kReplyReadSize,
                                           "Error sending Winsock command");
  if (change.result != PageChangeResult::kTaken && change.result != PageChangeResult::kRefused) {
    return;
  }
  ReadAccessList();
  if (change.result != PageChangeResult::kTaken) return;
  const Control& list = form()["access"];
  if (auto row = AddedRow(before, list.rows)) {
    // A write community is a password of the router's: the record names
    // the row, never the secret.
    if (values_.accessRight != 1) {
      for (std::size_t i = 0; i < list.columns.size() && i < row->size(); ++i) {
        if (list.columns[i] == "Community") (*row)[i] = std::string(SecretMask::kMask);
      }
    }
    desktop().RowAdded(form().caption(), list.columns, *row);
  }
}

void SnmpPage::OnRemove() {
  Control& list = form()["access"];
  const int row = list.selected.empty() ? -1 : *list.selected.begin();
  channel_.ReconnectRouter(0);
  if (!channel_.IsOpen()) {
    desktop().MessageBox(kNoConnection, kErrorCaption);
    return;
  }
  if (row < 0 || row >= static_cast<int>(list.rows.size())) return;
  const std::vector<std::string>& cells = list.rows[row];
  const std::string community =
      cells.size() > 1 ? cells[1].substr(0, kSnmpRowTextMax) : std::string();
  // The login this run keeps using would be gone with it.
  if (community == channel_.RouterPassword()) {
    desktop().MessageBox(
        "You are trying to remove the password with which you have logged in with.\nThis action "
        "is not allowed.",
        "ERROR");
    return;
  }
  const std::string address = cells.size() > 2 ? cells[2] : std::string();
  if (!SendChange(SnmpDeleteLine(community, address))) return;
  ReadAccessList();
}

bool SnmpPage::SendChange(const std::string& line) {
  // Taken or refused, the list is read again to show what the router holds.
  const PageChange change = PageSendChange(context_, line, kReplyPauseMs, kReplyReadSize,
                                           "Error sending Winsock command");
  return change.result == PageChangeResult::kTaken || change.result == PageChangeResult::kRefused;
}

}  // namespace quorvik
