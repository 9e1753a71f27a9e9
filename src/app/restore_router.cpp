#include "app/restore_router.h"

#include <optional>

#include "app/cgeneral.h"
#include "app/snapshot_form.h"
#include "app/snapshot_reader.h"
#include "channel/command_channel.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/unsaved_changes.h"
#include "lan/cdhcp.h"
#include "lan/cinbound.h"
#include "lan/croute.h"
#include "lan/csmnp.h"
#include "lan/inbound_listing.h"
#include "line/cline.h"
#include "platform/settings_store.h"
#include "ui/dialog.h"
#include "ui/records.h"

namespace quorvik {

void RestoreDesktop::MessageBox(const std::string& text, const std::string& caption) {
  out_ << BoxRecord(caption, text) << '\n';
  QuietDesktop::MessageBox(text, caption);
}

bool RestoreDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  out_ << AskRecord(caption, text, true) << '\n';
  return true;
}

bool RestoreDesktop::ConfirmCommands(const CommandPreview& preview) {
  for (const std::string& record : PreviewRecords(preview)) out_ << record << '\n';
  out_ << (preview.dryRun ? "click Cancel" : "click Send") << '\n';
  return !preview.dryRun;
}

int RestoreDesktop::RunModal(Dialog& dialog) {
  if (dialog.form().notice()) out_ << NoticeRecord(dialog.form()) << '\n';
  return QuietDesktop::RunModal(dialog);
}

namespace {

// The order the sections are put back in: the LAN side's lists and the
// DHCP server first, the line (and with it the LAN address) last, so that
// the router stays reachable for as long as there is anything to send.
constexpr const char* kRestoreOrder[] = {kRouteSection, kSnmpSection,        kInboundSection,
                                         kDhcpSection,  kMultiplePvcSection, kMonitorSection,
                                         kLineSection,  kAboutSection};

using Row = std::vector<std::string>;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// "10.1.0.0" into the four boxes; false when it is no dotted quad.
bool SetAddress(Control& control, const std::string& text) {
  const std::vector<std::string> parts = Split(text, '.');
  if (parts.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) control.boxes[i] = parts[i];
  return true;
}

// The list's colon-hex mask ("ff:ff:0:0") into the four boxes in decimal.
bool SetHexMask(Control& control, const std::string& text) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (parts[i].empty() || parts[i].size() > 2 ||
        parts[i].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return false;
    }
    control.boxes[i] = std::to_string(std::stoi(parts[i], nullptr, 16));
  }
  return true;
}

bool CellsMatch(const Row& want, const Row& have) {
  if (want.size() != have.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != have[i] && want[i] != kSecretMask) return false;
  }
  return true;
}

bool HoldsMask(const Row& row) {
  for (const std::string& cell : row) {
    if (cell == kSecretMask) return true;
  }
  return false;
}

// Pairs FILE's rows with the router's: what is to go and what is to come.
struct RowPlan {
  std::vector<std::size_t> remove;  // the router's rows FILE lacks, by index
  std::vector<Row> add;             // FILE rows the router lacks
};

RowPlan PlanRows(const std::vector<Row>& file, const std::vector<Row>& router) {
  std::vector<bool> matched(router.size(), false);
  RowPlan plan;
  for (const Row& want : file) {
    bool found = false;
    for (std::size_t i = 0; i < router.size() && !found; ++i) {
      if (!matched[i] && CellsMatch(want, router[i])) matched[i] = found = true;
    }
    if (!found) plan.add.push_back(want);
  }
  for (std::size_t i = 0; i < router.size(); ++i) {
    if (!matched[i]) plan.remove.push_back(i);
  }
  return plan;
}

class Restorer {
 public:
  Restorer(CommandChannel& channel, Clock& clock, MessageLog& log, Desktop& desktop,
           ChangeSettings settings)
      : log_(log), settings_(settings), sheet_(desktop, "Quorvik"), context_{desktop,  sheet_,
                                                                             channel,  clock,
                                                                             store_,   unsaved_,
                                                                             session_, &settings_} {
    // Every change is shown before it goes out.
    settings_.preview = true;
  }

  RestoreResult Run(const Snapshot& file) {
    const SnapshotReading reading =
        ReadRouterSnapshot(context_.channel, context_.clock, log_, Secrets::kIncluded);
    if (!reading.snapshot) {
      result_.readFailed = true;
      result_.failedPage = reading.failedSection;
      result_.message = reading.message;
      return result_;
    }
    for (const char* name : kRestoreOrder) {
      const SnapshotSection* want = file.Find(name);
      const SnapshotSection* have = reading.snapshot->Find(name);
      if (want == nullptr || have == nullptr || MatchesRouter(*want, *have)) continue;
      if (!RestoreSection(name, *want)) return result_;
    }
    // A LAN change ends the way the sheet ends after it: the router saved
    // its set-up itself and has moved.
    if (unsaved_.value && !sheet_.ended()) {
      const std::size_t atSave = log_.count();
      CGENERAL general(context_);
      general.OnOK();
      if (log_.count() != atSave) {
        Fail("the save", atSave);
        return result_;
      }
      result_.saved = true;
    }
    result_.ok = true;
    return result_;
  }

