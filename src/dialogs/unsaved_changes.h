// UnsavedChanges: whether the router holds a configuration change that it
// has not saved. The one program-wide record of it is owned by ConsoleApp
// and handed by reference to the sheet and the pages (PageContext).
//
// Only the change runner (ChangeAction, change_runner.h) sets and clears
// it, from the kinds of steps the router took: a change line the router
// answered without a refusal (for a batch: "batch execute" taken) sets it;
// a save step the router confirmed clears it, and so does a restart the
// router took (not refused) without a save, since the router then drops
// what it had not saved (the window menu's discard is such a restart). A
// refused line sets nothing, and neither does one whose answer holds one of
// the change's own refusing answers (Script::RefusedWhen: the Inbound
// dialog's "DOES NOT EXIST"). No page, dialog or menu action writes it.
// It starts false; the General page's save on close reads it.
//
// A run that works on the sheet's record but must tell whether its own
// changes were taken (the restore, section by section) compares
// changesNoted() before and after.
#pragma once

#include <cstdint>

namespace quorvik {

struct UnsavedChanges {
  bool value = false;
  // How many times a change was noted (Set) since the record was made.
  std::uint64_t noted = 0;
  void Set() {
    value = true;
    ++noted;
  }
  void Clear() { value = false; }
  std::uint64_t changesNoted() const { return noted; }
  explicit operator bool() const { return value; }
};

}  // namespace quorvik
