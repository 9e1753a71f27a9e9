// Test support for the LAN pages: the fixture listings under
// testdata/listings, and the context every page is built from, over any
// Network (a FakeNetwork, or the in-process simulated router) with the
// recording Desktop. The channel shows its boxes on that desktop too, so
// one log holds every box in the order a person would see them.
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
#include "dialogs/unsaved_changes.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "platform/testing/listing_file.h"
#include "ui/dialog.h"
#include "ui/recording_desktop.h"

namespace quorvik::testing {

// What the router prints for `command` in case `name`
// (testdata/listings/<command>/<name>.txt), with "\r\n" line ends and no
// line end after the last line.
inline std::string Listing(std::string_view command, std::string_view name) {
  return ListingWithCrLf(command, "lan_" + std::string(name));
}

// A whole reply as the channel collects it: the echo, the listing, the
// prompt.
inline std::string Reply(std::string_view line, const std::string& listing) {
  return std::string(line) + listing + "\r\n> ";
}

// The base of a page's tests against a router scripted by its replies: a
// line sent is answered with the text kept for it in `replies` (nullopt:
// nothing at all), any other line with its echo and prompt alone; `onLine`
// sees each line first.
class RepliesRouterTest : public ::testing::Test {
 public:
  RepliesRouterTest() {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      if (onLine) onLine(line);
      const auto it = replies.find(line);
      return it == replies.end() ? std::optional<std::string>("") : it->second;
    };
  }
  // Lines sent since the log was last cleared, without the logins.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& l : network.SentLines()) {
      if (l != "admin\r\n") lines.push_back(l);
    }
    return lines;
  }

  std::map<std::string, std::optional<std::string>> replies;
  std::function<void(const std::string&)> onLine;
  VirtualClock clock;
  FakeNetwork network{clock};
};

// The page context of one run, over `network`.
struct ConsoleRig {
  ConsoleRig(Network& network, VirtualClock& clock, std::string password = "admin")
      : clock(clock), channel(network, clock, reporter) {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword(std::move(password));
  }

  // The message boxes shown so far, as "box CAPTION: TEXT" records.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& record : desktop.log) {
      if (record.rfind("box ", 0) == 0) boxes.push_back(record);
    }
    return boxes;
  }

  VirtualClock& clock;
  RecordingDesktop desktop;
  DesktopReporter reporter{desktop};
  CommandChannel channel;
  Sheet sheet{desktop, "Quorvik"};
  MemorySettingsStore settings;
  UnsavedChanges unsavedChanges;
  LineSessionState session;
  PageContext context{desktop, sheet, channel, clock, settings, unsavedChanges, session};
};

}  // namespace quorvik::testing
