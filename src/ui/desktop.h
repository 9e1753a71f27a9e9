// Desktop: everything a page shows a person or asks of one.
//
// Pages, dialogs and the sheet call only this; front ends implement it (the
// Qt window, the text front end, a recording fake in tests). Modal calls
// return only when the person has answered: RunModal runs a nested loop of
// the front end until the dialog ends. During any wait the front end only
// repaints; it delivers no user input and fires no page timer until the
// running handler returns. The timer handler of a page whose refresh is a
// background one (Page::TimerIsBackground) is the one exception: the
// person's input ends it, and runs once it has returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvik {

class ChartSource;
class Dialog;
class Page;
class Sheet;

// What a change will send, for the "Commands to Send" dialog: every command
// line in order (complete with its line end, secrets already shown as
// "********") and, between them, short notes for the steps that are no
// command line ("log in again", "wait 5 s").
struct CommandPreview {
  static constexpr char kCaption[] = "Commands to Send";
  struct Item {
    enum class Kind { kCommand, kNote };
    Kind kind = Kind::kCommand;
    std::string text;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  // A dry run: the dialog is shown and cancels itself, so nothing is sent.
  bool dryRun = false;
};

enum class FileUse { kSave, kOpen };

class Desktop {
 public:
  virtual ~Desktop() = default;

  // A message box with an OK button.
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
  // The same box with a detail the console knows (a path it looked for),
  // for a front end that can show it under the text; the others show the
  // box alone, as MessageBox does.
  virtual void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                                    const std::string& detail) {
    (void)detail;
    MessageBox(text, caption);
  }
  // A message box with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;

  // The "Commands to Send" dialog: the preview's items, buttons "Send" and
  // "Cancel" (the default; Escape cancels). True for Send; a dry run's
  // preview is shown and cancelled at once.
  virtual bool ConfirmCommands(const CommandPreview& preview) = 0;

  // Shows the dialog modally: runs dialog.Opened(), then a nested loop
  // until the dialog calls Close. Returns the dialog's result.
  virtual int RunModal(Dialog& dialog) = 0;

  // The modeless Wait window: shown until DestroyModeless.
  virtual void ShowModeless(Dialog& dialog) = 0;
  virtual void DestroyModeless(Dialog& dialog) = 0;
  // Brings the dialog's widgets up to date from its controls and paints
  // them now (a dialog that is not shown is ignored).
  virtual void Repaint(Dialog& dialog) = 0;

  // A page timer: fires page.TimerTick() every `ms` while it is set.
  virtual void StartTimer(Page& page, std::uint32_t ms) = 0;
  virtual void StopTimer(Page& page) = 0;

  // Shows the sheet until it ends (Sheet::End, or closing it).
  virtual void RunSheet(Sheet& sheet) = 0;

  // A modeless chart window over the source (shown again if already open).
  // The source must outlive the window: the sheet's pages do.
  virtual void ShowChart(ChartSource& source) = 0;

  // A change the router took that shows nowhere but in its list: a row
  // added to a list page (the Route Table's and SNMP's Add), as the page
  // lists it once read again. A window, showing the list, ignores it; the
  // text front end prints it so that a log of a run shows each change.
  virtual void RowAdded(const std::string& page, const std::vector<std::string>& columns,
                        const std::vector<std::string>& cells) {
    (void)page;
    (void)columns;
    (void)cells;
  }

  // A file dialog offering `suggested` as the name: for saving (any name)
  // or for opening (a file that exists). The path the person chose, or
  // nullopt when they cancelled. A front end without one answers nullopt.
  virtual std::optional<std::string> AskFileName(const std::string& caption,
                                                 const std::string& suggested, FileUse use) {
    (void)caption;
    (void)suggested;
    (void)use;
    return std::nullopt;
  }
};

}  // namespace quorvik
