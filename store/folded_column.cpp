#include "store/folded_column.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

#include "background/thread_priority.h"
#include "parallel/parallel_work.h"
#include "text/case_fold.h"
#include "text/sort_heads.h"

namespace store {

// The rows of a column gathered by equal text: an organisation shared by
// ten thousand people is then sorted once, not ten thousand times.
struct EqualTextGroups {
  std::vector<std::uint32_t> groupOfRow;  // kNoGroup for NULL
  std::vector<std::uint32_t> firstRow;    // of each group
  std::vector<std::uint32_t> rowCount;    // of each group
};

namespace {
EqualTextGroups GroupEqualTexts(const FoldedColumn& column);
}  // namespace

FoldedColumn::FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex,
                           std::optional<text::SpellingFold> spelling)
    : sorted_(withSortedIndex), spelling_(withSortedIndex ? spelling : std::nullopt) {
  const std::size_t rows = table.RowCount();
  if (rows > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("the directory has more rows than a lookup can index");
  }
  // Folding keeps nearly every text at its length: reserving the original
  // size spares the copies of a growing string.
  std::size_t originalBytes = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    if (const auto cell = table.Cell(row, column)) originalBytes += cell->size();
  }
  text_.reserve(originalBytes);
  starts_.reserve(rows + 1);
  isNull_.reserve(rows);
  starts_.push_back(0);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::optional<std::string_view> cell = table.Cell(row, column);
    isNull_.push_back(!cell.has_value());
    if (cell) text::AppendFoldedUtf8(*cell, text_);
    if (text_.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("a column of the directory holds more text than a lookup can index");
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
  if (!sorted_) return;
  const auto groups = std::make_shared<const EqualTextGroups>(GroupEqualTexts(*this));
  // Side by side: each writes an order of its own and reads the rest.
  if (spelling_) StartSortingRowsBySpelling(groups);
  SortRowsByText(*groups);
}

void FoldedColumn::StartSortingRowsBySpelling(std::shared_ptr<const EqualTextGroups> all) {
  // The groups and the sort's working memory go as soon as it is done: the
  // task itself is kept as long as the column is. (No malloc_trim here: it
  // holds the heap's locks while it walks the heap, and every other thread,
  // the window's too, would wait for it.)
  auto sort = [this, all]() mutable {
    background::RunBelowTheWindow();
    SortRowsBySpelling(*all);
    all.reset();
  };
  try {
    spellingSorted_ = std::async(std::launch::async, std::move(sort)).share();
  } catch (const std::system_error&) {
    SortRowsBySpelling(*all);  // no thread to be had: sort now
  }
}

void FoldedColumn::FinishSortingRowsBySpelling() const {
  if (spellingSorted_.valid()) spellingSorted_.get();  // a failure to sort is thrown here
}

namespace {

constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();

}  // namespace

