#include "store/folded_column.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "store/case_fold.h"

namespace store {

FoldedColumn::FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex)
    : sorted_(withSortedIndex) {
  const std::size_t rows = table.rowCount();
  if (rows > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("the directory has more rows than a lookup can index");
  }
  starts_.reserve(rows + 1);
  isNull_.reserve(rows);
  starts_.push_back(0);
  std::size_t withValue = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::optional<std::string_view> cell = table.cell(row, column);
    isNull_.push_back(!cell.has_value());
    if (cell) {
      AppendFoldedUtf8(*cell, text_);
      ++withValue;
    }
    starts_.push_back(text_.size());
  }
  text_.shrink_to_fit();
  if (!sorted_) return;

  byText_.reserve(withValue);
  for (std::size_t row = 0; row < rows; ++row) {
    if (!isNull_[row]) byText_.push_back(static_cast<std::uint32_t>(row));
  }
  // Ties keep row order, so the rows of one value come out in the file's order.
  std::sort(byText_.begin(), byText_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const int order = Text(a).compare(Text(b));
    return order < 0 || (order == 0 && a < b);
  });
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

std::size_t FoldedColumn::MemoryBytes() const {
  return text_.capacity() + starts_.capacity() * sizeof(std::uint64_t) + isNull_.capacity() / 8 +
         byText_.capacity() * sizeof(std::uint32_t);
}

}  // namespace store
