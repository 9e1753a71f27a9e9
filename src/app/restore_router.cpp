#include "app/restore_router.h"

#include <algorithm>
#include <optional>

#include "app/general_page.h"
#include "app/restore_rows.h"
#include "app/snapshot_form.h"
#include "app/snapshot_reader.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/dhcp_page.h"
#include "lan/inbound_dialog.h"
#include "lan/route_page.h"
#include "lan/snmp_page.h"
#include "line/line_page.h"
#include "monitor/monitor_page.h"
#include "multipvc/multi_pvc_dialog.h"
#include "platform/settings_store.h"
#include "ui/dialog.h"
#include "ui/forwarding_desktop.h"

namespace quorvik {

namespace {

// The order the sections are put back in. The Line page's Apply sets up
// the whole WAN side afresh (it flushes the PVCs, the NAT with its inbound
// rules, the default route), and the Multiple PVC Apply does the same for
// its table, so they go first and what depends on them after; the SNMP
// communities, the DHCP server and the ADSL mode stand alone.
constexpr const char* kRestoreOrder[] = {kLineSection,   kMultiplePvcSection, kInboundSection,
                                         kRouteSection,  kSnmpSection,        kDhcpSection,
                                         kMonitorSection};

// A change to these sets up the WAN side afresh: the sections after it are
// compared as the router has them then, not as first read.
bool RewritesTheWanSide(const std::string& name) {
  return name == kLineSection || name == kMultiplePvcSection;
}

// The Desktop the Multiple PVC dialog opens on: the dialog is handed to
// `onTable` instead of being shown; every other call is passed on.
class TableDesktop : public ForwardingDesktop {
 public:
  using ForwardingDesktop::ForwardingDesktop;
  std::function<void(Dialog&)> onTable;

  int RunModal(Dialog& dialog) override {
    if (!onTable || dialog.form().name() != "MultiPvcDialog")
      return ForwardingDesktop::RunModal(dialog);
    onTable(dialog);
    return 0;
  }
};

// The desktop the pages of a restore are shown on. While `checking` (the
// dry pass that works out every page's change before the first is sent),
// nothing reaches the person's desktop: boxes go to the log, questions are
// answered Yes as the restore answers them, and every preview is cancelled.
class PassDesktop : public ForwardingDesktop {
 public:
  PassDesktop(Desktop& inner, MessageLog& log) : ForwardingDesktop(inner), quiet_(log) {}
  bool checking = false;
  bool sent = false;  // a change was let go out (not on the checking pass)

  void MessageBox(const std::string& text, const std::string& caption) override {
    if (checking) {
      quiet_.MessageBox(text, caption);
    } else {
      ForwardingDesktop::MessageBox(text, caption);
    }
  }
  void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                            const std::string& detail) override {
    if (checking) {
      quiet_.MessageBox(text, caption);
    } else {
      ForwardingDesktop::MessageBoxWithDetail(text, caption, detail);
    }
  }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return checking || ForwardingDesktop::AskYesNo(text, caption);
  }
  bool ConfirmCommands(const CommandPreview& preview) override {
    const bool send = !checking && ForwardingDesktop::ConfirmCommands(preview);
    sent = sent || (send && !preview.dryRun);
    return send;
  }
  int RunModal(Dialog& dialog) override {
    return checking ? quiet_.RunModal(dialog) : ForwardingDesktop::RunModal(dialog);
  }

 private:
  QuietDesktop quiet_;
};

// What a section's restore came to.
enum class Outcome {
  kMatched,  // the page, opened afresh, already holds what FILE says: nothing sent
  kChanged,  // its change went out (on a dry run: was shown)
  kSkipped,  // FILE holds a secret the router lacks: left alone, said in notRestored
  kFailed,   // result_ names the page and why
};

constexpr char kOtherInterfaceText[] =
    ": the Inbound dialog adds rules on the WAN interface of the line's encapsulation only; "
    "restore the Line Configuration page first";
constexpr char kMaskedRowText[] =
    ": the router lacks this row and the file holds its secret as ********; take the snapshot "
    "--with-secrets to restore it";

