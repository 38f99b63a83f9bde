// Value numbers gathered from several sorted lists (the words that begin
// alike, the numbers of a range), each once and in ascending order: by a
// sort when they are few, else by marking them among all the column's
// values, which a word held by a tenth of a million names needs.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace store {

// The numbers marked in `marks`, 64 a word, appended to `numbers` in
// ascending order.
inline void AppendMarked(const std::vector<std::uint64_t>& marks,
                         std::vector<std::uint32_t>& numbers) {
  for (std::size_t at = 0; at < marks.size(); ++at) {
    for (std::uint64_t word = marks[at]; word != 0; word &= word - 1) {
      numbers.push_back(static_cast<std::uint32_t>(at * 64 + std::countr_zero(word)));
    }
  }
}

inline std::vector<std::uint32_t> AscendingValues(std::span<const std::uint32_t> found,
                                                  std::size_t valueCount) {
  // A sort takes about 20 ns a value found, the marks about 1 ns a value
  // of the column, read 64 at a time.
  constexpr std::size_t kSortedShare = 256;
  if (found.size() * kSortedShare < valueCount) {
    std::vector<std::uint32_t> values(found.begin(), found.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
  }
  std::vector<std::uint64_t> holds((valueCount + 63) / 64, 0);
  for (const std::uint32_t value : found) holds[value / 64] |= std::uint64_t{1} << (value % 64);
  std::size_t count = 0;
  for (const std::uint64_t word : holds) count += static_cast<std::size_t>(std::popcount(word));
  std::vector<std::uint32_t> values;
  values.reserve(count);
  AppendMarked(holds, values);
  return values;
}

}  // namespace store
