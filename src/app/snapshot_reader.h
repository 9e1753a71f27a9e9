// ReadRouterSnapshot: the router's whole set-up, read as the console's
// pages read it, as a Snapshot (snapshot_text.h).
//
// Every page and dialog is made afresh (with a LineSessionState and an
// UnsavedChanges of its own, so a running sheet's are left alone) on a
// QuietDesktop, and opened the way the console opens it, in the order of
// the sections:
//   Line Configuration  first shown (Opened, Shown);
//   Inbound             the dialog the page's "Inbound" button opens, for
//                       the encapsulation read (opened directly, so that a
//                       button disabled by NAT being off does not hide the
//                       router's rules);
//   Multiple PVC        the page's "Multiple PVC" button: the dialog's
//                       opening read, with what the page hands it; when the
//                       page refuses to open it (its checks find a field it
//                       would not send), the dialog is opened with the
//                       page's values as they stand; the page then leaves;
//   DHCP, Route Table, SNMP  first shown and left (Opened,
//                       Shown, Leaving); the DHCP page read-only,
//                       so its opening sends no relay reset;
//   DSL Monitoring      Opened, which reads the ADSL mode (its
//                       activation reads only live figures, left out);
//   About               the About box's opening read.
// The router gets those pages' own lines and nothing else: reads, and the
// fresh logins some of them begin with.
//
// The channel must be logged in and report to `log` (constructed with it,
// or redirected to it): a read fails as soon as anything, page or channel,
// shows a message (what the Line page's checks say before the Multiple PVC
// dialog opens aside), and the reading stops there. The first such message
// drops the channel's connection, from inside the report, so that the rest
// of that page's exchanges end at once (they report that the connection
// is absent) instead of each waiting out its limit; the channel is left
// absent then. Each section is made from
// the form as the page or dialog shows it once its read is done
// (SectionFromForm with SnapshotSpec(name)).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/quiet_desktop.h"
#include "app/snapshot_form.h"
#include "app/snapshot_text.h"

namespace quorvik {

class Clock;
class CommandChannel;

// Which controls of each page make its section, in the sections' order:
// every value control of the Line Configuration and DHCP pages, the lists
// of the Inbound, Multiple PVC, Route Table and SNMP forms (a Write row's
// community is a secret), the DSL Monitoring page's "ADSL Mode" choice and
// the About box's firmware version.
const std::vector<SectionSpec>& SnapshotSpecs();
// The spec of one section; throws std::out_of_range for another name.
const SectionSpec& SnapshotSpec(std::string_view name);

struct SnapshotReading {
  std::optional<Snapshot> snapshot;  // nullopt when a read failed
  std::string failedSection;         // the section whose read failed
  std::string message;               // the first message it showed: "CAPTION: TEXT"
};

// Told after each section is read: how many of how many are done.
using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;

SnapshotReading ReadRouterSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                                   Secrets secrets, const ReadProgress& progress = {});

}  // namespace quorvik
