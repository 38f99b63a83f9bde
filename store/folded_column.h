// One column of a table in the form lookups search it: every cell folded to
// one letter case and laid out in row order in one block of text (a scan
// reads memory in order), plus, when asked for, the rows that hold a value
// sorted by that folded text (an exact or a prefix lookup is then a binary
// search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "text/spelling_fold.h"

namespace store {

struct EqualTextGroups;  // the rows of a column by equal folded text (folded_column.cpp)

class FoldedColumn {
 public:
  // With `spelling`, also the rows ordered by their spelling-folded text
  // (text/spelling_fold.h); needs the sorted index.
  FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex,
               std::optional<text::SpellingFold> spelling = std::nullopt);

  std::size_t RowCount() const { return isNull_.size(); }
  bool IsNull(std::size_t row) const { return isNull_[row]; }
  std::string_view Text(std::size_t row) const {
    return std::string_view(text_).substr(starts_[row], starts_[row + 1] - starts_[row]);
  }

  // All the folded text, row after row, and where each row's text starts in
  // it: a search for a piece of text can run over the whole column at once.
  std::string_view AllText() const { return text_; }
  std::size_t StartOf(std::size_t row) const { return starts_[row]; }
  // The row whose text holds the byte at `offset`, searching from `fromRow`
  // on (offsets are visited in increasing order).
  std::size_t RowHolding(std::size_t offset, std::size_t fromRow) const;

  bool HasSortedIndex() const { return sorted_; }
  // Needs the sorted index. Rows whose folded text is `folded`, in row order.
  std::span<const std::uint32_t> RowsEqualTo(std::string_view folded) const;
  // Needs the sorted index. Rows whose folded text begins with `prefix`,
  // in the order of their text.
  std::span<const std::uint32_t> RowsStartingWith(std::string_view prefix) const;

  // With a spelling index: the rows whose text folds to `spelled` under
  // the column's spelling folding, in row order; empty without the index.
  std::vector<std::uint32_t> RowsSpelledAs(std::string_view spelled) const;
  const std::optional<text::SpellingFold>& Spelling() const { return spelling_; }

 private:
  void SortRowsByText(const EqualTextGroups& groups);
  void SortRowsBySpelling(const EqualTextGroups& groups);
  std::string SpelledText(std::uint32_t row) const;

  std::string text_;

  std::vector<std::uint32_t> starts_;  // one more than there are rows
  std::vector<bool> isNull_;
  bool sorted_ = false;
  std::vector<std::uint32_t> byText_;  // rows with a value, by (text, row)
  std::optional<text::SpellingFold> spelling_;
  std::vector<std::uint32_t> bySpelling_;  // rows with a value, by (spelled text, row)
};

}  // namespace store
