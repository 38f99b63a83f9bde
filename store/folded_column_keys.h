// The words keys or number keys of a folded column's values
// (text/text_comparison.h), laid end to end in one block, with the places a
// typed piece may begin at (each word's space, each number's "<") sorted by
// the text from there to their value's end, and for numbers the values
// sorted by their key read backwards: a lookup by a word, a number, a
// number's start or its tail is a binary search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  // The region the column's national numbers are read in (numbers only).
  const std::string& Region() const { return region_; }
  // The values whose key holds `piece` where a piece may begin (a words
  // key or a number key's start), or, for a number's tail ("4150>"), ends
  // with it; in value order.
  std::vector<std::uint32_t> ValuesHolding(std::string_view piece) const;
  // The first of them, if any.
  std::optional<std::uint32_t> FirstValueHolding(std::string_view piece) const;

 private:
  // The places of byText_ or byTail_ whose text begins with `piece`.
  std::pair<std::size_t, std::size_t> Range(const std::vector<std::uint32_t>& order,
                                            std::string_view piece, bool backwards) const;
  std::vector<std::uint32_t> ValuesInRange(std::string_view piece) const;
  std::string_view TextFrom(std::uint32_t place) const;
  std::string BackwardsKey(std::uint32_t value) const;
  std::uint32_t ValueAt(std::uint32_t place) const;
  std::uint32_t OffsetOf(std::uint32_t place) const;

  // Words of a value past the 256th are not places of their own (they are
  // still found as the words after an earlier one).
  static constexpr unsigned kWordBits = 8;
  static constexpr std::uint32_t kWordMask = (std::uint32_t{1} << kWordBits) - 1;
  void SortPlaces();

  char end_ = '\n';                    // what ends a value's key: '\n' for words, '>' for numbers
  std::vector<std::uint32_t> byText_;  // places (value << 8 | word), by their text
  std::vector<std::uint32_t> byTail_;  // numbers: values by their key backwards
  std::string keys_;
  std::vector<std::uint32_t> starts_{0};  // one more than there are values
  std::string region_;
};

}  // namespace store
