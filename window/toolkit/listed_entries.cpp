/*
 * Keeps sorted ids in one of two layouts, chosen once in the constructor: an id per entry, or an
 * id per run with the run's end in runEnds_. An empty runEnds_ marks the first, so EqualTo,
 * SameAsBefore and CountInto test it before reading ids_.
 */
#include "window/toolkit/listed_entries.h"

#include <algorithm>

namespace window::toolkit {

ListedEntries::ListedEntries(const std::vector<StringId>& order,
                             const std::vector<std::uint32_t>& counts) {
  std::size_t runs = 0;
  for (const StringId id : order) {
    size_ += counts[id];
    runs += counts[id] > 0 ? 1 : 0;
  }
  // Eight bytes a run against four an entry: runs of four entries or more
  // on average are the smaller.
  if (4 * runs > size_) {
    // Counts of 6 and 2 make 2 runs of 8 entries: 8 > 8 fails, so runs are kept, with ends 6 and
    // 8.
    ids_.reserve(size_);
    for (const StringId id : order) ids_.insert(ids_.end(), counts[id], id);
    return;
  }
  ids_.reserve(runs);
  runEnds_.reserve(runs);
  std::uint32_t end = 0;
  for (const StringId id : order) {
    if (counts[id] == 0) continue;
    end += counts[id];
    ids_.push_back(id);
    runEnds_.push_back(end);
  }
}

std::size_t ListedEntries::RunOf(std::size_t n) const {
  // The first end greater than n closes n's run: with ends 6 and 8, entry 5 is in run 0, entry 6
  // in run 1. Needs n < Count().
  return static_cast<std::size_t>(std::upper_bound(runEnds_.begin(), runEnds_.end(), n) -
                                  runEnds_.begin());
}

std::pair<std::size_t, std::size_t> ListedEntries::EqualTo(std::size_t n) const {
  if (runEnds_.empty()) {
    std::size_t first = n;
    std::size_t last = n + 1;
    while (first > 0 && ids_[first - 1] == ids_[n]) --first;
    while (last < size_ && ids_[last] == ids_[n]) ++last;
    return {first, last};
  }
  const std::size_t run = RunOf(n);
  return {run == 0 ? 0 : runEnds_[run - 1], runEnds_[run]};
}

bool ListedEntries::SameAsBefore(std::size_t n) const {
  if (runEnds_.empty()) return ids_[n] == ids_[n - 1];
  return RunOf(n) == RunOf(n - 1);
}

void ListedEntries::CountInto(std::vector<std::uint32_t>& counts) const {
  if (runEnds_.empty()) {
    for (const StringId id : ids_) ++counts[id];
    return;
  }
  std::uint32_t start = 0;
  for (std::size_t run = 0; run < ids_.size(); ++run) {
    counts[ids_[run]] += runEnds_[run] - start;
    start = runEnds_[run];
  }
}

}  // namespace window::toolkit
