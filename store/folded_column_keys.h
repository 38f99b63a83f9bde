// The words or number keys of a folded column's values
// (text/text_comparison.h). Words: each distinct word once, with the values
// that hold it (store/column_words.h): a lookup by a word is a binary
// search. Numbers: each value's key packed in a word
// (store/packed_number_keys.h): a lookup by a number, a number's start or
// its tail is a pass over them on all cores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/column_words.h"
#include "store/packed_number_keys.h"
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
  // Number keys read in `region`, which RegionOfNumbers gave.
  FoldedColumnKeys(const FoldedColumn& column, std::string region);

  // The region most of a column's international numbers name, else the
  // system's: what its national numbers are read in.
  static std::string RegionOfNumbers(const FoldedColumn& column);

  // The region the column's national numbers are read in (numbers only).
  const std::string& Region() const { return region_; }
  // Whether Holding gives rows (the words of a column of names, nearly
  // every value one row's) rather than values.
  bool GivesRows() const { return !numbers_ && words_.Of() == WordsOf::Rows; }
  // Words keys: the values (or rows) whose key holds `piece` at a word's
  // start, ascending.
  std::vector<std::uint32_t> Holding(const FoldedColumn& column, std::string_view piece) const;
  // Number keys: what a typed number finds (store/packed_number_keys.h).
  PackedNumberKeys::Matches FindNumber(const text::TypedNumberPieces& pieces) const;

 private:
  void MakeNumberKeys(const FoldedColumn& column);

  bool numbers_ = false;
  ColumnWords words_;
  PackedNumberKeys numberKeys_;
  std::string region_;
};

}  // namespace store
