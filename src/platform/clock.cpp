#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/wait_hook.h"

namespace quorvik {

std::uint32_t SystemClock::NowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SystemClock::SleepMs(std::uint32_t ms) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(ms);
  if (hook_ == nullptr) {
    // Nothing to run meanwhile: one sleep, no wake-ups.
    std::this_thread::sleep_until(deadline);
    return;
  }
  for (;;) {
    const auto now = steady_clock::now();
    if (now >= deadline || hook_->CancelRequested()) return;
    std::this_thread::sleep_for(
        std::min<steady_clock::duration>(deadline - now, std::chrono::milliseconds(kWaitSliceMs)));
    hook_->DuringWait();
  }
}

void HookedClock::SleepMs(std::uint32_t ms) {
  if (hook_ == nullptr) {
    inner_.SleepMs(ms);
    return;
  }
  while (ms > 0 && !hook_->CancelRequested()) {
    const std::uint32_t slice = std::min<std::uint32_t>(ms, kWaitSliceMs);
    inner_.SleepMs(slice);
    ms -= slice;
    hook_->DuringWait();
  }
}

}  // namespace quorvik