class Restorer {
 public:
  Restorer(CommandChannel& channel, Clock& clock, MessageLog& log, Desktop& desktop,
           const RestoreOptions& options)
      : log_(log),
        settings_{true, options.dryRun},
        checkFirst_(options.checkFirst && !options.dryRun),
        saveWhenUnchanged_(options.saveWhenUnchanged && !options.dryRun),
        onSection_(options.onSection),
        onRead_(options.onRead),
        onNote_(options.onNote),
        desktop_(desktop, log),
        sheet_(desktop_, "Quorvik"),
        store_(options.settings != nullptr ? *options.settings : ownStore_),
        unsaved_(options.unsaved != nullptr ? *options.unsaved : ownUnsaved_),
        router_(channel),
        context_{desktop_, sheet_, router_, clock, store_, unsaved_, session_, &settings_} {
    // Every change is shown before it goes out (settings_.preview).
  }

  RestoreResult Run(const Snapshot& file) {
    const SnapshotReading reading =
        ReadRouterSnapshot(router_.channel(), context_.clock, log_, Secrets::kIncluded, onRead_);
    if (!reading.snapshot) {
      result_.readFailed = true;
      result_.failedPage = reading.failedSection;
      result_.message = reading.message;
      return result_;
    }
    const Snapshot& router = *reading.snapshot;
    if (checkFirst_) {
      // Every page's change worked out, shown to no one and cancelled:
      // only when all of them pass the pages' checks is anything sent.
      checking_ = desktop_.checking = settings_.dryRun = true;
      const bool passed = Pass(file, router);
      checking_ = desktop_.checking = settings_.dryRun = false;
      if (!passed) {
        result_.changed.clear();
        result_.notRestored.clear();
        return result_;
      }
      result_ = RestoreResult{};
    }
    // The changes this restore's runs take (the record may be the sheet's,
    // which the person's earlier changes may have set already).
    const std::uint64_t notedAtStart = unsaved_.changesNoted();
    NoteKeptSecrets(file, router);
    if (const SnapshotSection* want = file.Find(kAboutSection)) {
      const SnapshotSection* have = router.Find(kAboutSection);
      if (have != nullptr && !MatchesRouter(*want, *have)) {
        result_.notes.push_back("[About] differs: the firmware version is not restored");
      }
    }
    const bool passed = Pass(file, router);
    result_.sent = desktop_.sent;
    if (!passed) return result_;
    if (sheet_.ended()) {
      result_.ok = true;
      return result_;
    }
    // The router saves what it took, as the sheet's Close saves it (and
    // what an earlier restore left applied but not saved).
    if (unsaved_.changesNoted() != notedAtStart || saveWhenUnchanged_) {
      const std::size_t atSave = log_.count();
      if (onSection_) onSection_(kSaveStep);
      GeneralPage general(context_);
      const std::optional<ScriptOutcome> saved = general.Save();
      result_.sent = desktop_.sent;
      if (!saved || !saved->ok || log_.count() != atSave) {
        Fail(kSaveStep, atSave);
        if (!saved) result_.message = "the save was not sent";
        return result_;
      }
      result_.saved = true;
    }
    result_.ok = true;
    return result_;
  }

 private:
  static constexpr char kDryRunNote[] =
      "the pages after this one are compared as the router has them after this change; the dry "
      "run compares them as they are now";

  void Note(const std::string& text) {
    if (!checking_ && onNote_) onNote_(text);
  }

