#include "store/folded_column_keys.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

#include "background/give_way.h"
#include "parallel/parallel_work.h"
#include "store/ascending_values.h"
#include "store/folded_column.h"
#include "store/number_key_order.h"
#include "text/telephone_number.h"
#include "text/text_comparison.h"

namespace store {
std::string FoldedColumnKeys::RegionOfNumbers(const FoldedColumn& column) {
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

namespace {

// Bytes as unsigned, as std::string_view compares them.
bool ByteLess(char a, char b) {
  return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
}

// -1, 0 or 1 as the first `piece.size()` bytes of `key` (read backwards
// when asked) order before, alike or after `piece`.
int CompareStart(std::string_view key, std::string_view piece, bool backwards) {
  if (!backwards) {
    const int order = key.substr(0, piece.size()).compare(piece);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  const std::size_t n = std::min(key.size(), piece.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char k = key[key.size() - 1 - i];
    if (k != piece[i]) return ByteLess(k, piece[i]) ? -1 : 1;
  }
  return key.size() < piece.size() ? -1 : 0;
}

}  // namespace

FoldedColumnKeys::FoldedColumnKeys(const FoldedColumn& column, text::SpellingFold kind) {
  if (kind == text::SpellingFold::Words) {
    // A column of a hundred organisations keeps its words' values, not the
    // million rows that hold them.
    constexpr std::size_t kMostRowsPerValue = 2;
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

// Each piece of the values reads its keys once, into a block of its own;
// the blocks are then laid end to end, each let go of once copied: the
// whole block is room never written until then, which costs no memory, so
// the keys are never held twice. (Reading each number twice, once for its
// key's length, took as long again.)
void FoldedColumnKeys::MakeNumberKeys(const FoldedColumn& column) {
  constexpr std::size_t kRoomPerKey = 20;
  const std::size_t count = column.ValueCount();
  const std::size_t chunks = parallel::ChunkCount(count);
  starts_.assign(count + 1, 0);
  std::vector<std::string> blocks(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    text::NumberKeys numbers(region_);
    // Room for the longest keys ("<+" and fifteen digits, or a few more):
    // what the keys do not take is never written, and costs nothing, while
    // growing the block would copy it.
    blocks[chunk].reserve((last - first) * kRoomPerKey);
    for (std::size_t value = first; value < last; ++value) {
      background::GiveWay();
      const std::string key = numbers.Key(column.ValueText(value));
      blocks[chunk] += key;
      starts_[value + 1] = static_cast<std::uint32_t>(key.size());
    }
  });
  std::uint64_t total = 0;
  for (std::size_t value = 1; value <= count; ++value) {
    total += starts_[value];
    if (total >= std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("a column's numbers take more room than a lookup can index");
    }
    starts_[value] = static_cast<std::uint32_t>(total);
  }
  keys_ = std::string();
  keys_.reserve(total);
  for (std::string& block : blocks) {
    keys_ += block;
    std::string().swap(block);  // (assigning an empty string would keep its room)
  }
}

std::string_view FoldedColumnKeys::Key(std::uint32_t value) const {
  return std::string_view(keys_).substr(starts_[value], starts_[value + 1] - starts_[value]);
}

void FoldedColumnKeys::SortNumbers() {
  const auto keyOf = [this](std::uint32_t value) { return Key(value); };
  const auto count = static_cast<std::uint32_t>(starts_.size() - 1);
  byText_ = ValuesByNumberKey(count, keyOf, false);
  byTail_ = ValuesByNumberKey(count, keyOf, true);
}

std::pair<std::size_t, std::size_t> FoldedColumnKeys::Range(const std::vector<std::uint32_t>& order,
                                                            std::string_view piece,
                                                            bool backwards) const {
  const auto first = std::partition_point(order.begin(), order.end(), [&](std::uint32_t value) {
    return CompareStart(Key(value), piece, backwards) < 0;
  });
  const auto last = std::partition_point(first, order.end(), [&](std::uint32_t value) {
    return CompareStart(Key(value), piece, backwards) == 0;
  });
  return {static_cast<std::size_t>(first - order.begin()),
          static_cast<std::size_t>(last - order.begin())};
}

// A piece that does not begin a number key is a number's tail.
std::span<const std::uint32_t> FoldedColumnKeys::NumbersHolding(std::string_view piece) const {
  if (piece.empty()) return {};
  const bool tail = piece.front() != '<';
  const std::vector<std::uint32_t>& order = tail ? byTail_ : byText_;
  const std::string backwards(piece.rbegin(), piece.rend());
  const auto [first, last] = Range(order, tail ? std::string_view(backwards) : piece, tail);
  return std::span<const std::uint32_t>(order).subspan(first, last - first);
}

std::vector<std::uint32_t> FoldedColumnKeys::Holding(const FoldedColumn& column,
                                                     std::string_view piece) const {
  if (!numbers_) return words_.Holding(column, piece);
  return AscendingValues(NumbersHolding(piece), column.ValueCount());
}

namespace {

// Whether `key` holds `piece` as NumbersHolding finds it: begins with it,
// or, for a number's tail, ends with it.
bool KeyHolds(std::string_view key, std::string_view piece) {
  if (piece.front() == '<') return key.starts_with(piece);
  return !key.empty() && key.ends_with(piece);
}

}  // namespace

std::vector<std::uint32_t> FoldedColumnKeys::ScanHolding(std::string_view piece) const {
  if (piece.empty()) return {};
  const std::size_t count = starts_.size() - 1;
  const std::size_t chunks = parallel::ChunkCount(count, 32768);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    for (std::size_t value = first; value < last; ++value) {
      const auto number = static_cast<std::uint32_t>(value);
      if (KeyHolds(Key(number), piece)) slices[chunk].push_back(number);
    }
  });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  return values;
}

std::optional<std::uint32_t> FoldedColumnKeys::ScanFirstHolding(std::string_view piece) const {
  if (piece.empty()) return std::nullopt;
  const std::size_t count = starts_.size() - 1;
  const std::size_t chunks = parallel::ChunkCount(count, 32768);
  // Each piece stops at its first, or once an earlier piece has found one.
  std::atomic<std::size_t> earliest{count};
  parallel::RunInChunks(count, chunks, [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t value = first; value < last && value < earliest.load(); ++value) {
      if (!KeyHolds(Key(static_cast<std::uint32_t>(value)), piece)) continue;
      std::size_t known = earliest.load();
      while (value < known && !earliest.compare_exchange_weak(known, value)) {
      }
      return;
    }
  });
  if (earliest.load() == count) return std::nullopt;
  return static_cast<std::uint32_t>(earliest.load());
}

std::optional<std::uint32_t> FoldedColumnKeys::FirstHolding(const FoldedColumn& column,
                                                            std::string_view piece) const {
  if (!numbers_) {
    const std::vector<std::uint32_t> values = words_.Holding(column, piece);
    if (values.empty()) return std::nullopt;
    return values.front();
  }
  const std::span<const std::uint32_t> values = NumbersHolding(piece);
  if (values.empty()) return std::nullopt;
  return *std::min_element(values.begin(), values.end());
}

}  // namespace store
