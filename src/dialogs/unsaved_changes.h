// UnsavedChanges: whether any page has sent a configuration change to the
// router that the router has not saved yet. The one program-wide record of
// it is owned by ConsoleApp and handed by reference to the sheet and
// the pages that set it. It starts false and becomes true with a change;
// only discarding the changes (the router restarted without a save) makes
// it false again. Only the General page's save on close reads it.
#pragma once

namespace quorvik {

struct UnsavedChanges {
  bool value = false;
  void Set() { value = true; }
  void Clear() { value = false; }
  explicit operator bool() const { return value; }
};

}  // namespace quorvik