  // The sections in their order, each that differs by its own change; false
  // when one failed (result_ says which). On the checking pass, the pages
  // after a change that sets up the WAN side afresh are not worked out: they
  // would be compared as the router has them now, not as it will have them.
  bool Pass(const Snapshot& file, const Snapshot& router) {
    // Until a change sets up the WAN side afresh, the first read tells
    // which sections differ; after one, each page opened afresh does.
    bool readAfresh = false;
    lineLeftOut_ = false;
    for (const char* name : kRestoreOrder) {
      const SnapshotSection* want = file.Find(name);
      const SnapshotSection* have = router.Find(name);
      if (want == nullptr || have == nullptr) continue;
      if (!readAfresh && MatchesRouter(*want, *have)) continue;
      if (checking_ && readAfresh) break;
      if (name == std::string(kMultiplePvcSection) && lineLeftOut_) {
        // The table is applied with the Line page's PPP fields, which the
        // router lacks as the Line page does.
        if (!checking_) {
          result_.notRestored.push_back(
              "[Multiple PVC]: left as the router has it, since the Line Configuration page is "
              "not restored");
        }
        continue;
      }
      if (onSection_ && !checking_) onSection_(name);
      // Whether the router took any of this page's changes, whatever the
      // page came to.
      const std::uint64_t notedBefore = unsaved_.changesNoted();
      const Outcome outcome = RestoreSection(name, *want);
      const bool took = unsaved_.changesNoted() != notedBefore;
      if (outcome == Outcome::kFailed) {
        if (took) result_.changed.push_back(name);
        return false;
      }
      if (outcome == Outcome::kSkipped && name == std::string(kLineSection)) lineLeftOut_ = true;
      if (outcome == Outcome::kChanged) {
        result_.changed.push_back(name);
        if (RewritesTheWanSide(name)) {
          readAfresh = true;
          if (settings_.dryRun) Note(kDryRunNote);
        }
      }
      if (sheet_.ended()) {
        // The LAN address moved: the router saves, runs the batch on its
        // own and is found at the new address from now on.
        result_.movedTo = want->Value("LAN IP Configuration").value_or("");
        result_.notRestored.push_back(
            "the router's LAN address moves to " + result_.movedTo +
            ": once it is there, log in at that address and restore the file again for the "
            "other pages");
        return true;
      }
    }
    return true;
  }

  // One note for each secret FILE masks that the router has: it is kept as
  // the router has it, so a restore never keeps a different one silently.
  void NoteKeptSecrets(const Snapshot& file, const Snapshot& router) {
    const SnapshotSection* wantLine = file.Find(kLineSection);
    const SnapshotSection* haveLine = router.Find(kLineSection);
    if (wantLine != nullptr && haveLine != nullptr) {
      for (const SnapshotEntry& entry : wantLine->entries) {
        if (entry.text != kSecretMask) continue;
        const std::optional<std::string> had = haveLine->Value(entry.key);
        if (had && !had->empty()) {
          Note("kept the router's " + entry.key + ": the file holds " + kSecretMask);
        }
      }
    }
    const SnapshotSection* want = file.Find(kSnmpSection);
    const SnapshotSection* have = router.Find(kSnmpSection);
    if (want == nullptr || have == nullptr) return;
    std::vector<Row> haveRows;
    for (const SnapshotEntry& entry : have->entries) haveRows.push_back(DecodeCells(entry.text));
    std::vector<Row> masked;
    for (const SnapshotEntry& entry : want->entries) {
      const Row row = DecodeCells(entry.text);
      if (HoldsMask(row)) masked.push_back(row);
    }
    // The rows FILE masks that a router row matches are kept.
    const RowPlan plan = PlanRows(masked, haveRows);
    for (const Row& row : masked) {
      if (std::find(plan.add.begin(), plan.add.end(), row) != plan.add.end()) continue;
      Note("kept the router's Community of the row " + EncodeCells(row) + ": the file holds " +
           kSecretMask);
    }
  }

