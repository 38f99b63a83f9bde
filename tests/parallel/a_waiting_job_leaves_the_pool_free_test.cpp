// The bounded pools background work runs on: a job that waits (on a folder
// that stopped answering, on the shares of a read) must not keep the others
// from running, jobs that split loops of their own onto the same pool must
// all finish however many there are, and work started from below the
// window's priority stays below it (a re-read's reader processes with it).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFuture>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "background/run_in_background.h"
#include "background/worker_pool.h"
#include "parallel/parallel_work.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWithin = 30s;

template <typename Result>
bool FinishesWithin(QFuture<Result>& future, std::chrono::steady_clock::duration bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!future.isFinished() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  return future.isFinished();
}

// Held shut until opened; what the stalled jobs wait on.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

int Cores() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

TEST(Pool, JobsStalledOnTheFileSystemLeaveItToTheOthers) {
  Gate gate;
  std::vector<QFuture<void>> stalled;
  stalled.reserve(static_cast<std::size_t>(Cores()) + 2);
  for (int i = 0; i < Cores() + 2; ++i) {
    stalled.push_back(background::Run([&gate] { background::WhileBlocked([&] { gate.Wait(); }); },
                                      background::Priority::BelowTheWindow));
  }
  QFuture<int> other = background::Run([] { return 42; }, background::Priority::BelowTheWindow);
  const bool ran = FinishesWithin(other, kWithin);
  gate.Open();
  for (QFuture<void>& job : stalled) job.waitForFinished();
  ASSERT_TRUE(ran) << "a job waited for the stalled ones";
  EXPECT_EQ(other.result(), 42);
}

TEST(Pool, JobsThatSplitLoopsOntoItAllFinish) {
  std::vector<QFuture<bool>> jobs;
  jobs.reserve(3 * static_cast<std::size_t>(Cores()));
  for (int i = 0; i < 3 * Cores(); ++i) {
    jobs.push_back(background::Run([i] {
      std::vector<std::uint32_t> items(100'000);
      for (std::size_t n = 0; n < items.size(); ++n) {
        items[n] = static_cast<std::uint32_t>((n + i) * 2654435761u);
      }
      parallel::ParallelSort(items, [](std::uint32_t a, std::uint32_t b) { return a < b; });
      return std::is_sorted(items.begin(), items.end());
    }));
  }
  for (QFuture<bool>& job : jobs) {
    ASSERT_TRUE(FinishesWithin(job, kWithin)) << "the pool's jobs wait on one another";
    EXPECT_TRUE(job.result());
  }
}

TEST(Pool, WorkStartedBelowTheWindowStaysBelowIt) {
  QFuture<bool> below = background::Run(
      [] {
        QFuture<bool> inner = background::Run([] { return background::OnAThreadBelowTheWindow(); });
        background::WhileBlocked([&] { inner.waitForFinished(); });
        return inner.result();
      },
      background::Priority::BelowTheWindow);
  QFuture<bool> window = background::Run([] { return background::OnAThreadBelowTheWindow(); });
  EXPECT_TRUE(below.result());
  EXPECT_FALSE(window.result());
  QFuture<int> nice =
      background::Run([] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); },
                      background::Priority::BelowTheWindow);
  EXPECT_GT(nice.result(), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
}

}  // namespace
