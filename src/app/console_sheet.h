// ConsoleSheet: the program's main window, a sheet captioned
// "Quorvik" holding every page of the console in tab order, the first one
// selected when it opens. The sheet owns its pages for its whole life.
//
// Its window menu carries, after a separator each, "&About..." (command
// 16: the About box), "&LoadDefaultConfiguration" (command 32: the
// factory-default run), and "Save Snapshot..." (command 48, save_snapshot.h)
// with "Restore Snapshot..." (command 64, restore_snapshot.h) and "Discard
// Unsaved Changes..." (command 80, discard_changes.h).
// Each entry answers to its own number and the fifteen after it (17 runs
// About, as 16 does); RunMenuCommand leaves any other number to the front
// end. With the run's change settings it
// also carries the checkable "Preview Commands Before Sending" (command 96),
// remembered as PreviewCommands; last, after a separator, the checkable
// "Fast Exchanges (Wait for the Prompt)" (command 112): checked while the
// channel runs in the prompt pace, a change sets the channel's pace from
// its next exchange on and remembers it as Pace (pace_setting.h).
#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/page_context.h"
#include "ui/dialog.h"

namespace quorvik {

class Clock;
class RouterSession;
class ReporterSwitch;
class SettingsStore;
struct ChangeSettings;
class LineSessionState;
struct UnsavedChanges;

// What the sheet and its pages share for the run.
struct SheetServices {
  RouterSession& router;
  Clock& clock;
  SettingsStore& settings;
  UnsavedChanges& unsavedChanges;
  LineSessionState& lineSession;
  std::filesystem::path defaultsFile = "default.dat";
  // Where the channel reports, when it reports through a switch: the
  // snapshot's read gathers the reports while it runs.
  ReporterSwitch* channelReports = nullptr;
  // How changes are sent; the menu's preview entry turns it on and off.
  ChangeSettings* changes = nullptr;
  // Where the DSL page keeps the line's history; none: the session only.
  const std::filesystem::path* lineHistoryFile = nullptr;
};

class ConsoleSheet : public Sheet {
 public:
  static constexpr char kCaption[] = "Quorvik";
  static constexpr unsigned kAboutCommand = 16;
  static constexpr unsigned kLoadDefaultsCommand = 32;
  static constexpr unsigned kSaveSnapshotCommand = 48;
  static constexpr unsigned kRestoreSnapshotCommand = 64;
  static constexpr unsigned kDiscardCommand = 80;
  static constexpr unsigned kPreviewCommand = 96;
  static constexpr unsigned kPaceCommand = 112;
  static constexpr char kFastExchangesText[] = "Fast Exchanges (Wait for the Prompt)";
  // The settings value that remembers the preview entry ("1" on, "0" off).
  static constexpr char kPreviewSetting[] = "PreviewCommands";

  ConsoleSheet(Desktop& desktop, SheetServices services);
  ~ConsoleSheet() override;

  void RunMenuCommand(unsigned command) override;
  // After a Close that stayed open (the router did not take the save and
  // the person chose to stay), the page behind shows no box of the
  // channel's: the question has said that the router is not answering.
  void ActivateAfterKeptOpen() override;

 private:
  template <class P>
  P& AddOwnedPage() {
    auto page = std::make_unique<P>(context_);
    P& added = *page;
    AddPage(added);
    ownedPages_.push_back(std::move(page));
    return added;
  }

  SheetServices services_;
  PageContext context_;
  std::vector<std::unique_ptr<Page>> ownedPages_;
};

}  // namespace quorvik
