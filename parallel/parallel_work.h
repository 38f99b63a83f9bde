// Work over a million entries spread across the machine's cores: the lists
// and the search index are built once at start-up while the user waits for
// the window.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "background/give_way.h"
#include "background/pieces.h"

namespace parallel {

// How many pieces to cut `n` items into: one per core, none smaller than
// `minimum` items.
inline std::size_t ChunkCount(std::size_t n, std::size_t minimum = 16384) {
  const auto cores = static_cast<std::size_t>(background::UsableCores());
  return std::clamp<std::size_t>(n / minimum, 1, std::min<std::size_t>(cores, 16));
}

// The first failure of the pieces of one loop, kept to be rethrown on the
// thread that runs the loop once every piece has stopped: an exception left
// on a worker thread would end the program, while on the calling thread it
// is handled as any other (an allocation failing at a million rows becomes
// the notice's cause).
class FirstFailure {
 public:
  void Keep(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    failed_.store(true, std::memory_order_relaxed);
  }
  // A piece not yet begun need not begin once another has failed.
  bool Happened() const { return failed_.load(std::memory_order_relaxed); }
  void RethrowIfAny() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr failure_;
  std::atomic<bool> failed_{false};
};

// Runs work(chunk, first, last) for each of `chunks` consecutive ranges of
// [0, n): the first on the calling thread, the others on it and on the
// pool's threads (background/pieces.h). Returns once every piece is done; if
// any threw, the first exception is rethrown here once all have stopped
// (the pieces not yet begun are left out).
template <typename Work>
void RunInChunks(std::size_t n, std::size_t chunks, Work&& work) {
  const auto bound = [&](std::size_t chunk) { return n * chunk / chunks; };
  FirstFailure failure;
  const std::function<void(std::size_t)> runChunk = [&](std::size_t chunk) noexcept {
    if (failure.Happened()) return;
    try {
      work(chunk, bound(chunk), bound(chunk + 1));
    } catch (...) {
      failure.Keep(std::current_exception());
    }
  };
  background::RunPieces(chunks, runChunk);
  failure.RethrowIfAny();
}

// The parts of an in-place sort are cut no smaller than this.
inline constexpr std::size_t kSmallestSortPart = 8192;

// A value to cut [first, last) around: the median of a few items spread
// over the range, so that already sorted, reversed and random input all cut
// near the middle.
template <typename Iterator, typename Less>
auto SortPivot(Iterator first, Iterator last, Less& less) {
  constexpr std::ptrdiff_t kSamples = 31;
  const std::ptrdiff_t size = last - first;
  std::vector<typename std::iterator_traits<Iterator>::value_type> samples;
  samples.reserve(kSamples);
  for (std::ptrdiff_t i = 0; i < kSamples; ++i) samples.push_back(first[size * i / kSamples]);
  std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end(), less);
  return samples[kSamples / 2];
}

// Sorts [first, last) on `threads` threads: cut around a pivot into the
// items before it, those equal to it (already in place) and those after
// it, then the two outer parts sorted side by side, each cut again.
template <typename Iterator, typename Less>
void SortInParts(Iterator first, Iterator last, std::size_t threads, Less& less) {
  if (threads <= 1 || std::size_t(last - first) < 2 * kSmallestSortPart) {
    std::sort(first, last, less);
    return;
  }
  using Item = typename std::iterator_traits<Iterator>::value_type;
  const Item pivot = SortPivot(first, last, less);
  const Iterator equal = std::partition(first, last, [&](const Item& x) { return less(x, pivot); });
  const Iterator after =
      std::partition(equal, last, [&](const Item& x) { return !less(pivot, x); });
  const auto total = std::size_t((equal - first) + (last - after));
  if (total == 0) return;  // every item equal to the pivot
  // Threads for each side in proportion to its items.
  const std::size_t before =
      std::clamp<std::size_t>(threads * std::size_t(equal - first) / total, 1, threads - 1);
  RunInChunks(2, 2, [&](std::size_t side, std::size_t, std::size_t) {
    if (side == 0) {
      SortInParts(first, equal, before, less);
    } else {
      SortInParts(after, last, threads - before, less);
    }
  });
}

// std::sort over several threads, in place: a million sort entries need
// no second copy of themselves, which several sorts running at once at
// start-up would otherwise add up. `less` must be a strict weak order;
// equal items come out in no particular order. A sort below the window
// gives way to the user between any two comparisons (background/give_way.h);
// its helpers run below the window too.
template <typename Items, typename Less>
void ParallelSort(Items&& items, Less less) {
  const std::size_t threads = ChunkCount(std::size(items));
  if (!background::GivesWay()) {
    SortInParts(std::begin(items), std::end(items), threads, less);
    return;
  }
  auto pausing = [&less](const auto& a, const auto& b) {
    background::GiveWay();
    return less(a, b);
  };
  SortInParts(std::begin(items), std::end(items), threads, pausing);
}

}  // namespace parallel