  Outcome RestoreSection(const std::string& name, const SnapshotSection& want) {
    const std::size_t before = log_.count();
    std::optional<bool> sent;  // nullopt: a problem, set in problem_
    problem_.clear();
    if (name == kRouteSection) {
      RoutePage page(context_);
      sent = RestoreList(page, name, want, "routes", Shown(page),
                         [&page](const Row& row) { return FillRoute(page.form(), row); });
      page.Leaving();
    } else if (name == kSnmpSection) {
      SnmpPage page(context_);
      sent = RestoreList(page, name, want, "access", Shown(page),
                         [&page](const Row& row) { return FillSnmp(page.form(), row); });
      page.Leaving();
    } else if (name == kInboundSection) {
      // The dialog adds rules on the interface of the line's encapsulation,
      // as the Line page's button opens it.
      LinePage line(context_);
      line.Opened();
      line.Shown();
      const int encapsulation = static_cast<int>(line.settings().protocol);
      line.Leaving();
      if (!Quiet(before)) return Fail(name, before);
      InboundDialog dialog(context_, encapsulation);
      sent = RestoreList(
          dialog, name, want, "rules", [&dialog] { dialog.Opened(); },
          [&dialog, encapsulation](const Row& row) {
            return FillInbound(dialog.form(), row, encapsulation);
          });
    } else if (name == kMultiplePvcSection) {
      sent = RestoreMultiplePvc(want, before);
    } else if (name == kDhcpSection) {
      sent = RestoreDhcp(want, before);
    } else if (name == kMonitorSection) {
      sent = RestoreMonitor(want, before);
    } else if (name == kLineSection) {
      sent = RestoreLine(want, before);
    }
    if (skipped_) {
      skipped_ = false;
      return Outcome::kSkipped;
    }
    if (!sent) {
      result_.failedPage = name;
      result_.message = problem_;
      return Outcome::kFailed;
    }
    if (!Quiet(before)) return Fail(name, before);
    return *sent ? Outcome::kChanged : Outcome::kMatched;
  }

  static std::function<void()> Shown(Page& page) {
    return [&page] {
      page.Opened();
      page.Shown();
    };
  }

  // nullopt with problem_ set.
  std::nullopt_t Problem(std::string text) {
    problem_ = std::move(text);
    return std::nullopt;
  }

  // Whether the form, read afresh, now holds what FILE says (on a dry run,
  // which sent nothing, it is not asked).
  bool Holds(const Form& form, const std::string& name, const SnapshotSection& want) const {
    return settings_.dryRun ||
           MatchesRouter(want, SectionFromForm(form, SnapshotSpec(name), Secrets::kIncluded));
  }

  // Remove, then Add, on a list page or dialog opened by `open`: whether
  // anything was sent, or nullopt with a problem that is no message.
  template <class Fill>
  std::optional<bool> RestoreList(Dialog& page, const std::string& name,
                                  const SnapshotSection& want, const char* listId,
                                  const std::function<void()>& open, Fill fill) {
    const std::size_t before = log_.count();
    open();
    if (!Quiet(before)) return false;
    Control& list = page.form()[listId];
    const std::string key = FieldKey(page.form(), list);
    RowPlan plan = PlanRows(want.Rows(key), list.rows);
    // A row whose secret FILE masks and the router lacks cannot be typed
    // in, nor can an inbound rule on another WAN interface than the line's
    // (the Line page was left out): each is left out (one line names it),
    // and the rest restored.
    std::vector<Row> skipped;
    for (auto row = plan.add.begin(); row != plan.add.end();) {
      const char* why = HoldsMask(*row)                          ? kMaskedRowText
                        : name == kInboundSection && !fill(*row) ? kOtherInterfaceText
                                                                 : nullptr;
      if (why == nullptr) {
        ++row;
        continue;
      }
      if (!checking_) {
        result_.notRestored.push_back("[" + name + "] " + key + " = " + EncodeCells(*row) + why);
      }
      skipped.push_back(*row);
      row = plan.add.erase(row);
    }
    SnapshotSection kept{want.name, {}};
    for (const SnapshotEntry& entry : want.entries) {
      const auto at = std::find(skipped.begin(), skipped.end(), DecodeCells(entry.text));
      if (entry.key == key && at != skipped.end()) {
        skipped.erase(at);
        continue;
      }
      kept.entries.push_back(entry);
    }
    if (plan.add.empty() && plan.remove.empty()) return false;
    // From the bottom up, so that the rows still to go keep their places
    // (a rule is removed by its place in the list), read again or not.
    const std::vector<Row> had = list.rows;
    for (auto at = plan.remove.rbegin(); at != plan.remove.rend(); ++at) {
      if (!Quiet(before)) break;
      if (*at >= list.rows.size() || list.rows[*at] != had[*at]) {
        return Problem("the router's list changed while it was being restored");
      }
      list.selected = {static_cast<int>(*at)};
      page.Click("remove");
    }
    for (const Row& row : plan.add) {
      if (!Quiet(before)) break;
      if (!fill(row))
        return Problem("a row the file holds cannot be typed in: " + EncodeCells(row));
      page.Click("add");
    }
    if (Quiet(before) && !Holds(page.form(), name, kept)) {
      return Problem("the router's list, read again, still differs from the file");
    }
    return true;
  }

