// A column's number keys (text/text_comparison.h, "<+966545084150>"), one
// 64-bit word a value: the characters between "<" and ">" four bits each,
// first character highest, zero past the key's end. A key of up to sixteen
// characters, which every number libphonenumber reads in full and every
// caller's digits of up to sixteen are, fits; a longer one is kept aside as
// text. A million numbers take 8 MB, against 27 MB as text keys with their
// starts and two orders, and a lookup reads them in one pass on all cores
// (a few tenths of a millisecond), in value order, so nothing has to be
// sorted before a lookup can use them, and a keystroke's three questions
// (the number, its start, its tail) are answered by one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_comparison.h"

namespace store {

class PackedNumberKeys {
 public:
  // A key as a word, or kLong for one that does not fit (kept aside);
  // 0 for the empty key (no number).
  static constexpr std::uint64_t kLong = std::uint64_t{0xF} << 60;
  static std::uint64_t Pack(std::string_view key);

  // A key too long for its word: its value and its whole text.
  using LongKey = std::pair<std::uint32_t, std::string>;

  PackedNumberKeys() = default;
  // `words[value]` is Pack of the value's key; `longKeys` the keys that
  // packed as kLong, by ascending value.
  PackedNumberKeys(std::vector<std::uint64_t> words, std::vector<LongKey> longKeys);

  std::size_t Count() const { return words_.size(); }

  // What a typed number finds, in one pass over every key on all cores
  // (text/text_comparison.h, PiecesOfTypedNumber): the values keyed as the
  // number ("<+966545084150>"), the first value whose key begins with its
  // start ("<+9665450"), and the values whose key ends with its tail
  // ("4150>"), ascending. An empty piece finds nothing.
  struct Matches {
    std::vector<std::uint32_t> number;
    std::optional<std::uint32_t> firstStarting;
    std::vector<std::uint32_t> tail;
  };
  Matches Find(const text::TypedNumberPieces& pieces) const;

 private:
  std::string_view LongKeyOf(std::uint32_t value) const;

  std::vector<std::uint64_t> words_;
  std::vector<LongKey> longKeys_;
};

}  // namespace store
