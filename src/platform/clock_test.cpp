#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/wait_hook.h"

namespace quorvik {
namespace {

struct ElapsedCase {
  std::uint32_t start;
  std::uint32_t now;
  std::uint32_t limit;
  bool moreThan;
  std::uint32_t remaining;
};

TEST(ClockArithmetic, LimitsCountStrictlyMoreAndSurviveTheWrap) {
  const ElapsedCase cases[] = {
      {1000, 1000, 5000, false, 5000},
      {1000, 6000, 5000, false, 0},  // exactly the limit is not more than it
      {1000, 6001, 5000, true, 0},
      {0xFFFFFF00u, 0xFFFFFFFFu, 5000, false, 4745},
      {0xFFFFFF00u, 4744, 5000, false, 0},  // 5000 ms across the wrap
      {0xFFFFFF00u, 4745, 5000, true, 0},
      {0xFFFFFF00u, 100, 5000, false, 4644},
      {5, 5, 0, false, 0},
      {5, 6, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.now << " limit " << c.limit);
    EXPECT_EQ(MoreThanElapsed(c.start, c.now, c.limit), c.moreThan);
    EXPECT_EQ(RemainingMs(c.start, c.now, c.limit), c.remaining);
  }
}

class CountingHook : public WaitHook {
 public:
  void DuringWait() override { ++calls; }
  // Asks for the wait to end once it has run this often (-1: never).
  bool CancelRequested() const override { return cancelAfter >= 0 && calls >= cancelAfter; }
  int calls = 0;
  int cancelAfter = -1;
};

TEST(SystemClock, SleepRunsTheWaitHookBetweenSlices) {
  CountingHook hook;
  SystemClock clock(&hook);
  const std::uint32_t before = clock.NowMs();
  clock.SleepMs(5 * kWaitSliceMs);
  // A sleep never ends early; the hook runs once per slice at least.
  EXPECT_GE(static_cast<std::uint32_t>(clock.NowMs() - before), 5 * kWaitSliceMs);
  EXPECT_GE(hook.calls, 5);

  clock.SetWaitHook(nullptr);
  clock.SleepMs(2 * kWaitSliceMs);
  EXPECT_LE(hook.calls, 6);
}

// A sleep ends at the first slice after the hook asks for it: here the
// second, of the several hundred a 5 s sleep would run.
TEST(SystemClock, ASleepEndsOnceTheHookAsksForIt) {
  CountingHook hook;
  hook.cancelAfter = 2;
  SystemClock clock(&hook);
  clock.SleepMs(5000);
  EXPECT_EQ(hook.calls, 2);
  clock.SleepMs(5000);
  EXPECT_EQ(hook.calls, 2);
}

TEST(HookedClock, SlicesTheInnerClocksSleepsAndEndsThemOnRequest) {
  VirtualClock inner(1000);
  CountingHook hook;
  HookedClock clock(inner, &hook);
  EXPECT_EQ(clock.NowMs(), 1000u);
  clock.SleepMs(100);
  EXPECT_EQ(inner.NowMs(), 1100u);
  EXPECT_EQ(hook.calls, 7);  // 15 ms slices, the last one shorter
  hook.cancelAfter = 9;
  clock.SleepMs(1000);
  EXPECT_EQ(inner.NowMs(), 1100u + 2 * kWaitSliceMs);
  clock.SetWaitHook(nullptr);
  clock.SleepMs(50);
  EXPECT_EQ(inner.NowMs(), 1150u + 2 * kWaitSliceMs);
  EXPECT_EQ(hook.calls, 9);
}

TEST(SystemClock, ZeroSleepReturnsWithoutRunningTheHook) {
  CountingHook hook;
  SystemClock clock(&hook);
  clock.SleepMs(0);
  EXPECT_EQ(hook.calls, 0);
}

}  // namespace
}  // namespace quorvik
