// Work below the window's priority (the spelling orders, the words, a
// re-read) held the cores a lookup the user waited for needed. It now
// pauses at GiveWay while a routine of the window runs for the user, for a
// bounded time, so that a routine that itself waits for such work still
// gets it.
#include <gtest/gtest.h>

#include <QFuture>
#include <chrono>
#include <optional>
#include <thread>

#include "background/give_way.h"
#include "background/run_in_background.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The pause's bound, as background/give_way.h promises it.
constexpr auto kLongestPause = 20ms;

QFuture<Clock::time_point> PauseBelowTheWindow() {
  return background::Run(
      [] {
        background::GiveWay();
        return Clock::now();
      },
      background::Priority::BelowTheWindow);
}

TEST(GiveWay, WorkBelowTheWindowWaitsWhileTheUserWaits) {
  const Clock::time_point raised = Clock::now();
  std::optional<background::UserWaits> userWaits(std::in_place);
  QFuture<Clock::time_point> paused = PauseBelowTheWindow();
  std::this_thread::sleep_for(5ms);
  const Clock::time_point released = Clock::now();
  userWaits.reset();
  // Past the release, unless the machine was so slow that the bound came
  // first.
  EXPECT_GE(paused.result(), std::min(released, raised + kLongestPause));
}

// A lookup by number waits for the number keys, made below the window: the
// keys go on once the pause's bound has passed, however many pauses they
// make.
TEST(GiveWay, ARoutineThatWaitsForWorkBelowTheWindowGetsIt) {
  const background::UserWaits userWaits;
  QFuture<int> steps = background::Run(
      [] {
        int done = 0;
        for (int step = 0; step < 100000; ++step) {
          background::GiveWay();
          ++done;
        }
        return done;
      },
      background::Priority::BelowTheWindow);
  const Clock::time_point deadline = Clock::now() + 30s;
  while (!steps.isFinished() && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(steps.isFinished());
  EXPECT_EQ(steps.result(), 100000);
}

// While the routine waits for that work, the gate is down, and up again
// after.
TEST(GiveWay, WorkBelowTheWindowThatTheUserWaitsForDoesNotPause) {
  const background::UserWaits lookUp;
  const background::UserWaits complete;  // a routine within a routine
  {
    const background::WorkBelowGoesOn goesOn;
    EXPECT_EQ(background::gate::raised.load(), 0);
  }
  EXPECT_EQ(background::gate::raised.load(), 2);
}

}  // namespace
