// RoutePage: the sheet's "Route Table" page: the router's routing table and
// its static routes, named by label.
//
// While it is the active page it re-reads the table every 5000 ms; the
// timer is stopped while a timed read runs and set again after it, so the
// period runs from the end of one read to the start of the next, and
// stopped when the page is left. Add sends one "ip route add" line (ended
// with "\r\n" like every other line) and re-reads the table; Remove deletes
// the first selected row and the route of its label; Remove All flushes
// the table. Every receive waits at most the time left in its limit, so a
// silent router ends in "ip route Timeout", never in a hang. Boxes are
// captioned "Error".
//
// Every read keeps the rows selected, by their labels: a selected row stays
// selected while the router lists its label. The timer's re-read is a
// background one (Page::TimerIsBackground): a person's action ends it at
// once, and a re-read cut short shows nothing and leaves the list as it
// was. When a re-read fails (or the activation's login or read does), the
// page stops reading: no timer, the list empty (not known), and its "Read
// again" button, hidden otherwise, logs in afresh and starts reading again.
// A failed timer re-read shows one box (kRouterGoneText) instead of its
// time-out message; an activation shows the login's or the read's own box.
#pragma once

#include <cstdint>

#include "dialogs/page_context.h"
#include "lan/route_script.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class RouterRead;
class RouterSession;
struct UnsavedChanges;

class RoutePage : public Page {
 public:
  static constexpr std::uint32_t kRefreshMs = 5000;
  static constexpr std::uint32_t kReadTimeoutMs = 5000;
  static constexpr std::uint32_t kListPauseMs = 100;
  static constexpr std::uint32_t kReplyPauseMs = 200;

  explicit RoutePage(const PageContext& context);

  void Opened() override;
  void Shown() override;
  void Leaving() override;
  void TimerTick() override;
  bool TimerIsBackground() const override { return true; }

  // Reads the routing table into the list (a reply that says the table is
  // empty empties it); a time-out or a failed send leaves the list as it
  // was. True when the table was read.
  bool ReadRouteList();
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();
  void OnReadAgain();

  const RouteValues& values() const { return values_; }

 private:
  void readForm() { binding_.Read(); }
  void showForm() { binding_.Show(); }
  // The list as `text` (a whole listing) shows it, the rows selected before
  // selected again by their labels.
  void ShowRoutes(const std::string& text);
  // The list read for the timer, showing no box. False when it failed; a
  // read the person cut short counts as done.
  bool ReRead();
  // The table read within `read` into the list; false when it failed.
  bool ShowRead(RouterRead& read);
  // A fresh login and a read; the timer when both worked.
  void StartReading();
  // No more reading until "Read again": the list is not known.
  void StopReading();
  // After a change has gone out: one reply, not examined.
  // False when nothing was sent (cancelled, or not sent whole).
  bool SendChange(const std::string& line, const char* sendFailedMessage);

  PageContext context_;
  RouterSession& router_;
  RouteValues values_;
  FormBinding binding_;
};

}  // namespace quorvik
