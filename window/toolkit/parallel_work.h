// Work over a million list entries spread across the machine's cores: the
// lists are sorted once at start-up while the user waits for the window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace toolkit {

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

// std::sort over several threads: pieces sorted side by side, then merged
// pairwise. `less` must be a strict weak order; equal items come out in no
// particular order.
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
    RunInChunks(pairs, pairs, [&](std::size_t pair, std::size_t, std::size_t) {
      const auto at = [&](std::size_t i) { return items.begin() + std::ptrdiff_t(bounds[i]); };
      std::merge(at(2 * pair), at(2 * pair + 1), at(2 * pair + 1), at(2 * pair + 2),
                 merged.begin() + std::ptrdiff_t(bounds[2 * pair]), less);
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

}  // namespace toolkit