namespace {

using EqualTexts = EqualTextGroups;

EqualTexts GroupEqualTexts(const FoldedColumn& column) {
  EqualTexts groups;
  groups.groupOfRow.assign(column.RowCount(), kNoGroup);
  // Open addressing, at most two thirds full; a slot holds a group number + 1.
  const std::size_t capacity = std::bit_ceil(column.RowCount() + column.RowCount() / 2 + 2);
  std::vector<std::uint32_t> buckets(capacity, 0);
  const std::hash<std::string_view> hash;
  for (std::size_t row = 0; row < column.RowCount(); ++row) {
    if (column.IsNull(row)) continue;
    const std::string_view text = column.Text(row);
    std::size_t slot = hash(text) & (capacity - 1);
    while (buckets[slot] != 0 && column.Text(groups.firstRow[buckets[slot] - 1]) != text) {
      slot = (slot + 1) & (capacity - 1);
    }
    if (buckets[slot] == 0) {
      groups.firstRow.push_back(static_cast<std::uint32_t>(row));
      groups.rowCount.push_back(0);
      buckets[slot] = static_cast<std::uint32_t>(groups.firstRow.size());
    }
    const std::uint32_t group = buckets[slot] - 1;
    groups.groupOfRow[row] = group;
    ++groups.rowCount[group];
  }
  return groups;
}

// Bytes every text begins with order nothing (mobile numbers all start
// "+966 5"): the sort keys start after them.
std::size_t CommonPrefixLength(const FoldedColumn& column, const EqualTextGroups& groups) {
  if (groups.firstRow.empty()) return 0;
  std::string_view common = column.Text(groups.firstRow.front());
  for (const std::uint32_t row : groups.firstRow) {
    const std::string_view text = column.Text(row);
    const auto mismatch = std::mismatch(common.begin(), common.end(), text.begin(), text.end());
    common = common.substr(0, static_cast<std::size_t>(mismatch.first - common.begin()));
  }
  return common.size();
}

// The groups in the order of their text. Most comparisons are settled by
// eight bytes held next to the group as one number; the texts themselves,
// scattered in memory, are read only to settle ties.
std::vector<std::uint32_t> GroupsByText(const FoldedColumn& column, const EqualTextGroups& groups) {
  const std::size_t skip = CommonPrefixLength(column, groups);
  struct Entry {
    std::uint64_t key;
    const char* text;
    std::uint32_t size;
    std::uint32_t group;
  };
  std::vector<Entry> entries;
  entries.reserve(groups.firstRow.size());
  for (std::uint32_t group = 0; group < groups.firstRow.size(); ++group) {
    const std::string_view text = column.Text(groups.firstRow[group]);
    entries.push_back(
        {text::HeadAfter(text, skip), text.data(), static_cast<std::uint32_t>(text.size()), group});
  }
  // Equal keys: the texts agree up to skip + 8 bytes (or one ends early with
  // what the key pads as zero bytes); the rest, then the length, decide.
  const std::size_t keyed = skip + 8;
  parallel::ParallelSort(entries, [keyed](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.size <= keyed || b.size <= keyed) return a.size < b.size;
    return std::string_view(a.text + keyed, a.size - keyed) <
           std::string_view(b.text + keyed, b.size - keyed);
  });
  std::vector<std::uint32_t> order;
  order.reserve(entries.size());
  for (const Entry& entry : entries) order.push_back(entry.group);
  return order;
}

}  // namespace

void FoldedColumn::SortRowsByText(const EqualTextGroups& groups) {
  // Each group's place in byText_, in text order; its rows then go in in
  // row order, so the rows of one value come out in the file's order.
  std::vector<std::uint32_t> next(groups.firstRow.size());
  std::uint32_t place = 0;
  for (const std::uint32_t group : GroupsByText(*this, groups)) {
    next[group] = place;
    place += groups.rowCount[group];
  }
  byText_.resize(place);
  for (std::size_t row = 0; row < RowCount(); ++row) {
    const std::uint32_t group = groups.groupOfRow[row];
    if (group != kNoGroup) byText_[next[group]++] = static_cast<std::uint32_t>(row);
  }
}

std::string FoldedColumn::SpelledText(std::uint32_t row) const {
  return text::SpellingFoldedUtf8(Text(row), *spelling_);
}

namespace {

constexpr std::uint32_t kNoRun = std::numeric_limits<std::uint32_t>::max();

// The groups that have a spelled text (the others have kNoRun), ordered by
// it; per group the number of its run of equal spelled texts, in that
// order: groups that spell alike share one place.
std::vector<std::uint32_t> SpellingRuns(const std::vector<std::string>& spelled,
                                        std::vector<std::uint32_t> groups) {
  std::size_t skip = groups.empty() ? 0 : spelled[groups.front()].size();
  for (const std::uint32_t group : groups) {
    const std::string& text = spelled[group];
    const std::string& first = spelled[groups.front()];
    skip = std::min(skip, static_cast<std::size_t>(
                              std::mismatch(first.begin(), first.begin() + std::ptrdiff_t(skip),
                                            text.begin(), text.end())
                                  .first -
                              first.begin()));
  }
  struct Entry {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t group;
  };
  std::vector<Entry> entries;
  entries.reserve(groups.size());
  for (const std::uint32_t group : groups) {
    entries.push_back(
        {text::HeadAfter(spelled[group], skip), text::HeadAfter(spelled[group], skip + 8), group});
  }
  groups = {};
  parallel::ParallelSort(entries, [&spelled](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    return spelled[a.group] < spelled[b.group];
  });
  std::vector<std::uint32_t> run(spelled.size(), kNoRun);
  std::uint32_t current = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && spelled[entries[i].group] != spelled[entries[i - 1].group]) ++current;
    run[entries[i].group] = current;
  }
  return run;
}

}  // namespace

