#include "store/find_matches.h"

#include <algorithm>

#include "parallel/parallel_work.h"
#include "store/text_search.h"

namespace store {
namespace {

// Below this many values a thread costs more than it saves.
constexpr std::size_t kRowsPerThread = std::size_t{128} * 1024;
// A prefix range larger than this share of the rows is scanned in full
// instead: the range's rows lie scattered and must be sorted back.
constexpr std::size_t kPrefixRangeShare = 8;

// Tests each value of [first, last) in turn.
std::vector<std::uint32_t> TestEachValue(const FoldedColumn& column, const LikePattern& pattern,
                                         std::size_t first, std::size_t last) {
  std::vector<std::uint32_t> values;
  for (std::size_t value = first; value < last; ++value) {
    if (pattern.MatchesFolded(column.ValueText(value))) {
      values.push_back(static_cast<std::uint32_t>(value));
    }
  }
  return values;
}

// Searches the values' text, all in one piece, for the text every match
// must contain, and tests only the values where it occurs: a pattern that
// matches little costs one fast pass over the column.
std::vector<std::uint32_t> TestValuesHolding(const FoldedColumn& column, const LikePattern& pattern,
                                             std::size_t first, std::size_t last) {
  const std::string& needle = pattern.FoldedRequiredText();
  const std::string_view all = column.AllText();
  const std::size_t end = column.StartOf(last);
  std::vector<std::uint32_t> values;
  std::size_t value = first;
  std::size_t from = column.StartOf(first);
  while (from + needle.size() <= end) {
    const std::size_t at = FindText(all.substr(0, end), needle, from);
    if (at == std::string_view::npos) break;
    value = column.ValueHolding(at, value);
    const std::size_t valueEnd = column.StartOf(value + 1);
    if (at + needle.size() > valueEnd) {
      from = at + 1;  // runs on into the next value: not an occurrence
      continue;
    }
    if (pattern.MatchesFolded(column.ValueText(value))) {
      values.push_back(static_cast<std::uint32_t>(value));
    }
    from = valueEnd;
  }
  return values;
}

std::vector<std::uint32_t> ScanValues(const FoldedColumn& column, const LikePattern& pattern,
                                      std::size_t first, std::size_t last) {
  // A pattern that begins with plain text is settled by each value's first
  // bytes, mostly the very first; searching for its text would gain nothing.
  if (pattern.FoldedRequiredText().empty() || !pattern.FoldedPrefix().empty()) {
    return TestEachValue(column, pattern, first, last);
  }
  return TestValuesHolding(column, pattern, first, last);
}

// The values that match, in value order.
std::vector<std::uint32_t> ScanAllValues(const FoldedColumn& column, const LikePattern& pattern) {
  const std::size_t values = column.ValueCount();
  const std::size_t chunks = parallel::ChunkCount(values, kRowsPerThread);
  if (chunks == 1) return ScanValues(column, pattern, 0, values);

  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(values, chunks,
                        [&](std::size_t chunk, std::size_t first, std::size_t last) {
                          slices[chunk] = ScanValues(column, pattern, first, last);
                        });

  std::size_t total = 0;
  for (const auto& slice : slices) total += slice.size();
  std::vector<std::uint32_t> matches;
  matches.reserve(total);
  for (const auto& slice : slices) matches.insert(matches.end(), slice.begin(), slice.end());
  return matches;
}

}  // namespace

std::vector<std::uint32_t> FindMatches(const FoldedColumn& column, const LikePattern& pattern) {
  if (column.HasSortedIndex() && !pattern.FoldedPrefix().empty()) {
    const auto candidates = column.RowsStartingWith(pattern.FoldedPrefix());
    if (candidates.size() <= column.RowCount() / kPrefixRangeShare) {
      std::vector<std::uint32_t> matches;
      for (const std::uint32_t row : candidates) {
        if (pattern.MatchesFolded(column.Text(row))) matches.push_back(row);
      }
      std::sort(matches.begin(), matches.end());
      return matches;
    }
  }
  return column.RowsOfValues(ScanAllValues(column, pattern));
}

}  // namespace store
