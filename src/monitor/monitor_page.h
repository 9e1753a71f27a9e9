// MonitorPage: the sheet's "DSL Monitoring" page.
//
// While it is the active page it shows the router's ADSL line state (link
// status, modulation mode, rates, noise margins, attenuation, output power)
// and the counters and PVC of the first data channel, read by RefreshStatus
// every 3000 ms. Activation logs in afresh and refreshes at once; the timer
// is stopped while a refresh talks to the router, so refreshes never overlap,
// and stopped when the page is left. "Reconnect" sends the chosen ADSL mode,
// saves the configuration and takes the line down and up, reading nothing.
// The page writes no UnsavedChanges of its own: the runner does, from what
// the router took. A save the router confirms clears it (the save keeps
// every page's changes, the mode line's too); when the mode line is taken
// and the save is not confirmed it is set; the line retrain changes nothing
// a save would keep and sets nothing.
//
// The timer's refresh is a background one (Page::TimerIsBackground): a
// person's action ends it at once, and a refresh cut short shows nothing
// and changes nothing the page shows. An ADSL mode the person picked is
// kept through the refreshes until "Reconnect" sends it or the page is
// left (which puts back the mode last read or sent).
//
// A refresh stops at the first exchange that fails. When one fails (or the
// fresh login of an activation does), the page stops reading: no timer, its
// values empty (not known), and its "Read again" button, hidden otherwise,
// logs in afresh and starts reading again. A failed timer refresh shows one
// box (kRouterGoneText, caption "Error"); a failed login has shown its own.
//
// Each refresh that read the line also adds a sample to the page's
// LineHistory, which "History..." shows in a chart window. What a refresh
// makes of the replies is monitor_reading.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "dialogs/page_context.h"
#include "dialogs/unsaved_changes.h"
#include "monitor/line_history.h"
#include "monitor/monitor_reading.h"
#include "ui/dialog.h"

namespace quorvik {

struct ChangeSettings;

class RouterSession;

class MonitorPage : public Page {
 public:
  static constexpr std::uint32_t kRefreshMs = 3000;
  static constexpr std::uint32_t kReadTimeoutMs = kLineReadTimeoutMs;

  MonitorPage(Desktop& desktop, RouterSession& router,
              LineHistory::WallClock wallClock = LineHistory::SystemWallClock);
  explicit MonitorPage(const PageContext& context);

  void Opened() override;
  void Shown() override;
  void Leaving() override;
  void TimerTick() override;
  bool TimerIsBackground() const override { return true; }

  enum class Refresh {
    kRead,      // the line state was read and is shown
    kFailed,    // an exchange failed: nothing more was sent, the values stay
    kCutShort,  // the person's action ended it: the values stay
  };
  // Reads the line state from the router and shows it; shows no box.
  Refresh RefreshStatus();
  // The "Reconnect" button.
  void OnReconnect();
  // The "Read again" button.
  void OnReadAgain();

  LineHistory& history() { return history_; }

 private:
  void RecordSample(const MonitorReading& reading);
  // A fresh login and a refresh; the timer when both worked.
  void StartReading();
  // No more reading until "Read again": the values are not known.
  void StopReading();
  // The mode index a radio button shows, -1 for none.
  int ShownModeChoice() const;
  // Fields and controls, one step each way; showForm is both of these.
  void readForm();
  void showForm();
  void ShowValues();
  void ShowMode();
  // Each text field with the id of the box that shows it.
  static std::array<std::pair<const char*, std::string MonitorValues::*>, 18> Bindings();

  RouterSession& router_;
  // The sheet's record when the page is one of the sheet's; a page made
  // outside a sheet (no program-wide record) has one of its own, which only
  // its runner writes.
  UnsavedChanges ownUnsaved_;
  UnsavedChanges* unsaved_ = &ownUnsaved_;
  const ChangeSettings* changeSettings_ = nullptr;
  LineHistory history_;

  MonitorValues values_;
  int modeChoice_ = -1;    // index into the mode table; -1: none selected
  bool modeRead_ = false;  // modeChoice_ came from the router's reply
};

}  // namespace quorvik
