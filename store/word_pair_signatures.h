// A lookup by a word scans every value of the column while the column's
// words are still being made (store/column_words.h). Each value's pairs of
// neighbouring characters of its words key, hashed into the 64 bits of one
// number, let that scan pass over most values without reading their text:
// a value whose words key holds a typed key holds every pair of the typed
// key, and so all of their bits.
// A million names take 8 MB and a pass on all cores to sign.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace store {

class FoldedColumn;

class WordPairSignatures {
 public:
  explicit WordPairSignatures(const FoldedColumn& column);

  // The bits of the pairs of neighbouring characters of a words key
  // (text/text_comparison.h, WordsKey), the spaces included.
  static std::uint64_t BitsOf(std::string_view wordsKey);

  // Whether value `value` may hold a typed key whose bits are `needed`.
  bool MayHold(std::uint32_t value, std::uint64_t needed) const {
    return (bits_[value] & needed) == needed;
  }

 private:
  std::vector<std::uint64_t> bits_;  // per value
};

}  // namespace store