// Only values that spell otherwise than they read need a place here: a value
// whose spelled text is its own folded text is found by that text in
// byText_. Most Latin text, and much Arabic, is such a value.
void FoldedColumn::SortRowsBySpelling(const EqualTextGroups& groups) {
  // Spelling a million values is most of the index's time: on all cores.
  const std::size_t count = groups.firstRow.size();
  std::vector<std::string> spelled(count);
  std::vector<std::uint8_t> differs(count, 0);
  parallel::RunInChunks(count, parallel::ChunkCount(count),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          for (std::size_t group = first; group < last; ++group) {
                            std::string text = SpelledText(groups.firstRow[group]);
                            if (text == Text(groups.firstRow[group])) continue;
                            spelled[group] = std::move(text);
                            differs[group] = 1;
                          }
                        });
  std::vector<std::uint32_t> differing;
  for (std::uint32_t group = 0; group < count; ++group) {
    if (differs[group]) differing.push_back(group);
  }
  differs = {};
  const std::vector<std::uint32_t> run = SpellingRuns(spelled, std::move(differing));
  spelled = {};
  std::vector<std::uint32_t> next;
  for (std::size_t group = 0; group < run.size(); ++group) {
    if (run[group] == kNoRun) continue;
    if (run[group] >= next.size()) next.resize(run[group] + 1, 0);
    next[run[group]] += groups.rowCount[group];
  }
  std::uint32_t place = 0;
  for (std::uint32_t& start : next) place += std::exchange(start, place);
  bySpelling_.resize(place);
  for (std::size_t row = 0; row < RowCount(); ++row) {
    const std::uint32_t group = groups.groupOfRow[row];
    if (group != kNoGroup && run[group] != kNoRun) {
      bySpelling_[next[run[group]]++] = static_cast<std::uint32_t>(row);
    }
  }
}

std::vector<std::uint32_t> FoldedColumn::RowsSpelledAs(std::string_view spelled) const {
  if (!spelling_) return {};
  FinishSortingRowsBySpelling();
  const auto first =
      std::partition_point(bySpelling_.begin(), bySpelling_.end(),
                           [&](std::uint32_t row) { return SpelledText(row) < spelled; });
  const auto last = std::partition_point(
      first, bySpelling_.end(), [&](std::uint32_t row) { return SpelledText(row) == spelled; });
  const std::span<const std::uint32_t> sameAsRead = RowsEqualTo(spelled);
  std::vector<std::uint32_t> rows;
  rows.reserve(static_cast<std::size_t>(last - first) + sameAsRead.size());
  std::merge(first, last, sameAsRead.begin(), sameAsRead.end(), std::back_inserter(rows));
  return rows;
}

std::span<const std::uint32_t> FoldedColumn::RowsEqualTo(std::string_view folded) const {
  const auto [first, last] = std::equal_range(
      byText_.begin(), byText_.end(), folded, [this](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>) {
          return Text(a) < b;
        } else {
          return a < Text(b);
        }
      });
  return {first, last};
}

std::span<const std::uint32_t> FoldedColumn::RowsStartingWith(std::string_view prefix) const {
  const auto first = std::lower_bound(
      byText_.begin(), byText_.end(), prefix,
      [this](std::uint32_t row, std::string_view text) { return Text(row) < text; });
  const auto last = std::partition_point(first, byText_.end(), [this, prefix](std::uint32_t row) {
    return Text(row).starts_with(prefix);
  });
  return {first, last};
}

std::size_t FoldedColumn::RowHolding(std::size_t offset, std::size_t fromRow) const {
  // Mostly the next few rows: gallop, then halve.
  std::size_t step = 1;
  std::size_t low = fromRow;
  std::size_t high = fromRow + 1;
  while (high < RowCount() && starts_[high] <= offset) {
    low = high;
    high = std::min(RowCount(), high + step);
    step *= 2;
  }
  const auto last =
      std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(low),
                       starts_.begin() + static_cast<std::ptrdiff_t>(high) + 1, offset);
  return static_cast<std::size_t>(last - starts_.begin()) - 1;
}

}  // namespace store