  // The form filled from FILE, then Apply; a server FILE has off is turned
  // off by its removal, as on the page.
  std::optional<bool> RestoreDhcp(const SnapshotSection& want, std::size_t before) {
    const std::string name = kDhcpSection;
    DhcpPage page(context_);
    // Its opening's relay reset is no change of FILE's.
    page.SetReadOnly();
    page.Opened();
    page.Shown();
    if (!Quiet(before)) return false;
    if (Holds(page.form(), name, want) && !settings_.dryRun) return false;
    std::vector<std::string> changed;
    std::string error;
    if (want.Value("Enable DHCP") == "off" && page.form()["enableDhcp"].checked) {
      page.Click("removeDhcp");
    } else if (!FillForm(page.form(), SnapshotSpec(name), want, false, changed, error)) {
      return Problem(error);
    } else if (changed.empty()) {
      return false;
    } else {
      page.Click("apply");
    }
    page.Leaving();
    if (Quiet(before)) {
      DhcpPage again(context_);
      again.SetReadOnly();
      again.Opened();
      again.Shown();
      if (Quiet(before) && !Holds(again.form(), name, want)) {
        return Problem("the page, read again, still differs from the file");
      }
    }
    return true;
  }

  // The table as the Line page's button opens it (its checks, the address
  // texts it hands over), its rows set to FILE's, then Apply (which writes
  // the whole table); then opened again by the button to be compared.
  std::optional<bool> RestoreMultiplePvc(const SnapshotSection& want, std::size_t before) {
    const std::string name = kMultiplePvcSection;
    TableDesktop desktop(context_.desktop);
    const PageContext context{desktop, sheet_,   router_,  context_.clock,
                              store_,  unsaved_, session_, &settings_};
    const auto openTable = [&](const std::function<void(Dialog&)>& use) {
      bool opened = false;
      desktop.onTable = [&](Dialog& dialog) {
        opened = true;
        dialog.Opened();
        if (Quiet(before)) use(dialog);
      };
      LinePage line(context);
      line.Opened();
      line.Shown();
      if (Quiet(before)) line.Click("multiPvc");
      line.Leaving();
      desktop.onTable = nullptr;
      return opened;
    };
    std::optional<bool> sent = false;
    const bool opened = openTable([&](Dialog& dialog) {
      if (MatchesRouter(want,
                        SectionFromForm(dialog.form(), SnapshotSpec(name), Secrets::kIncluded))) {
        return;
      }
      std::vector<std::string> changed;
      std::string error;
      if (!FillForm(dialog.form(), SnapshotSpec(name), want, true, changed, error)) {
        sent = Problem(error);
        return;
      }
      dialog.Click("apply");
      sent = true;
    });
    if (!Quiet(before)) return sent;
    if (!opened) return Problem("the Line page did not open the table");
    if (sent == std::optional<bool>(true) && !settings_.dryRun) {
      openTable([&](Dialog& dialog) {
        if (!Holds(dialog.form(), name, want)) {
          sent = Problem("the table, read again, still differs from the file");
        }
      });
    }
    return sent;
  }

  // The mode chosen as FILE says, then "Reconnect" (which sends it, saves
  // and retrains the line).
  std::optional<bool> RestoreMonitor(const SnapshotSection& want, std::size_t before) {
    const std::string name = kMonitorSection;
    MonitorPage page(context_);
    page.Opened();
    if (!Quiet(before)) return false;
    if (MatchesRouter(want, SectionFromForm(page.form(), SnapshotSpec(name), Secrets::kIncluded))) {
      return false;
    }
    std::vector<std::string> changed;
    std::string error;
    if (!FillForm(page.form(), SnapshotSpec(name), want, false, changed, error)) {
      return Problem(error);
    }
    page.Click("reconnect");
    if (Quiet(before) && !settings_.dryRun) {
      MonitorPage again(context_);
      again.Opened();
      if (Quiet(before) && !Holds(again.form(), name, want)) {
        return Problem("the ADSL mode, read again, still differs from the file");
      }
    }
    return true;
  }