 private:
  bool RestoreSection(const std::string& name, const SnapshotSection& want) {
    const std::size_t before = log_.count();
    std::string problem;
    if (name == kRouteSection) {
      CROUTE page(context_);
      problem = RestoreList(page, name, want, "routes", Shown(page),
                            [&page](const Row& row) { return FillRoute(page.form(), row); });
      page.OnKillActive();
    } else if (name == kSnmpSection) {
      CSMNP page(context_);
      problem = RestoreList(page, name, want, "access", Shown(page),
                            [&page](const Row& row) { return FillSnmp(page.form(), row); });
      page.OnKillActive();
    } else if (name == kInboundSection) {
      // The dialog adds rules on the interface of the line's encapsulation,
      // as the Line page's button opens it.
      CLINE line(context_);
      line.OnInitDialog();
      line.OnSetActive();
      const int encapsulation = static_cast<int>(line.settings().protocol);
      line.OnKillActive();
      if (!Quiet(before)) return Fail(name, before);
      CINBOUND dialog(context_, encapsulation);
      problem = RestoreList(
          dialog, name, want, "rules", [&dialog] { dialog.OnInitDialog(); },
          [&dialog, encapsulation](const Row& row) {
            return FillInbound(dialog.form(), row, encapsulation);
          });
    } else if (name == kDhcpSection) {
      CDHCP page(context_);
      // Its opening's relay reset is no change of FILE's.
      page.SetReadOnly();
      page.OnInitDialog();
      page.OnSetActive();
      if (!Quiet(before)) return Fail(name, before);
      std::vector<std::string> changed;
      std::string error;
      if (want.Value("Enable DHCP") == "off" && page.form()["enableDhcp"].checked) {
        // A server is turned off by its removal, as on the page.
        page.Click("removeDhcp");
      } else if (!FillForm(page.form(), SnapshotSpec(name), want, false, changed, error)) {
        problem = error;
      } else if (!changed.empty()) {
        page.Click("apply");
      }
      page.OnKillActive();
      if (problem.empty() && Quiet(before) && !settings_.dryRun) {
        CDHCP again(context_);
        again.SetReadOnly();
        again.OnInitDialog();
        again.OnSetActive();
        if (Quiet(before) && !MatchesRouter(want, SectionFromForm(again.form(), SnapshotSpec(name),
                                                                  Secrets::kIncluded))) {
          problem = "the page, read again, still differs from the file";
        }
      }
    } else if (name == kLineSection) {
      problem = RestoreLine(want, before);
    } else if (name == kAboutSection) {
      result_.notRestored.push_back("[About] differs: the firmware version is not restored");
      return true;
    } else {
      result_.notRestored.push_back("[" + name + "] differs: restore it from the window");
      return true;
    }
    if (!problem.empty()) {
      result_.failedPage = name;
      result_.message = problem;
      return false;
    }
    if (!Quiet(before)) return Fail(name, before);
    result_.changed.push_back(name);
    return true;
  }

  static std::function<void()> Shown(Page& page) {
    return [&page] {
      page.OnInitDialog();
      page.OnSetActive();
    };
  }

  // Remove, then Add, on a list page or dialog opened by `open`; a problem
  // that is no message, or "".
  template <class Fill>
  std::string RestoreList(Dialog& page, const std::string& name, const SnapshotSection& want,
                          const char* listId, const std::function<void()>& open, Fill fill) {
    const std::size_t before = log_.count();
    open();
    if (!Quiet(before)) return {};
    Control& list = page.form()[listId];
    const std::string key = FieldKey(page.form(), list);
    const RowPlan plan = PlanRows(want.Rows(key), list.rows);
    for (const Row& row : plan.add) {
      if (HoldsMask(row)) {
        return "a row's secret is not in the file (" + key + " = " + EncodeCells(row) +
               "): take the snapshot with --with-secrets";
      }
    }
    // From the bottom up, so that the rows still to go keep their places
    // (a rule is removed by its place in the list), read again or not.
    const std::vector<Row> had = list.rows;
    for (auto at = plan.remove.rbegin(); at != plan.remove.rend(); ++at) {
      if (!Quiet(before)) break;
      if (*at >= list.rows.size() || list.rows[*at] != had[*at]) {
        return "the router's list changed while it was being restored";
      }
      list.selected = {static_cast<int>(*at)};
      page.Click("remove");
    }
    for (const Row& row : plan.add) {
      if (!Quiet(before)) break;
      if (!fill(row)) return "a row FILE holds cannot be typed in: " + EncodeCells(row);
      page.Click("add");
    }
    if (Quiet(before) && !settings_.dryRun &&
        !MatchesRouter(want,
                       SectionFromForm(page.form(), SnapshotSpec(name), Secrets::kIncluded))) {
      return "the router's list, read again, still differs from the file";
    }
    return {};
  }

