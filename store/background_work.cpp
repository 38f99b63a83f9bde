#include "store/background_work.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace store {
namespace {

struct RunningWork {
  std::mutex mutex;
  std::condition_variable idle;
  int count = 0;
};

void WaitForBackgroundWork();

std::atomic<bool>& EndingFlag() {
  static std::atomic<bool>* const ending = new std::atomic<bool>(false);
  return *ending;
}

// Never destroyed, so that it outlives every thread that counts on it. The
// wait is registered with atexit on first use, during the run, so it runs
// before the destructors of the static objects made before the run began.
RunningWork& Running() {
  static RunningWork* const running = [] {
    auto* created = new RunningWork;
    std::atexit(WaitForBackgroundWork);
    return created;
  }();
  return *running;
}

void WaitForBackgroundWork() {
  RunningWork& running = Running();
  std::unique_lock lock(running.mutex);
  // Under the lock, so that UnlessEnding sees either the flag or a count
  // this wait includes.
  EndingFlag().store(true);
  running.idle.wait(lock, [&] { return running.count == 0; });
}

}  // namespace

const std::atomic<bool>& ProgramEnding() {
  return EndingFlag();
}

BackgroundWorkScope::BackgroundWorkScope() {
  RunningWork& running = Running();
  const std::lock_guard lock(running.mutex);
  ++running.count;
}

std::optional<BackgroundWorkScope> BackgroundWorkScope::UnlessEnding() {
  RunningWork& running = Running();
  const std::lock_guard lock(running.mutex);
  if (EndingFlag().load()) return std::nullopt;
  ++running.count;
  return BackgroundWorkScope(Counted{});
}

BackgroundWorkScope::BackgroundWorkScope(BackgroundWorkScope&& other) noexcept {
  other.held_ = false;
}

BackgroundWorkScope::~BackgroundWorkScope() {
  if (!held_) return;
  RunningWork& running = Running();
  const std::lock_guard lock(running.mutex);
  if (--running.count == 0) running.idle.notify_all();
}

}  // namespace store
