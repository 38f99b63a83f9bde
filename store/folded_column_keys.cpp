#include "store/folded_column_keys.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "parallel/parallel_work.h"
#include "store/folded_column.h"
#include "store/text_search.h"
#include "text/telephone_number.h"
#include "text/text_comparison.h"

namespace store {
namespace {

// Below this many values a thread costs more than it saves.
constexpr std::size_t kValuesPerThread = std::size_t{64} * 1024;

std::string RegionOfNumbers(const FoldedColumn& column) {
  const std::size_t count = column.ValueCount();
  const std::size_t chunks = parallel::ChunkCount(count);
  std::vector<text::RegionTally> tallies(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    for (std::size_t value = first; value < last; ++value)
      tallies[chunk].Add(column.ValueText(value));
  });
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) tallies[0].Merge(tallies[chunk]);
  return tallies[0].MostCommonRegion(text::SystemRegion());
}

}  // namespace

FoldedColumnKeys::FoldedColumnKeys(const FoldedColumn& column, text::SpellingFold kind) {
  const std::size_t count = column.ValueCount();
  if (kind == text::SpellingFold::Number) region_ = RegionOfNumbers(column);
  const auto keyOf = [&](std::size_t value) {
    const std::string_view text = column.ValueText(value);
    // A words key ends in a line break, which no typed words key holds:
    // the words of one value never run on into the next one's.
    return kind == text::SpellingFold::Number ? text::NumberKey(text, region_)
                                              : text::WordsKey(text) + '\n';
  };
  // Each chunk makes its values' keys apart; they are then joined in order.
  const std::size_t chunks = parallel::ChunkCount(count);
  std::vector<std::string> pieces(chunks);
  std::vector<std::vector<std::uint32_t>> lengths(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    lengths[chunk].reserve(last - first);
    for (std::size_t value = first; value < last; ++value) {
      const std::string key = keyOf(value);
      pieces[chunk] += key;
      lengths[chunk].push_back(static_cast<std::uint32_t>(key.size()));
    }
  });
  std::size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  if (total >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a column's words take more room than a lookup can index");
  }
  keys_.reserve(total);
  starts_.reserve(count + 1);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    keys_ += pieces[chunk];
    pieces[chunk] = {};
    for (const std::uint32_t length : lengths[chunk]) starts_.push_back(starts_.back() + length);
  }
}

void FoldedColumnKeys::ValuesHoldingIn(std::string_view piece, std::size_t first, std::size_t last,
                                       std::vector<std::uint32_t>& values) const {
  const std::string_view all = std::string_view(keys_).substr(0, starts_[last]);
  std::size_t from = starts_[first];
  auto value = starts_.begin() + std::ptrdiff_t(first);
  while (true) {
    const std::size_t at = FindText(all, piece, from);
    if (at == std::string_view::npos) break;
    // The keys are made so that a piece never runs on from one into the next.
    value = std::upper_bound(value, starts_.begin() + std::ptrdiff_t(last) + 1,
                             static_cast<std::uint32_t>(at)) -
            1;
    values.push_back(static_cast<std::uint32_t>(value - starts_.begin()));
    from = *(value + 1);
  }
}

std::vector<std::uint32_t> FoldedColumnKeys::ValuesHolding(std::string_view piece) const {
  if (piece.empty()) return {};
  const std::size_t count = starts_.size() - 1;
  const std::size_t chunks = parallel::ChunkCount(count, kValuesPerThread);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    ValuesHoldingIn(piece, first, last, slices[chunk]);
  });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  return values;
}

}  // namespace store
