// UnsavedChanges: whether any page has sent a configuration change to the
// router during this run. The one program-wide record of it is owned by
// CRouterConsoleApp and handed by reference to the sheet and the pages that
// set it. It starts false and only ever becomes true; only the General
// page's save on close reads it.
#pragma once

namespace quorvik {

struct UnsavedChanges {
  bool value = false;
  void Set() { value = true; }
  explicit operator bool() const { return value; }
};

}  // namespace quorvik
