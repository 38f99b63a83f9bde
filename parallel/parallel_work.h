// Work over a million entries spread across the machine's cores: the lists
// and the search index are built once at start-up while the user waits for
// the window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

// How many pieces to cut `n` items into: one per core, none smaller than
// `minimum` items.
inline std::size_t ChunkCount(std::size_t n, std::size_t minimum = 16384) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(n / minimum, 1, std::min<std::size_t>(cores, 16));
}

// Runs work(chunk, first, last) for each of `chunks` consecutive ranges of
// [0, n), each on a thread of its own (the first on the calling thread, and
// any for which no thread can be had).
template <typename Work>
void RunInChunks(std::size_t n, std::size_t chunks, Work&& work) {
  const auto bound = [&](std::size_t chunk) { return n * chunk / chunks; };
  std::vector<std::size_t> left;
  std::vector<std::jthread> threads;
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
    try {
      threads.emplace_back([&, chunk] { work(chunk, bound(chunk), bound(chunk + 1)); });
    } catch (const std::system_error&) {
      left.push_back(chunk);
    }
  }
  work(std::size_t{0}, bound(0), bound(1));
  for (std::size_t chunk : left) work(chunk, bound(chunk), bound(chunk + 1));
}

// Where the first `taken` items of the stable merge of sorted [a, a + na)
// and [b, b + nb) split between the two: that many come from a.
template <typename Iterator, typename Less>
std::size_t MergeSplit(Iterator a, std::size_t na, Iterator b, std::size_t nb, std::size_t taken,
                       Less& less) {
  std::size_t low = taken > nb ? taken - nb : 0;
  std::size_t high = std::min(taken, na);
  while (low < high) {
    const std::size_t fromA = low + (high - low) / 2;
    const std::size_t fromB = taken - fromA;
    // a[fromA] goes before b[fromB - 1] unless b's item is the smaller.
    if (!less(b[std::ptrdiff_t(fromB - 1)], a[std::ptrdiff_t(fromA)])) {
      low = fromA + 1;
    } else {
      high = fromA;
    }
  }
  return low;
}

// std::sort over several threads: pieces sorted side by side, then merged
// pairwise, each merge itself cut into parts that run side by side (the
// last merges would otherwise run on one core). `less` must be a strict
// weak order; equal items come out in no particular order.
template <typename T, typename Less>
void ParallelSort(std::vector<T>& items, Less less) {
  std::size_t pieces = ChunkCount(items.size());
  if (pieces == 1) {
    std::sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bounds(pieces + 1);
  for (std::size_t i = 0; i <= pieces; ++i) bounds[i] = items.size() * i / pieces;
  RunInChunks(pieces, pieces, [&](std::size_t piece, std::size_t, std::size_t) {
    std::sort(items.begin() + std::ptrdiff_t(bounds[piece]),
              items.begin() + std::ptrdiff_t(bounds[piece + 1]), less);
  });
  std::vector<T> merged(items.size());
  while (bounds.size() > 2) {
    const std::size_t pairs = (bounds.size() - 1) / 2;
    const std::size_t parts = std::max<std::size_t>(1, pieces / pairs);
    RunInChunks(pairs * parts, pairs * parts, [&](std::size_t task, std::size_t, std::size_t) {
      const std::size_t pair = task / parts;
      const std::size_t part = task % parts;
      const auto a = items.begin() + std::ptrdiff_t(bounds[2 * pair]);
      const auto b = items.begin() + std::ptrdiff_t(bounds[2 * pair + 1]);
      const std::size_t na = bounds[2 * pair + 1] - bounds[2 * pair];
      const std::size_t nb = bounds[2 * pair + 2] - bounds[2 * pair + 1];
      const std::size_t first = (na + nb) * part / parts;
      const std::size_t last = (na + nb) * (part + 1) / parts;
      const std::size_t firstA = MergeSplit(a, na, b, nb, first, less);
      const std::size_t lastA = MergeSplit(a, na, b, nb, last, less);
      std::merge(a + std::ptrdiff_t(firstA), a + std::ptrdiff_t(lastA),
                 b + std::ptrdiff_t(first - firstA), b + std::ptrdiff_t(last - lastA),
                 merged.begin() + std::ptrdiff_t(bounds[2 * pair] + first), less);
    });
    // An odd last piece stays as it is.
    if ((bounds.size() - 1) % 2 == 1) {
      std::copy(items.begin() + std::ptrdiff_t(bounds[bounds.size() - 2]), items.end(),
                merged.begin() + std::ptrdiff_t(bounds[bounds.size() - 2]));
    }
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < bounds.size(); i += 2) next.push_back(bounds[i]);
    if (next.back() != items.size()) next.push_back(items.size());
    bounds = std::move(next);
    items.swap(merged);
  }
}

}  // namespace parallel
