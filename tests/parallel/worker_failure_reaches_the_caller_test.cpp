// An allocation failing on one piece of a loop split over the cores, or on
// one side of a parallel sort, must reach the thread that asked, as it would
// had that thread run the piece itself, and only once every piece under way
// has stopped; before, it ended the program on the worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "parallel/order_by_key.h"
#include "parallel/parallel_work.h"

namespace {

using namespace std::chrono_literals;

// Pieces under way, to check that none is left running when the failure
// arrives.
struct Pieces {
  std::atomic<int> running{0};
  std::atomic<int> begun{0};

  void Run(bool fails) {
    ++running;
    ++begun;
    if (fails) {
      --running;
      throw std::bad_alloc();  // as an allocation failing in the piece
    }
    std::this_thread::sleep_for(20ms);  // still at work when the failure comes
    --running;
  }
};

struct Case {
  std::string name;
  std::size_t failingChunk;
};

TEST(WorkerFailure, ReachesTheCallerOnceEveryPieceHasStopped) {
  constexpr std::size_t kChunks = 8;
  for (const Case& c : std::vector<Case>{{"a worker's piece", 3},
                                         {"the last piece", kChunks - 1},
                                         {"the caller's own piece", 0}}) {
    Pieces pieces;
    EXPECT_THROW(parallel::RunInChunks(kChunks * 10, kChunks,
                                       [&](std::size_t chunk, std::size_t, std::size_t) {
                                         pieces.Run(chunk == c.failingChunk);
                                       }),
                 std::bad_alloc)
        << c.name;
    EXPECT_EQ(pieces.running.load(), 0) << c.name << ": a piece still ran when the failure came";
    EXPECT_GE(pieces.begun.load(), 1) << c.name;
  }
}

TEST(WorkerFailure, InANestedLoopReachesTheOutermostCaller) {
  EXPECT_THROW(parallel::RunInChunks(4, 4,
                                     [](std::size_t outer, std::size_t, std::size_t) {
                                       parallel::RunInChunks(
                                           4, 4,
                                           [outer](std::size_t inner, std::size_t, std::size_t) {
                                             if (outer == 2 && inner == 1) throw std::bad_alloc();
                                           });
                                     }),
               std::bad_alloc);
}

// The sort's comparisons fail once, on a thread other than the caller's.
TEST(WorkerFailure, OfAParallelSortReachesTheCaller) {
  constexpr std::size_t kItems = 400'000;
  std::vector<std::uint32_t> items(kItems);
  for (std::size_t i = 0; i < kItems; ++i) items[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> failed{false};
  const auto less = [&](std::uint32_t a, std::uint32_t b) {
    if (std::this_thread::get_id() != caller && !failed.exchange(true)) throw std::bad_alloc();
    return a < b;
  };
  if (std::thread::hardware_concurrency() < 2)
    GTEST_SKIP() << "one core: the sort runs on the caller alone";
  EXPECT_THROW(parallel::ParallelSort(items, less), std::bad_alloc);
  EXPECT_TRUE(failed.load()) << "no comparison ran off the calling thread";
}

TEST(WorkerFailure, OfAKeyBeingMadeReachesTheCaller) {
  constexpr std::uint32_t kItems = 200'000;
  const auto keyOf = [](std::uint32_t item, std::string& key) {
    if (item == kItems - 5) throw std::bad_alloc();  // in the last piece, off the caller
    key = std::to_string(item % 977);
  };
  EXPECT_THROW(parallel::OrderByKey(kItems, keyOf), std::bad_alloc);
}

}  // namespace
