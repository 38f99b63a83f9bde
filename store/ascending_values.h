// Value numbers gathered from several sorted lists (the words that begin
// alike, the numbers of a range), each once and in ascending order: by a
// sort when they are few, else by marking them among all the column's
// values, which a word held by a tenth of a million names needs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace store {

inline std::vector<std::uint32_t> AscendingValues(std::span<const std::uint32_t> found,
                                                  std::size_t valueCount) {
  constexpr std::size_t kSortedShare = 32;
  if (found.size() * kSortedShare < valueCount) {
    std::vector<std::uint32_t> values(found.begin(), found.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
  }
  std::vector<bool> holds(valueCount, false);
  std::size_t count = 0;
  for (const std::uint32_t value : found) {
    if (!holds[value]) ++count;
    holds[value] = true;
  }
  std::vector<std::uint32_t> values;
  values.reserve(count);
  for (std::size_t value = 0; value < holds.size(); ++value) {
    if (holds[value]) values.push_back(static_cast<std::uint32_t>(value));
  }
  return values;
}

}  // namespace store
