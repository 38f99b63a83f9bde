// Ordering a million items by keys that are costly to hold: ICU sort keys,
// spelling-folded texts. Holding every item's whole key for the sort would
// take several times the texts' own size at the moment memory peaks, so only
// a fixed head of each key (its first 20 bytes) is held for the sort; the
// whole keys are made again only for the items whose heads tie, one run of
// tied items at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "background/sorting_room.h"
#include "parallel/parallel_work.h"

namespace parallel {

// The first 20 bytes of an item's key (missing bytes as 0) beside the item.
// No member initialisers: room for a million of them can be had without
// writing to it (std::make_unique_for_overwrite), so that room never filled
// costs no memory.
struct KeyHead {
  std::uint64_t high;
  std::uint64_t middle;
  std::uint32_t low;
  std::uint32_t item;
};

inline KeyHead HeadOfKey(std::string_view key, std::uint32_t item) {
  unsigned char bytes[20] = {};
  std::memcpy(bytes, key.data(), std::min(key.size(), sizeof bytes));
  const auto take = [&bytes](std::size_t from, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value << 8 | bytes[from + i];
    return value;
  };
  return KeyHead{take(0, 8), take(8, 8), static_cast<std::uint32_t>(take(16, 4)), item};
}

inline bool SameHead(const KeyHead& a, const KeyHead& b) {
  return a.high == b.high && a.middle == b.middle && a.low == b.low;
}

// Sorts `heads` by key, items of equal keys by number. `keyOf(item, key)`
// sets `key` to the item's whole key; it is called from several threads at
// once. Returns, per place of the sorted heads, 1 where the key equals the
// one of the place before.
template <typename KeyOf>
std::vector<std::uint8_t> SortByKeyHeads(std::span<KeyHead> heads, const KeyOf& keyOf) {
  ParallelSort(heads, [](const KeyHead& a, const KeyHead& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.middle != b.middle) return a.middle < b.middle;
    if (a.low != b.low) return a.low < b.low;
    return a.item < b.item;
  });
  std::vector<std::uint8_t> sameAsBefore(heads.size(), 0);
  // Cut where a run of tied heads ends, so that each run is settled by one
  // thread.
  const std::size_t chunks = ChunkCount(heads.size());
  std::vector<std::size_t> bounds(chunks + 1, heads.size());
  bounds[0] = 0;
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
    std::size_t at = std::max(bounds[chunk - 1], heads.size() * chunk / chunks);
    while (at > 0 && at < heads.size() && SameHead(heads[at - 1], heads[at])) ++at;
    bounds[chunk] = at;
  }
  RunInChunks(chunks, chunks, [&](std::size_t chunk, std::size_t, std::size_t) {
    std::vector<std::pair<std::string, std::uint32_t>> run;
    std::string key;
    std::size_t first = bounds[chunk];
    while (first < bounds[chunk + 1]) {
      background::GiveWay();
      std::size_t last = first + 1;
      while (last < bounds[chunk + 1] && SameHead(heads[first], heads[last])) ++last;
      if (last - first > 1) {
        run.clear();
        for (std::size_t i = first; i < last; ++i) {
          keyOf(heads[i].item, key);
          run.emplace_back(key, heads[i].item);
        }
        std::sort(run.begin(), run.end());
        for (std::size_t i = first; i < last; ++i) {
          heads[i].item = run[i - first].second;
          sameAsBefore[i] = i > first && run[i - first].first == run[i - first - 1].first;
        }
      }
      first = last;
    }
  });
  return sameAsBefore;
}

// The numbers 0 .. count - 1 ordered by key, equal keys by number; `keyOf`
// as above.
template <typename KeyOf>
std::vector<std::uint32_t> OrderByKey(std::size_t count, const KeyOf& keyOf) {
  const background::SortingRoom room(count, count * (sizeof(KeyHead) + 1));
  std::vector<KeyHead> heads(count);
  RunInChunks(count, ChunkCount(count), [&](std::size_t, std::size_t first, std::size_t last) {
    std::string key;
    for (std::size_t i = first; i < last; ++i) {
      background::GiveWay();
      keyOf(static_cast<std::uint32_t>(i), key);
      heads[i] = HeadOfKey(key, static_cast<std::uint32_t>(i));
    }
  });
  SortByKeyHeads(heads, keyOf);
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = heads[i].item;
  return order;
}

}  // namespace parallel
