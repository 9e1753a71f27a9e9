// Clock: the millisecond tick counter and sleep that every pause and time
// limit of the console is measured with.
//
// Ticks are a 32-bit counter that wraps, like a desktop tick count; compare
// them only through MoreThanElapsed so that a wrap does no harm.
// SystemClock is the real one; VirtualClock makes sleeps and time-outs
// instant in tests.
#pragma once

#include <cstdint>

namespace quorvik {

class WaitHook;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

// True when strictly more than limitMs have passed from start to now,
// counting across a wrap of the counter.
inline bool MoreThanElapsed(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs) {
  return static_cast<std::uint32_t>(now - start) > limitMs;
}

// Milliseconds left until limitMs has passed since start (0 when it has).
inline std::uint32_t RemainingMs(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs) {
  const std::uint32_t elapsed = now - start;
  return elapsed >= limitMs ? 0 : limitMs - elapsed;
}

// Real time. Sleeps are cut into short slices and the wait hook (when set)
// runs between them, so a front end can keep repainting during a pause; a
// sleep ends early once the hook asks for it (WaitHook::CancelRequested).
class SystemClock : public Clock {
 public:
  explicit SystemClock(WaitHook* hook = nullptr) : hook_(hook) {}
  void SetWaitHook(WaitHook* hook) { hook_ = hook; }
  std::uint32_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;

 private:
  WaitHook* hook_;
};

// Another clock's time with its sleeps cut into slices of kWaitSliceMs and
// the wait hook (when set) run between them, as SystemClock runs it: a
// front end's waits on a VirtualClock, for tests and the screenshot tour.
// The hook can be set and cleared at any time.
class HookedClock : public Clock {
 public:
  explicit HookedClock(Clock& inner, WaitHook* hook = nullptr) : inner_(inner), hook_(hook) {}
  void SetWaitHook(WaitHook* hook) { hook_ = hook; }
  std::uint32_t NowMs() override { return inner_.NowMs(); }
  void SleepMs(std::uint32_t ms) override;

 private:
  Clock& inner_;
  WaitHook* hook_;
};

// Test time: starts at `start` (choose a value near 2^32 to test a wrap),
// moves only when something sleeps or waits on it.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint32_t start = 1000) : now_(start) {}
  std::uint32_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Advance(std::uint32_t ms) { now_ += ms; }
  // Total of all sleeps so far (not of Advance), for asserting pauses.
  std::uint64_t SleptMs() const { return slept_; }

 private:
  std::uint32_t now_;
  std::uint64_t slept_ = 0;
};

}  // namespace quorvik
