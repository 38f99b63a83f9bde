#include "store/folded_column_keys.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "parallel/parallel_work.h"
#include "store/folded_column.h"
#include "text/telephone_number.h"
#include "text/text_comparison.h"

namespace store {
namespace {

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
  // Each chunk makes its values' keys apart; they are then joined in order.
  const std::size_t chunks = parallel::ChunkCount(count);
  std::vector<std::string> pieces(chunks);
  std::vector<std::vector<std::uint32_t>> lengths(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    text::NumberKeys numbers(region_);
    const auto keyOf = [&](std::size_t value) {
      const std::string_view text = column.ValueText(value);
      // A words key ends in a line break, which no typed words key holds:
      // the words of one value never run on into the next one's.
      return kind == text::SpellingFold::Number ? numbers.Key(text) : text::WordsKey(text) + '\n';
    };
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
  // Joined as they are let go of: the first piece grows into the block.
  keys_ = std::move(pieces[0]);
  keys_.reserve(total);
  starts_.reserve(count + 1);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    if (chunk > 0) keys_ += pieces[chunk];
    pieces[chunk] = {};
    for (const std::uint32_t length : lengths[chunk]) starts_.push_back(starts_.back() + length);
  }
  end_ = kind == text::SpellingFold::Number ? '>' : '\n';
  SortPlaces();
}

std::uint32_t FoldedColumnKeys::ValueAt(std::uint32_t place) const {
  return place >> kWordBits;
}

// The word-th word's space of the value's key (a number key's "<" is its
// only place): a few bytes read where the value's key lies.
std::uint32_t FoldedColumnKeys::OffsetOf(std::uint32_t place) const {
  const std::uint32_t value = place >> kWordBits;
  std::uint32_t word = place & kWordMask;
  std::uint32_t offset = starts_[value];
  if (end_ == '>') return offset;
  while (true) {
    if (keys_[offset] == ' ' && word-- == 0) return offset;
    ++offset;
  }
}

std::string_view FoldedColumnKeys::TextFrom(std::uint32_t place) const {
  const std::string_view rest = std::string_view(keys_).substr(OffsetOf(place));
  return rest.substr(0, rest.find(end_) + 1);
}

std::string FoldedColumnKeys::BackwardsKey(std::uint32_t value) const {
  const std::string_view key =
      std::string_view(keys_).substr(starts_[value], starts_[value + 1] - starts_[value]);
  return {key.rbegin(), key.rend()};
}

// Sorted in place, four bytes a place: a million names hold some three
// million words, and their sort must not add to the memory start-up peaks at.
void FoldedColumnKeys::SortPlaces() {
  // A place is a value's number and which of its words begins there.
  if (starts_.size() - 1 > (std::uint32_t{1} << (32 - kWordBits))) {
    throw std::length_error("a column has more values than its words can be indexed for");
  }
  for (std::uint32_t value = 0; value + 1 < starts_.size(); ++value) {
    std::uint32_t word = 0;
    for (std::uint32_t i = starts_[value]; i < starts_[value + 1] && word <= kWordMask; ++i) {
      if (keys_[i] == (end_ == '>' ? '<' : ' ')) byText_.push_back(value << kWordBits | word++);
    }
  }
  byText_.shrink_to_fit();
  parallel::ParallelSort(byText_, [this](std::uint32_t a, std::uint32_t b) {
    const std::string_view textA = TextFrom(a);
    const std::string_view textB = TextFrom(b);
    return textA != textB ? textA < textB : a < b;
  });
  if (end_ != '>') return;
  for (std::uint32_t value = 0; value + 1 < starts_.size(); ++value) {
    if (starts_[value + 1] > starts_[value]) byTail_.push_back(value);
  }
  byTail_.shrink_to_fit();
  const auto keyOf = [this](std::uint32_t value) {
    return std::string_view(keys_).substr(starts_[value], starts_[value + 1] - starts_[value]);
  };
  parallel::ParallelSort(byTail_, [&keyOf](std::uint32_t a, std::uint32_t b) {
    const std::string_view keyA = keyOf(a);
    const std::string_view keyB = keyOf(b);
    const auto less = [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    };
    if (std::equal(keyA.rbegin(), keyA.rend(), keyB.rbegin(), keyB.rend())) return a < b;
    return std::lexicographical_compare(keyA.rbegin(), keyA.rend(), keyB.rbegin(), keyB.rend(),
                                        less);
  });
}

std::pair<std::size_t, std::size_t> FoldedColumnKeys::Range(const std::vector<std::uint32_t>& order,
                                                            std::string_view piece,
                                                            bool backwards) const {
  const auto text = [&](std::uint32_t item) -> std::string {
    if (backwards) return BackwardsKey(item).substr(0, piece.size());
    return std::string(TextFrom(item).substr(0, piece.size()));
  };
  const auto first = std::partition_point(order.begin(), order.end(),
                                          [&](std::uint32_t item) { return text(item) < piece; });
  const auto last = std::partition_point(first, order.end(),
                                         [&](std::uint32_t item) { return text(item) == piece; });
  return {static_cast<std::size_t>(first - order.begin()),
          static_cast<std::size_t>(last - order.begin())};
}

std::vector<std::uint32_t> FoldedColumnKeys::ValuesInRange(std::string_view piece) const {
  if (piece.empty()) return {};
  const bool tail = end_ == '>' && piece.front() != '<';
  std::vector<std::uint32_t> values;
  if (tail) {
    const std::string backwards(piece.rbegin(), piece.rend());
    const auto [first, last] = Range(byTail_, backwards, true);
    values.assign(byTail_.begin() + std::ptrdiff_t(first), byTail_.begin() + std::ptrdiff_t(last));
  } else {
    const auto [first, last] = Range(byText_, piece, false);
    values.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) values.push_back(ValueAt(byText_[i]));
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

std::vector<std::uint32_t> FoldedColumnKeys::ValuesHolding(std::string_view piece) const {
  return ValuesInRange(piece);
}

std::optional<std::uint32_t> FoldedColumnKeys::FirstValueHolding(std::string_view piece) const {
  const std::vector<std::uint32_t> values = ValuesInRange(piece);
  if (values.empty()) return std::nullopt;
  return values.front();
}

}  // namespace store