  static bool FillRoute(Form& form, const Row& row) {
    if (row.size() != 4) return false;
    form["label"].text = row[0];
    return SetAddress(form["destination"], row[1]) && SetAddress(form["nextHop"], row[2]) &&
           SetHexMask(form["netmask"], row[3]);
  }

  static bool FillSnmp(Form& form, const Row& row) {
    if (row.size() != 3 || (row[0] != "Read" && row[0] != "Write")) return false;
    form.SelectRadio(row[0] == "Write" ? "write" : "read");
    form["community"].text = row[1];
    form["authorizedIp"].checked = !row[2].empty();
    Control& address = form["authorizedAddress"];
    address.enabled = !row[2].empty();
    if (row[2].empty()) {
      address.boxes = {};
      return true;
    }
    return SetAddress(address, row[2]);
  }

  // The form filled from FILE; the chosen encapsulation's click then runs
  // its rules (which controls it uses, the values it forces), FILE's values
  // go in again over what it forced, and Apply sends the line.
  std::string RestoreLine(const SnapshotSection& want, std::size_t before) {
    CLINE page(context_);
    page.OnInitDialog();
    page.OnSetActive();
    if (!Quiet(before)) return {};
    const SectionSpec& spec = SnapshotSpec(kLineSection);
    std::vector<std::string> changed;
    std::string error;
    if (!FillForm(page.form(), spec, want, false, changed, error)) return error;
    for (const std::string& id : changed) {
      Control& control = page.form()[id];
      if (control.kind == ControlKind::kRadio && control.onClick) control.onClick();
    }
    std::vector<std::string> again;
    if (!FillForm(page.form(), spec, want, false, again, error)) return error;
    page.Click("apply");
    if (Quiet(before) && !settings_.dryRun && !sheet_.ended() &&
        !MatchesRouter(want, SectionFromForm(page.form(), spec, Secrets::kIncluded))) {
      return "the page, after its Apply, still differs from the file";
    }
    page.OnKillActive();
    return {};
  }

  // A rule goes on the WAN interface of the line's encapsulation: one on
  // another interface cannot be added from here.
  static bool FillInbound(Form& form, const Row& row, int encapsulation) {
    const std::optional<std::string_view> interfaceName = InboundInterfaceName(encapsulation);
    if (row.size() != 3 || !interfaceName || row[0] != *interfaceName) return false;
    const std::vector<std::string> portProto = Split(row[1], '/');
    if (portProto.size() != 2 || (portProto[1] != "TCP" && portProto[1] != "UDP")) return false;
    form["port"].text = portProto[0];
    form.SelectRadio(portProto[1] == "TCP" ? "tcp" : "udp");
    std::string host = row[2];
    while (!host.empty() && host.front() == ' ') host.erase(host.begin());
    return SetAddress(form["hostIp"], host);
  }

  // What a page shows when it has done what it was asked: its success
  // box, or the notice of a LAN change.
  bool Fine(const std::string& message) const {
    return message.rfind("Complete: ", 0) == 0 || message.rfind("Done: ", 0) == 0 ||
           message.rfind(lanNotice_, 0) == 0;
  }

  bool Quiet(std::size_t before) const {
    for (std::size_t i = before; i < log_.count(); ++i) {
      if (!Fine(log_.messages()[i])) return false;
    }
    return true;
  }

  bool Fail(const std::string& name, std::size_t before) {
    result_.failedPage = name;
    for (std::size_t i = before; i < log_.count(); ++i) {
      const std::string& message = log_.messages()[i];
      if (!Fine(message)) {
        result_.message = message;
        break;
      }
    }
    return false;
  }

  MessageLog& log_;
  ChangeSettings settings_;
  Sheet sheet_;
  MemorySettingsStore store_;
  UnsavedChanges unsaved_;
  LineSessionState session_;
  PageContext context_;
  RestoreResult result_;
  const std::string lanNotice_ = Form::Load("CLANEXITDLG").caption() + ": ";
};

}  // namespace

RestoreResult RestoreRouter(CommandChannel& channel, Clock& clock, MessageLog& log,
                            Desktop& desktop, const Snapshot& file, ChangeSettings settings) {
  return Restorer(channel, clock, log, desktop, settings).Run(file);
}

}  // namespace quorvik
