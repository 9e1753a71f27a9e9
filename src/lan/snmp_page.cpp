#include "lan/snmp_page.h"

#include <string>

#include "dialogs/page_list_read.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/snmp_listing.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
constexpr char kListLine[] = "snmp access list\r\n";
constexpr std::size_t kListReadSize = 2048;
constexpr std::size_t kReplyReadSize = 1024;
constexpr char kReadAgain[] = "readAgain";

}  // namespace

SnmpPage::SnmpPage(const PageContext& context)
    : Page(context.desktop, Form::Load("SnmpPage")),
      context_(context),
      router_(context.router),
      binding_(form()) {
  binding_.Radio({"write", "read"}, values_.accessRight)
      .Text("community", values_.community)
      .Check("authorizedIp", values_.authorizedIp)
      .Address("authorizedAddress", values_.ip);
  form()["add"].onClick = [this] { OnAdd(); };
  form()["remove"].onClick = [this] { OnRemove(); };
  form()["authorizedIp"].onClick = [this] { OnAuthorizedIp(); };
  form()[kReadAgain].onClick = [this] { Shown(); };
  // A write community is a Telnet password: the transcript masks the word
  // after "access write " in the lines that add one and in the listings
  // that show them, even before the page has read them.
  router_.AddSecretMarker("access write ");
}

void SnmpPage::Opened() {
  values_.accessRight = 0;
  showForm();
}

void SnmpPage::Shown() {
  RouterRead read = router_.StartRead(desktop());
  ReadAccessList(read);
}

void SnmpPage::ReadAccessList() {
  RouterRead read = router_.StartRead(desktop(), RouterSession::Login::kAsIs);
  ReadAccessList(read);
}

void SnmpPage::ReadAccessList(RouterRead& read) {
  Control& list = form()["access"];
  list.rows.clear();
  list.selected.clear();
  if (!read.ok()) {
    ShowNotRead();
    return;
  }
  desktop().Repaint(*this);

  RouterListing listing = RouterListing::List(
      kListLine, "snmp access list", {">", "snmp access list"}, "snmp access list Timeout");
  listing.allEndKeys = true;
  listing.pauseMs = kListPauseMs;
  listing.limitMs = kReadTimeoutMs;
  listing.readSize = kListReadSize;
  const std::string text = read.Listing(listing);
  if (!read.ok()) {
    ShowNotRead();
    return;
  }
  form()[kReadAgain].flags.hidden = true;
  for (const char* id : {"add", "remove"}) form()[id].enabled = true;
  for (const SnmpRow& row : ParseSnmpAccessList(text)) {
    // Masked from here on wherever it stands (a delete line names it
    // without the marker).
    if (row.access == "Write") router_.AddSecret(row.community);
    list.rows.push_back(SnmpColumns(row));
  }
}

void SnmpPage::ShowNotRead() {
  // The list is not known: nothing in it to remove, and a change could not
  // be shown in it.
  for (const char* id : {"add", "remove"}) form()[id].enabled = false;
  form()[kReadAgain].flags.hidden = false;
  form()[kReadAgain].enabled = true;
}

void SnmpPage::OnAuthorizedIp() {
  readForm();
  form()["authorizedAddress"].enabled = values_.authorizedIp != 0;
}

void SnmpPage::OnAdd() {
  readForm();
  // A login that fails has told why in its one box.
  if (!router_.LogInAfresh() || !router_.CheckConnected(desktop())) return;
  const BuiltLine built = SnmpAddLine(values_);
  if (!built.error.empty()) {
    desktop().MessageBox(built.error, kErrorCaption);
    return;
  }
  if (built.line.empty()) return;
  if (values_.accessRight != 1) router_.AddSecret(values_.community);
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
        if (list.columns[i] == "Community") (*row)[i] = std::string(RouterSession::kMask);
      }
    }
    desktop().RowAdded(form().caption(), list.columns, *row);
  }
}

void SnmpPage::OnRemove() {
  Control& list = form()["access"];
  const int row = list.selected.empty() ? -1 : *list.selected.begin();
  // A login that fails has told why in its one box.
  if (!router_.LogInAfresh() || !router_.CheckConnected(desktop())) return;
  if (row < 0 || row >= static_cast<int>(list.rows.size())) return;
  const std::vector<std::string>& cells = list.rows[row];
  const std::string community =
      cells.size() > 1 ? cells[1].substr(0, kSnmpRowTextMax) : std::string();
  // The login this run keeps using would be gone with it.
  if (router_.IsLoginPassword(community)) {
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
