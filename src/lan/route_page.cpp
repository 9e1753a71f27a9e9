#include "lan/route_page.h"

#include <set>
#include <string>

#include "dialogs/page_list_read.h"
#include "dialogs/router_session.h"
#include "lan/route_listing.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
constexpr char kListLine[] = "ip route\r\n";
constexpr std::size_t kReadSize = 1024;
constexpr char kReadAgain[] = "readAgain";

RouterListing RouteListing() {
  RouterListing read =
      RouterListing::List(kListLine, "ip route", {">", "ip route"}, "ip route Timeout");
  read.allEndKeys = true;
  read.pauseMs = RoutePage::kListPauseMs;
  read.limitMs = RoutePage::kReadTimeoutMs;
  read.readSize = kReadSize;
  return read;
}

}  // namespace

RoutePage::RoutePage(const PageContext& context)
    : Page(context.desktop, Form::Load("RoutePage")),
      context_(context),
      router_(context.router),
      binding_(form()) {
  binding_.Text("label", values_.label)
      .Address("destination", values_.destination)
      .Address("nextHop", values_.nextHop)
      .Address("netmask", values_.netmask)
      .Text("cost", values_.cost)
      .Text("timeout", values_.timeout);
  form()["add"].onClick = [this] { OnAdd(); };
  form()["remove"].onClick = [this] { OnRemove(); };
  form()["removeAll"].onClick = [this] { OnRemoveAll(); };
  form()[kReadAgain].onClick = [this] { OnReadAgain(); };
}

void RoutePage::Opened() {
  showForm();
  // Quietly: the activation's fresh login and read come next, and tell of a
  // router that does not answer.
  const std::string reply =
      router_.StartRead(desktop(), RouterSession::Login::kAsIs, RouterSession::Report::kQuiet)
          .Listing(RouterListing::Reply(kListLine, kReadTimeoutMs));
  if (RoutingTableIsEmpty(reply)) {
    values_.netmask = {"0", "0", "0", "0"};
    values_.destination = {"0", "0", "0", "0"};
    showForm();
  }
}

void RoutePage::Shown() {
  StartReading();
}

void RoutePage::Leaving() {
  desktop().StopTimer(*this);
}

void RoutePage::TimerTick() {
  // Stopped while the router is read, so that a slow read never queues
  // another one behind it.
  desktop().StopTimer(*this);
  if (!ReRead()) {
    StopReading();
    desktop().MessageBox(kRouterGoneText, kErrorCaption);
    return;
  }
  desktop().StartTimer(*this, kRefreshMs);
}

void RoutePage::OnReadAgain() {
  StartReading();
}

void RoutePage::StartReading() {
  form()[kReadAgain].flags.hidden = true;
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the first read. A login or a read that fails has told why in its box.
  RouterRead read = router_.StartRead(desktop());
  if (!ShowRead(read)) {
    StopReading();
    return;
  }
  desktop().StartTimer(*this, kRefreshMs);
}

void RoutePage::StopReading() {
  desktop().StopTimer(*this);
  Control& list = form()["routes"];
  list.rows.clear();
  list.selected.clear();
  form()[kReadAgain].flags.hidden = false;
  form()[kReadAgain].enabled = true;
}

bool RoutePage::ReadRouteList() {
  RouterRead read = router_.StartRead(desktop(), RouterSession::Login::kAsIs);
  return ShowRead(read);
}

bool RoutePage::ShowRead(RouterRead& read) {
  const std::string text = read.Listing(RouteListing());
  if (!read.ok()) return false;
  ShowRoutes(text);
  return true;
}

bool RoutePage::ReRead() {
  RouterRead read =
      router_.StartRead(desktop(), RouterSession::Login::kAsIs, RouterSession::Report::kQuiet);
  if (!ShowRead(read)) return read.cutShort();
  return true;
}

void RoutePage::ShowRoutes(const std::string& text) {
  // The list is exactly what the router lists: an empty table empties it.
  Control& list = form()["routes"];
  std::set<std::string> selected;
  for (int row : list.selected) {
    if (row >= 0 && row < static_cast<int>(list.rows.size()) && !list.rows[row].empty()) {
      selected.insert(list.rows[row][0]);
    }
  }
  list.rows.clear();
  list.selected.clear();
  if (RoutingTableIsEmpty(text)) return;
  for (const RouteRow& row : ParseRouteRows(text)) {
    if (selected.count(row.label)) list.selected.insert(static_cast<int>(list.rows.size()));
    list.rows.push_back(RouteColumns(row));
  }
}

void RoutePage::OnAdd() {
  readForm();
  if (!router_.CheckConnected(desktop())) return;
  const BuiltLine built = RouteAddLine(values_);
  if (!built.error.empty()) {
    desktop().MessageBox(built.error, kErrorCaption);
    return;
  }
  // Taken or refused, the list shows what the router holds.
  const std::vector<std::vector<std::string>> before = form()["routes"].rows;
  const PageChange change = PageSendChange(context_, built.line, kReplyPauseMs, kReadSize,
                                           "Error sending WinSocket command");
  if (change.result != PageChangeResult::kTaken && change.result != PageChangeResult::kRefused) {
    return;
  }
  ReadRouteList();
  if (change.result != PageChangeResult::kTaken) return;
  const Control& list = form()["routes"];
  if (const auto row = AddedRow(before, list.rows))
    desktop().RowAdded(form().caption(), list.columns, *row);
}

void RoutePage::OnRemove() {
  Control& list = form()["routes"];
  if (!router_.CheckConnected(desktop())) return;
  if (list.selected.empty()) return;
  const int row = *list.selected.begin();
  if (row < 0 || row >= static_cast<int>(list.rows.size())) return;
  const std::string label = list.rows[row].empty() ? std::string() : list.rows[row][0];
  // The list shows what the router holds once it has answered.
  if (SendChange(RouteDeleteLine(label), "Error sending Winsock command")) ReadRouteList();
}

void RoutePage::OnRemoveAll() {
  if (!router_.CheckConnected(desktop())) return;
  if (!form()["routes"].rows.empty() &&
      !desktop().AskYesNo("Every route of the router's table will be removed, the default route "
                          "too. Remove them all?",
                          "Warning")) {
    return;
  }
  if (SendChange(kRouteFlushLine, "Error sending Winsock command")) ReadRouteList();
}

bool RoutePage::SendChange(const std::string& line, const char* sendFailedMessage) {
  const PageChange change =
      PageSendChange(context_, line, kReplyPauseMs, kReadSize, sendFailedMessage);
  return change.result == PageChangeResult::kTaken || change.result == PageChangeResult::kRefused;
}

}  // namespace quorvik
