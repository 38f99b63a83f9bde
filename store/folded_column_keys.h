// The words or number keys of a folded column's values
// (text/text_comparison.h). Words: each distinct word once, with the values
// that hold it (store/column_words.h). Numbers: the number keys laid end to
// end in one block, the values sorted by their key and by their key read
// backwards: a lookup by a word, a number, a number's start or its tail is
// a binary search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/column_words.h"
#include "text/spelling_fold.h"

namespace store {

class FoldedColumn;

class FoldedColumnKeys {
 public:
  FoldedColumnKeys() = default;
  // Words keys for a column of names or organisations; number keys, read
  // in the region most of its international numbers name (else the
  // system's), for a column of numbers.
  FoldedColumnKeys(const FoldedColumn& column, text::SpellingFold kind);
  // Number keys read in `region`, which RegionOfNumbers gave, not yet in
  // order: until SortNumbers, a lookup scans them (ScanHolding).
  FoldedColumnKeys(const FoldedColumn& column, std::string region);
  // The number keys in order, and in order of their ends. Only the orders
  // are written: ScanHolding may run meanwhile.
  void SortNumbers();

  // The region most of a column's international numbers name, else the
  // system's: what its national numbers are read in.
  static std::string RegionOfNumbers(const FoldedColumn& column);

  // The region the column's national numbers are read in (numbers only).
  const std::string& Region() const { return region_; }
  // Whether the lookups below give rows (the words of a column of names,
  // nearly every value one row's) rather than values.
  bool GivesRows() const { return !numbers_ && words_.Of() == WordsOf::Rows; }
  // The values (or rows) whose key holds `piece`: a words key at a word's
  // start, a number key ("<+966545084150>") or a number's start
  // ("<+9665450"), or, for a number's tail ("4150>"), ends with it;
  // ascending.
  std::vector<std::uint32_t> Holding(const FoldedColumn& column, std::string_view piece) const;
  // The first of them, if any.
  std::optional<std::uint32_t> FirstHolding(const FoldedColumn& column,
                                            std::string_view piece) const;
  // The same for number keys not yet sorted, by going through every key on
  // all cores (about a millisecond at a million numbers); the first stops
  // at the first found.
  std::vector<std::uint32_t> ScanHolding(std::string_view piece) const;
  std::optional<std::uint32_t> ScanFirstHolding(std::string_view piece) const;

 private:
  void MakeNumberKeys(const FoldedColumn& column);
  // The places of byText_ or byTail_ whose key begins with `piece`.
  std::pair<std::size_t, std::size_t> Range(const std::vector<std::uint32_t>& order,
                                            std::string_view piece, bool backwards) const;
  std::span<const std::uint32_t> NumbersHolding(std::string_view piece) const;
  std::string_view Key(std::uint32_t value) const;

  bool numbers_ = false;
  ColumnWords words_;
  std::vector<std::uint32_t> byText_;  // numbers: values with a key, by their key
  std::vector<std::uint32_t> byTail_;  // numbers: the same values by their key backwards
  std::string keys_;
  std::vector<std::uint32_t> starts_{0};  // one more than there are values
  std::string region_;
};

}  // namespace store
