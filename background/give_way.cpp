#include "background/give_way.h"

#include <chrono>
#include <thread>

#include "background/worker_pool.h"

namespace background {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than a lookup at a million rows takes on idle cores.
constexpr std::chrono::milliseconds kLongestPause{20};
// How often a paused thread looks whether the user still waits. It looks
// by itself, on its own core, rather than being woken by the window's
// thread: a thread woken by another tends to be started on the waker's
// core, and eight of them woken at once by the window's thread took that
// thread's core from it for milliseconds.
constexpr std::chrono::microseconds kBetweenLooks{250};

// When the user began to wait, as Clock's count.
std::atomic<Clock::rep> raisedAt{0};

// The UserWaits this thread holds, less those a WorkBelowGoesOn lowered.
thread_local int tRaisedHere = 0;

// `anew`: the user begins to wait, rather than goes on waiting.
void Raise(bool anew) {
  ++tRaisedHere;
  if (gate::raised.fetch_add(1, std::memory_order_relaxed) == 0 && anew) {
    raisedAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  }
}

void Lower() {
  --tRaisedHere;
  gate::raised.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

UserWaits::UserWaits() {
  Raise(true);
}

UserWaits::~UserWaits() {
  Lower();
}

// Lowers the UserWaits this thread holds for the wait, and raises them
// again after it (the pauses' 20 ms still counted from the routine's
// start).
WorkBelowGoesOn::WorkBelowGoesOn() : lowered_(tRaisedHere) {
  for (int i = 0; i < lowered_; ++i) Lower();
}

WorkBelowGoesOn::~WorkBelowGoesOn() {
  for (int i = 0; i < lowered_; ++i) Raise(false);
}

bool GivesWay() {
  return OnAThreadBelowTheWindow();
}

void gate::WaitBelowTheWindow() {
  if (!GivesWay()) return;
  const Clock::time_point until =
      Clock::time_point(Clock::duration(raisedAt.load(std::memory_order_relaxed))) + kLongestPause;
  while (raised.load(std::memory_order_relaxed) != 0 && Clock::now() < until) {
    std::this_thread::sleep_for(kBetweenLooks);
  }
}

}  // namespace background
