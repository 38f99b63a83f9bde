// Large sorts started side by side held their working memory together, and
// that sum was the process's peak: they take turns within a shared budget
// (background/sorting_room.h), each still spread over the cores, and none
// is kept waiting for good.
#include <gtest/gtest.h>

#include <QFuture>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "background/run_in_background.h"
#include "background/sorting_room.h"
#include "background/turn.h"
#include "parallel/parallel_work.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMillion = 1'000'000;
constexpr std::size_t kMB = std::size_t{1} << 20;

// The room the sorts under way hold together, and the most it came to.
struct Held {
  std::atomic<std::size_t> now{0};
  std::atomic<std::size_t> most{0};

  void Add(std::size_t bytes) {
    const std::size_t total = now += bytes;
    std::size_t seen = most.load();
    while (total > seen && !most.compare_exchange_weak(seen, total)) {
    }
  }
  void Take(std::size_t bytes) { now -= bytes; }
};

// A sort's stand-in: takes its room, then works on all cores for a moment.
void SortInRoom(Held& held, std::size_t items, std::size_t bytes) {
  const background::SortingRoom room(items, bytes);
  held.Add(bytes);
  parallel::RunInChunks(
      64, 8, [](std::size_t, std::size_t, std::size_t) { std::this_thread::sleep_for(2ms); });
  held.Take(bytes);
}

TEST(SortingRoom, SortsStartedTogetherStayWithinTheBudgetAndAllFinish) {
  Held held;
  struct Sort {
    std::size_t bytes;
  };
  // More sorts than cores, of sizes that fit two or three at a time, from
  // pool threads of both priorities and from this one.
  const std::vector<Sort> sorts = {{20 * kMB}, {29 * kMB}, {16 * kMB}, {20 * kMB}, {29 * kMB},
                                   {16 * kMB}, {20 * kMB}, {29 * kMB}, {16 * kMB}, {20 * kMB},
                                   {29 * kMB}, {16 * kMB}, {20 * kMB}, {29 * kMB}, {16 * kMB},
                                   {20 * kMB}, {29 * kMB}, {16 * kMB}, {20 * kMB}, {29 * kMB}};
  std::vector<QFuture<void>> running;
  for (std::size_t i = 0; i < sorts.size(); ++i) {
    const auto priority =
        i % 2 == 0 ? background::Priority::AsTheWindow : background::Priority::BelowTheWindow;
    const std::size_t bytes = sorts[i].bytes;
    running.push_back(
        background::Run([&held, bytes] { SortInRoom(held, kMillion, bytes); }, priority));
  }
  SortInRoom(held, kMillion, 20 * kMB);
  for (QFuture<void>& sort : running) sort.waitForFinished();
  EXPECT_LE(held.most.load(), background::kSortingRoomBytes);
  EXPECT_GE(held.most.load(), 29 * kMB) << "no sort ever ran";
  EXPECT_EQ(held.now.load(), 0U);
}

TEST(SortingRoom, ASortLargerThanTheBudgetRunsAlone) {
  Held held;
  QFuture<void> other = background::Run([&held] { SortInRoom(held, kMillion, 20 * kMB); },
                                        background::Priority::AsTheWindow);
  SortInRoom(held, 10 * kMillion, 3 * background::kSortingRoomBytes);
  other.waitForFinished();
  EXPECT_EQ(held.most.load(), 3 * background::kSortingRoomBytes)
      << "the large sort did not run, or ran beside the other";
}

TEST(SortingRoom, ASmallSortNeverWaits) {
  const background::SortingRoom all(kMillion, background::kSortingRoomBytes);
  QFuture<void> small = background::Run(
      [] { const background::SortingRoom room(background::kItemsNeedingATurn - 1, 40 * kMB); },
      background::Priority::AsTheWindow);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!small.isFinished() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(small.isFinished()) << "a small sort waited for the room a large one holds";
  small.waitForFinished();
}

}  // namespace
