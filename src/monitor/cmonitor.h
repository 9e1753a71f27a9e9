// CMONITOR: the sheet's "DSL Monitoring" page.
//
// While it is the active page it shows the router's ADSL line state (link
// status, modulation mode, rates, noise margins, attenuation, output power)
// and the counters and PVC of the first data channel, read by RefreshStatus
// every 3000 ms. Activation logs in afresh and refreshes at once; the timer
// is stopped while a refresh talks to the router, so refreshes never overlap,
// and stopped when the page is left. "Reconnect" sends the chosen ADSL mode,
// saves the configuration and takes the line down and up, reading nothing.
// The page shows no messages of its own (the channel shows its failures)
// and never sets UnsavedChanges.
//
// Each refresh that read the line also adds a sample to the page's
// LineHistory, which "History..." shows in a chart window. What a refresh
// makes of the replies is monitor_reading.h.
#pragma once

#include "dialogs/unsaved_changes.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "monitor/line_history.h"
#include "dialogs/page_context.h"
#include "monitor/monitor_reading.h"
#include "ui/dialog.h"

namespace quorvik {

struct ChangeSettings;

class CommandChannel;

class CMONITOR : public Page {
 public:
  static constexpr std::uint32_t kRefreshMs = 3000;
  static constexpr std::uint32_t kReadTimeoutMs = 5000;

  CMONITOR(Desktop& desktop, CommandChannel& channel,
           LineHistory::WallClock wallClock = LineHistory::SystemWallClock);
  explicit CMONITOR(const PageContext& context);

  void OnInitDialog() override;
  void OnSetActive() override;
  void OnKillActive() override;
  void OnTimer() override;

  // Reads the line state from the router and shows it.
  void RefreshStatus();
  // The "Reconnect" button.
  void OnReconnect();

  LineHistory& history() { return history_; }

 private:
  void RecordSample(const MonitorReading& reading);
  // Fields and controls, one step each way.
  void readForm();
  void showForm();
  // Each text field with the id of the box that shows it.
  static std::array<std::pair<const char*, std::string MonitorValues::*>, 18> Bindings();

  CommandChannel& channel_;
  // The run's record when the page is one of the sheet's; its own otherwise.
  UnsavedChanges ownUnsaved_;
  UnsavedChanges* unsaved_ = &ownUnsaved_;
  const ChangeSettings* changeSettings_ = nullptr;
  LineHistory history_;

  MonitorValues values_;
  int modeChoice_ = -1;  // index into the mode table; -1: none selected
};

}  // namespace quorvik
