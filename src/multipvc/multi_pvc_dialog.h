// MultiPvcDialog: the modal "Multiple PVC" dialog. It lists every WAN PVC of the
// router, lets the user add and remove rows, and writes the whole table
// back in one batch script.
//
// Opening: the Line Configuration page constructs it, fills opening()
// (and, through the shared LineSessionState, the seed and transparent-bridge
// flags), then runs it with desktop.RunModal(dialog). Nothing is read back
// afterwards. Opened reads the router's PVCs (pvc_listing.h) into the
// typed table, which the list control shows. A listing that gets no answer stops the reading
// there with one box captioned "Error": the dialog opens with no rows and
// Apply disabled, since a table that is not the router's must never be
// sent. A router with more PVCs than the table holds shows the first
// eight, with one box, and Apply disabled too (it would remove the rest).
// "Add" appends the PVC of the form above it (at most eight rows; at the
// limit the form keeps what was typed), "Remove" deletes the selected row,
// "Apply" sends the table (pvc_script.h) and keeps the dialog open, "Close",
// Escape and the close box end the dialog with nothing sent. Escape and the
// close box first ask, in a Yes/No box captioned "Warning" (No keeps the
// dialog as it is), when the table differs from the one the router holds
// (as read, or as last applied): the rows added or removed would be lost.
//
// Apply claims success only for a change that happened: a failed login
// stops it with nothing sent, the first line that cannot be sent and a
// time-out of "batch delay 5" or "batch execute" stop the script, and each
// ends in one box captioned "Error" that says what happened. singlePvc,
// UnsavedChanges and dnsDiscoveryActive change only once the router has
// taken "batch execute". A table the router must not receive (see
// CheckPvcTable) is refused before anything is sent.
//
// Leaving an address box: the dialog checks a box the user typed into once
// the user goes on to use another control of the dialog: a click on any
// button, check box or radio button, an edit of another box (another box of
// the same address too) or of VPI or VCI, a change of the list's selection.
// A box that is not empty and holds no value 0..255 shows its message
// (caption "Error"), and a click that found it so does nothing else: in the
// platform's dialogs the box takes the focus back and the click is lost.
// The box stays the one being checked until it passes, so every later use
// of another control asks again. Typing a whole address at once (the text
// front end's "set wanIp A.B.C.D") leaves boxes 1 to 3 at once: they are
// checked then, box 4 once another control is used. Escape and the close
// box end the dialog without a check.
//
// Add with no protocol chosen is refused with "Please select a protocol."
// (caption "Error"), Add staying usable.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/page_context.h"
#include "multipvc/pvc_listing.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class MultiPvcDialog : public Dialog {
 public:
  static constexpr std::size_t kMaxRows = kMaxPvcRows;

  explicit MultiPvcDialog(const PageContext& context);

  // The current-PVC fields, filled by the opener before RunModal.
  MultiPvcOpening& opening() { return fields_; }
  const MultiPvcOpening& opening() const { return fields_; }

  void Opened() override;
  void EscapePressed() override;

  static constexpr char kDiscardQuestion[] =
      "The PVC table has changes that have not been applied. Close and discard them?";

  // The WAN IP and subnet boxes are in use, and required, for the next Add.
  int wanIpEntryEnabled() const { return wanIpEntryEnabled_; }

 private:
  using Boxes = std::array<std::string, 4>;
  // The form's values, copied from and to the controls in one step each.
  struct FormFields {
    int protocolChoice = -1;  // 0 Bridged, 1 Routed, 2 IPoA
    int obtainWanAuto = 0;
    Boxes wanIpBoxes, wanMaskBoxes, remoteBoxes;
    std::string vpi, vci;
    int nat = 0;
    int framingChoice = -1;  // 0 LLC SNAP, 1 VC MUX
  };

  void readForm() { binding_.Read(); }
  void showForm();
  // The typed table, which the list shows (PvcRowCells). Rows set into the
  // list from outside (a restore fills the list control, then clicks Apply)
  // are read once here (PvcRowFromCells); a row that cannot be read puts
  // the list back to the table and is named by the next Apply.
  const std::vector<PvcRow>& rows();
  void SetRows(std::vector<PvcRow> rows);

  // Handlers.
  void OnBridged();
  void OnRouted();
  void OnIpoa();
  void UpdateWanIpControls();
  void AddPvcEntry();
  void RemovePvcEntry();
  void ApplyMultiplePvc();
  void OnClose();

  void NoAction() {}
  void ResetForm();

  // Leaving an address box.
  using BoxRef = std::pair<std::string, int>;  // address control id, box 0..3
  void OnAddressEdited(const std::string& id);
  // Checks the boxes left since they were typed into, except `current` (the
  // box being typed into); true when all pass. The first that fails shows
  // its message and stays to be checked, with those after it.
  bool CheckLeftBoxes(const std::optional<BoxRef>& current = std::nullopt);
  bool BoxPasses(const BoxRef& box) const;
  void Remember();        // what the controls hold once a handler has run
  void RestoreClicked();  // undoes the toggle of a click that a failed check swallowed
  // Sets control `id`'s onClick to run `handler` once the left boxes pass.
  void OnClickChecked(const std::string& id, void (MultiPvcDialog::*handler)());

  void Enable(std::initializer_list<const char*> ids, bool enabled);

  PageContext context_;
  MultiPvcOpening fields_;
  FormFields form_;
  FormBinding binding_;
  int wanIpEntryEnabled_ = 0;
  std::vector<PvcRow> rows_;          // the table
  std::vector<PvcCells> shownCells_;  // what the list was last given of it
  std::string unreadRow_;             // a row from outside that could not be read
  std::vector<PvcRow> routerRows_;    // the table the router holds, as far as known

  std::vector<BoxRef> typedBoxes_;  // typed into and not yet checked, oldest first
  std::map<std::string, Boxes, std::less<>> shownBoxes_;
  std::map<std::string, bool, std::less<>> shownChecks_;
};

}  // namespace quorvik
