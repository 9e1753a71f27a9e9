// CancelSwitch: a wait hook for tests whose cancel request is a switch the
// test (or a scripted router's onSend/onLine hook) turns on and off: the
// channel's waits are cut short while it is on.
#pragma once

#include "platform/wait_hook.h"

namespace quorvik {

struct CancelSwitch : WaitHook {
  void DuringWait() override {}
  bool CancelRequested() const override { return on; }
  bool on = false;
};

}  // namespace quorvik