  // The form filled from FILE; the chosen encapsulation's click then runs
  // its rules (which controls it uses, the values it forces), FILE's values
  // go in again over what it forced, and Apply sends the line.
  std::optional<bool> RestoreLine(const SnapshotSection& want, std::size_t before) {
    const std::string name = kLineSection;
    LinePage page(context_);
    page.Opened();
    page.Shown();
    if (!Quiet(before)) return false;
    const SectionSpec& spec = SnapshotSpec(name);
    if (MatchesRouter(want, SectionFromForm(page.form(), spec, Secrets::kIncluded))) return false;
    std::vector<std::string> changed;
    std::string error;
    if (!FillForm(page.form(), spec, want, false, changed, error)) return Problem(error);
    for (const std::string& id : changed) {
      Control& control = page.form()[id];
      if (control.kind == ControlKind::kRadio && control.onClick) control.onClick();
    }
    std::vector<std::string> again;
    if (!FillForm(page.form(), spec, want, false, again, error)) return Problem(error);
    // A secret FILE leaves out is kept as the router has it; when the
    // router has none (the line is of another kind now), there is nothing
    // to keep.
    for (const SnapshotEntry& entry : want.entries) {
      if (entry.text != kSecretMask) continue;
      for (const Control* control : SpecControls(page.form(), spec)) {
        if (FieldKey(page.form(), *control) == entry.key && control->enabled &&
            control->text.empty()) {
          // Nothing of the page is sent: the line cannot be set up without it.
          if (!checking_) {
            result_.notRestored.push_back(
                "[" + name + "] " + entry.key +
                ": the router has none and the file holds it as ********; take the snapshot "
                "--with-secrets to restore the page");
          }
          skipped_ = true;
          return false;
        }
      }
    }
    page.Click("apply");
    if (Quiet(before) && !sheet_.ended() && !Holds(page.form(), name, want)) {
      return Problem("the page, after its Apply, still differs from the file");
    }
    page.Leaving();
    return true;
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

  Outcome Fail(const std::string& name, std::size_t before) {
    result_.failedPage = name;
    for (std::size_t i = before; i < log_.count(); ++i) {
      const std::string& message = log_.messages()[i];
      if (!Fine(message)) {
        result_.message = message;
        break;
      }
    }
    return Outcome::kFailed;
  }

  MessageLog& log_;
  ChangeSettings settings_;
  bool checkFirst_;
  bool saveWhenUnchanged_;
  bool checking_ = false;     // the dry pass before the first line is sent
  bool skipped_ = false;      // the section's restore left it alone (a secret FILE lacks)
  bool lineLeftOut_ = false;  // the Line page was skipped: the table is left too
  std::function<void(const std::string&)> onSection_;
  ReadProgress onRead_;
  std::function<void(const std::string&)> onNote_;
  PassDesktop desktop_;
  Sheet sheet_;
  MemorySettingsStore ownStore_;
  SettingsStore& store_;
  UnsavedChanges ownUnsaved_;
  UnsavedChanges& unsaved_;  // written by the pages' runner alone
  LineSessionState session_;
  RouterSession router_;  // over the run's channel
  PageContext context_;
  RestoreResult result_;
  std::string problem_;
  const std::string lanNotice_ = Form::Load("LanChangeNotice").caption() + ": ";
};

}  // namespace

RestoreResult RestoreRouter(CommandChannel& channel, Clock& clock, MessageLog& log,
                            Desktop& desktop, const Snapshot& file, RestoreOptions options) {
  return Restorer(channel, clock, log, desktop, options).Run(file);
}

std::string RestoreFailureText(const RestoreResult& result) {
  std::string message = result.message;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  std::string done;
  for (const std::string& page : result.changed) done += (done.empty() ? "" : ", ") + page;
  return (result.readFailed ? "reading \"" : "restoring \"") + result.failedPage + "\" failed" +
         (message.empty() ? "" : ": " + message) + "; " +
         (!done.empty()
              ? "the router took the changes of " + done + ": they are applied but not saved"
          : result.sent ? std::string("the router took none of the changes sent")
                        : std::string("nothing had been changed"));
}

}  // namespace quorvik
