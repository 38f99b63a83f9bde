// One column of a table in the form lookups search it: every cell folded to
// one letter case and laid out in row order in one block of text (a scan
// reads memory in order), plus, when asked for, the rows that hold a value
// sorted by that folded text (an exact or a prefix lookup is then a binary
// search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"

namespace store {

class FoldedColumn {
 public:
  FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex);

  std::size_t RowCount() const { return isNull_.size(); }
  bool IsNull(std::size_t row) const { return isNull_[row]; }
  std::string_view Text(std::size_t row) const {
    return std::string_view(text_).substr(starts_[row], starts_[row + 1] - starts_[row]);
  }

  bool HasSortedIndex() const { return sorted_; }
  // Needs the sorted index. Rows whose folded text is `folded`, in row order.
  std::span<const std::uint32_t> RowsEqualTo(std::string_view folded) const;
  // Needs the sorted index. Rows whose folded text begins with `prefix`,
  // in the order of their text.
  std::span<const std::uint32_t> RowsStartingWith(std::string_view prefix) const;

  std::size_t MemoryBytes() const;

 private:
  std::string text_;
  std::vector<std::uint64_t> starts_;  // one more than there are rows
  std::vector<bool> isNull_;
  bool sorted_ = false;
  std::vector<std::uint32_t> byText_;  // rows with a value, by (text, row)
};

}  // namespace store
