#include "app/snapshot_reader.h"

#include <stdexcept>

#include "app/about_box.h"
#include "dialogs/change_runner.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/dhcp_page.h"
#include "lan/inbound_dialog.h"
#include "lan/route_page.h"
#include "lan/snmp_page.h"
#include "line/line_page.h"
#include "line/pvc_opening.h"
#include "monitor/monitor_page.h"
#include "multipvc/multi_pvc_dialog.h"
#include "platform/settings_store.h"

namespace quorvik {
namespace {

std::vector<std::string> Comments(Secrets secrets) {
  std::vector<std::string> comments = {
      "Quorvik snapshot of the router's set-up: a [section] per page, KEY = VALUE as the page "
      "shows it."};
  if (secrets == Secrets::kIncluded) {
    comments.push_back(
        "This file holds the router's secrets (the PPP password, the write communities): keep "
        "it private.");
  } else {
    comments.push_back(std::string("The secrets (the PPP password, the write communities) read ") +
                       kSecretMask + "; a restore keeps what the router has.");
  }
  return comments;
}

// One reading: the pages' shared services, the snapshot so far, and the
// first failure.
class Reader {
 public:
  Reader(CommandChannel& channel, Clock& clock, MessageLog& log, Secrets secrets,
         const ReadProgress& progress)
      : log_(log),
        progress_(progress),
        secrets_(secrets),
        desktop_(log),
        sheet_(desktop_, "Quorvik"),
        router_(channel),
        context_{desktop_,  sheet_,          router_,  clock,
                 settings_, unsavedChanges_, session_, &readOnly_} {}

  ~Reader() { log_.onMessage = nullptr; }

  SnapshotReading Run() {
    // The first failure ends the read: with the connection gone, the rest
    // of the page's exchanges end at once instead of each waiting out its
    // limit (a silent router would hold a page for half a minute).
    log_.onMessage = [this] {
      if (failuresEndTheRead_) router_.DropConnection();
    };
    snapshot_.comments = Comments(secrets_);
    LinePage line(context_);
    if (!Stage(kLineSection, [&] {
          line.Opened();
          line.Shown();
          Take(kLineSection, line.form());
        })) {
      return Failed();
    }
    if (!Stage(kInboundSection, [&] {
          InboundDialog inbound(context_, static_cast<int>(line.settings().protocol));
          inbound.Opened();
          Take(kInboundSection, inbound.form());
        })) {
      return Failed();
    }
    if (!ReadMultiplePvc(line)) return Failed();
    line.Leaving();

    if (!Stage(kDhcpSection, [&] {
          DhcpPage dhcp(context_);
          dhcp.SetReadOnly();
          ShowAndLeave(dhcp, kDhcpSection);
        })) {
      return Failed();
    }
    if (!Stage(kRouteSection, [&] {
          RoutePage route(context_);
          ShowAndLeave(route, kRouteSection);
        })) {
      return Failed();
    }
    if (!Stage(kSnmpSection, [&] {
          SnmpPage snmp(context_);
          ShowAndLeave(snmp, kSnmpSection);
        })) {
      return Failed();
    }
    if (!Stage(kMonitorSection, [&] {
          MonitorPage monitor(context_);
          monitor.Opened();
          Take(kMonitorSection, monitor.form());
        })) {
      return Failed();
    }
    if (!Stage(kAboutSection, [&] {
          AboutBox about(desktop_, router_);
          about.Opened();
          Take(kAboutSection, about.form());
        })) {
      return Failed();
    }
    SnapshotReading reading;
    reading.snapshot = std::move(snapshot_);
    return reading;
  }

 private:
  // Runs one section's read; false (the failure noted) when anything
  // showed a message meanwhile.
  template <class Read>
  bool Stage(const char* section, Read read) {
    const std::size_t before = log_.count();
    read();
    return Passed(section, before);
  }

  bool Passed(const char* section, std::size_t before) {
    if (log_.count() == before) {
      if (progress_) progress_(++sectionsRead_, SnapshotSpecs().size());
      return true;
    }
    failure_.failedSection = section;
    failure_.message = log_.messages()[before];
    return false;
  }

  SnapshotReading Failed() { return std::move(failure_); }

  void Take(const char* section, const Form& form) {
    snapshot_.sections.push_back(SectionFromForm(form, SnapshotSpec(section), secrets_));
  }

  void ShowAndLeave(Page& page, const char* section) {
    page.Opened();
    page.Shown();
    Take(section, page.form());
    page.Leaving();
  }

  // The dialog as the Line page's button opens it. What the page shows
  // before the dialog opens (its checks refusing a field) is no failure of
  // a read: the dialog is then opened with the page's values.
  bool ReadMultiplePvc(LinePage& line) {
    bool opened = false;
    std::size_t atOpen = 0;
    desktop_.onOpen = [&](Dialog& dialog) {
      if (dialog.form().name() != "MultiPvcDialog") return;
      opened = true;
      atOpen = log_.count();
      failuresEndTheRead_ = true;
    };
    desktop_.onModal = [&](Dialog& dialog) {
      if (dialog.form().name() == "MultiPvcDialog") Take(kMultiplePvcSection, dialog.form());
    };
    failuresEndTheRead_ = false;
    line.Click("multiPvc");
    failuresEndTheRead_ = true;
    desktop_.onOpen = nullptr;
    desktop_.onModal = nullptr;
    if (opened) return Passed(kMultiplePvcSection, atOpen);

    const std::size_t before = log_.count();
    // As the button finds after a read: the page holds no PVC the router
    // has not been given, so the table has no pending row.
    session_.linePvcPending = false;
    MultiPvcDialog dialog(context_);
    dialog.opening() = OpeningFromLine(line.settings(), session_);
    dialog.Opened();
    Take(kMultiplePvcSection, dialog.form());
    return Passed(kMultiplePvcSection, before);
  }

  MessageLog& log_;
  const ReadProgress& progress_;
  std::size_t sectionsRead_ = 0;
  Secrets secrets_;
  QuietDesktop desktop_;
  Sheet sheet_;
  MemorySettingsStore settings_;
  UnsavedChanges unsavedChanges_;
  LineSessionState session_;
  // A snapshot never changes the router: any change a page would make is a
  // dry run, shown to the quiet desktop and cancelled.
  const ChangeSettings readOnly_{false, true};
  RouterSession router_;  // over the run's channel
  PageContext context_;
  Snapshot snapshot_;
  SnapshotReading failure_;
  bool failuresEndTheRead_ = true;  // false while the Line page checks its form
};

}  // namespace

const std::vector<SectionSpec>& SnapshotSpecs() {
  static const std::vector<SectionSpec> specs = {
      {kLineSection, {}, {}},
      {kInboundSection, {"rules"}, {}},
      {kMultiplePvcSection, {"pvcs"}, {}},
      {kDhcpSection, {}, {}},
      {kRouteSection, {"routes"}, {}},
      // A write community is also the login password.
      {kSnmpSection, {"access"}, {{0, "Write", 1}}},
      {kMonitorSection, {"modeMulti"}, {}},
      {kAboutSection, {"firmware"}, {}},
  };
  return specs;
}

const SectionSpec& SnapshotSpec(std::string_view name) {
  for (const SectionSpec& spec : SnapshotSpecs()) {
    if (spec.name == name) return spec;
  }
  throw std::out_of_range("no snapshot section " + std::string(name));
}

SnapshotReading ReadRouterSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                                   Secrets secrets, const ReadProgress& progress) {
  return Reader(channel, clock, log, secrets, progress).Run();
}

}  // namespace quorvik
