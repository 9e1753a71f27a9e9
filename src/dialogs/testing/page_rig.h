// The page-test kit: a page's or dialog's whole run-time context (the
// recording Desktop, the channel reporting on it, the sheet, the settings
// and the run-wide records) over any Network: the in-process simulated
// router, or a FakeNetwork answering lines with scripted replies. The
// channel shows its boxes on the same desktop, so one log holds every box
// in the order a person would see them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "ui/dialog.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik::testing {

// The context of one run over `network`, the channel set to reach the
// router at 127.0.0.1 with `password`. Changes go out as `changes` says
// (previewed, dry run); none: at once.
struct PageRig {
  PageRig(Network& network, VirtualClock& clock, std::string password = "admin",
          const ChangeSettings* changes = nullptr);
  PageRig(const PageRig&) = delete;
  PageRig& operator=(const PageRig&) = delete;

  // The desktop's records that start with `prefix` ("box ", "wait ", ...),
  // in the order they were made.
  std::vector<std::string> Records(std::string_view prefix) const;
  // The message boxes shown so far, as "box CAPTION: TEXT" records.
  std::vector<std::string> Boxes() const { return Records("box "); }

  VirtualClock& clock;
  RecordingDesktop desktop;
  DesktopReporter reporter{desktop};
  CommandChannel channel;
  RouterSession router;  // the pages' way to the channel
  Sheet sheet{desktop, "Quorvik"};
  MemorySettingsStore settings;
  UnsavedChanges unsaved;
  LineSessionState session;
  PageContext context;
};

// `lines` without the password lines of the logins.
std::vector<std::string> WithoutLogins(const std::vector<std::string>& lines,
                                       std::string_view password = "admin");

// The router's side of a FakeNetwork test, built before the rig that
// reaches it.
struct FakeRouter {
  VirtualClock clock;
  FakeNetwork network{clock};
};

// The base of a page's tests against a FakeNetwork: the router answers as
// the test's responder says, and the page's context reaches it with
// `password`.
class FakeRouterPageTest : public ::testing::Test, public FakeRouter, public PageRig {
 protected:
  explicit FakeRouterPageTest(std::string password = "admin")
      : PageRig(FakeRouter::network, FakeRouter::clock, std::move(password)) {}
  using FakeRouter::clock;  // the rig's is the same clock
};

// The base of a page's tests against a router scripted by its replies: a
// line sent is answered with the text kept for it in `replies` (nullopt:
// nothing at all), any other line with its echo and prompt alone; `onLine`
// sees each line first. The test builds its own PageRig over `network`.
class RepliesRouterTest : public ::testing::Test, public FakeRouter {
 public:
  RepliesRouterTest();
  // Lines sent since the log was last cleared, without the logins.
  std::vector<std::string> Lines() const { return WithoutLogins(network.SentLines()); }

  std::map<std::string, std::optional<std::string>> replies;
  std::function<void(const std::string&)> onLine;
};

}  // namespace quorvik::testing
