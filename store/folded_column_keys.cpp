/*
 * Builds and queries the search keys of a folded column, which are of one of two kinds for the
 * object's whole use. Names and organisations get a word index, while numbers first get a region
 * tallied from the values and then one packed key per value, made in parallel chunks. The lookups
 * pass the question to whichever index was built and answer nothing for the other kind.
 */
#include "store/folded_column_keys.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "background/give_way.h"
#include "parallel/parallel_work.h"
#include "store/folded_column.h"
#include "text/telephone_number.h"
#include "text/text_comparison.h"

namespace store {
std::string FoldedColumnKeys::RegionOfNumbers(const FoldedColumn& column) {
  const std::size_t count = column.ValueCount();
  const std::size_t chunks = parallel::ChunkCount(count);
  std::vector<text::RegionTally> tallies(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    // Distinct values are tallied, not rows: a number shared by 500 rows counts once.
    for (std::size_t value = first; value < last; ++value)
      tallies[chunk].Add(column.ValueText(value));
  });
  // Slot 0 is read even for a column without values, so ChunkCount must give at least 1 for a
  // count of 0.
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) tallies[0].Merge(tallies[chunk]);
  return tallies[0].MostCommonRegion(text::SystemRegion());
}

FoldedColumnKeys::FoldedColumnKeys(const FoldedColumn& column, text::SpellingFold kind) {
  if (kind == text::SpellingFold::Words) {
    // A column of a hundred organisations keeps its words' values, not the
    // million rows that hold them.
    constexpr std::size_t kMostRowsPerValue = 2;
    // 1,500 rows of 1,000 values are kept by row (1,500 <= 2,000); 1,000,000 rows of 100 values by
    // value (1,000,000 > 200).
    const bool byRow = column.RowCount() <= kMostRowsPerValue * column.ValueCount();
    words_ = ColumnWords(column, byRow ? WordsOf::Rows : WordsOf::Values);
    return;
  }
  *this = FoldedColumnKeys(column, RegionOfNumbers(column));
}

FoldedColumnKeys::FoldedColumnKeys(const FoldedColumn& column, std::string region)
    : numbers_(true), region_(std::move(region)) {
  MakeNumberKeys(column);
}

// Each piece of the values packs its own values' keys; the few too long
// for a word are gathered piece by piece, in order.
void FoldedColumnKeys::MakeNumberKeys(const FoldedColumn& column) {
  const std::size_t count = column.ValueCount();
  // Value numbers are cast to 32 bits below and would wrap past this limit.
  if (count >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a column has more numbers than a lookup can index");
  }
  const std::size_t chunks = parallel::ChunkCount(count);
  numberKeys_ = PackedNumberKeys(count);
  std::vector<std::vector<PackedNumberKeys::LongKey>> longKeys(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    text::NumberKeys numbers(region_);
    for (std::size_t value = first; value < last; ++value) {
      background::GiveWay();
      std::string key = numbers.Key(column.ValueText(value));
      const std::uint64_t packed = PackedNumberKeys::Pack(key);
      // Threads share this without a lock because each value belongs to one chunk; a long key
      // leaves kLong here as its marker.
      numberKeys_.Set(value, packed);
      if (packed == PackedNumberKeys::kLong) {
        longKeys[chunk].emplace_back(static_cast<std::uint32_t>(value), std::move(key));
      }
    }
  });
  std::vector<PackedNumberKeys::LongKey> allLong;
  for (auto& piece : longKeys) std::move(piece.begin(), piece.end(), std::back_inserter(allLong));
  numberKeys_.Finish(std::move(allLong));
}

std::vector<std::uint32_t> FoldedColumnKeys::Holding(const FoldedColumn& column,
                                                     std::string_view piece) const {
  if (numbers_) return {};
  return words_.Holding(column, piece);
}

PackedNumberKeys::Matches FoldedColumnKeys::FindNumber(
    const text::TypedNumberPieces& pieces) const {
  if (!numbers_) return {};
  return numberKeys_.Find(pieces);
}

}  // namespace store
