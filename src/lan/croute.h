// CROUTE: the sheet's "Route Table" page: the router's routing table and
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
#pragma once

#include <cstdint>

#include "dialogs/page_context.h"
#include "lan/route_script.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class CommandChannel;
struct UnsavedChanges;

class CROUTE : public Page {
 public:
  static constexpr std::uint32_t kRefreshMs = 5000;
  static constexpr std::uint32_t kReadTimeoutMs = 5000;
  static constexpr std::uint32_t kListPauseMs = 100;
  static constexpr std::uint32_t kReplyPauseMs = 200;

  explicit CROUTE(const PageContext& context);

  void OnInitDialog() override;
  void OnSetActive() override;
  void OnKillActive() override;
  void OnTimer() override;

  // Reads the routing table into the list; a reply that says the table is
  // empty, a time-out or a failed send leaves the list as it was.
  void ReadRouteList();
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();

  const RouteValues& values() const { return values_; }

 private:
  void readForm() { binding_.Read(); }
  void showForm() { binding_.Show(); }
  // After a change has gone out: one reply, not examined.
  // False when nothing was sent (cancelled, or not sent whole).
  bool SendChange(const std::string& line, const char* sendFailedMessage);

  PageContext context_;
  CommandChannel& channel_;
  RouteValues values_;
  FormBinding binding_;
};

}  // namespace quorvik
