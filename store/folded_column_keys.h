// The words keys or number keys of a folded column's values
// (text/text_comparison.h), laid end to end in one block: a lookup by a
// word or a number is one fast search for a piece of text through it, on
// all cores for a large column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
  // The values whose key holds `piece`, in value order.
  std::vector<std::uint32_t> ValuesHolding(std::string_view piece) const;

 private:
  void ValuesHoldingIn(std::string_view piece, std::size_t first, std::size_t last,
                       std::vector<std::uint32_t>& values) const;

  std::string keys_;
  std::vector<std::uint32_t> starts_{0};  // one more than there are values
  std::string region_;
};

}  // namespace store
