#include "store/word_pair_signatures.h"

#include <string>
#include <utility>

#include "background/give_way.h"
#include "parallel/parallel_work.h"
#include "store/folded_column.h"
#include "text/text_comparison.h"
#include "text/utf8.h"

namespace store {
namespace {

// One of 64 bits for a pair of code points; another for the same pair as
// the first two letters of a word.
std::uint64_t PairBit(char32_t first, char32_t second, bool wordStart) {
  const std::uint64_t mixed = (std::uint64_t{first} * 0x9E3779B97F4A7C15ULL) ^
                              (std::uint64_t{second} * 0xC2B2AE3D27D4EB4FULL) ^
                              (wordStart ? 0x165667B19E3779F9ULL : 0);
  return std::uint64_t{1} << (mixed >> 58);
}

}  // namespace

// Every pair of neighbouring code points, the spaces included, and the
// first two letters of each word: a typed key held by a value's key is a
// piece of it that begins a word, so its pairs and its words' beginnings
// are among the value's.
std::uint64_t WordPairSignatures::BitsOf(std::string_view wordsKey) {
  std::uint64_t bits = 0;
  char32_t twoBefore = U'x';
  char32_t before = U'x';
  for (std::size_t pos = 0; pos < wordsKey.size();) {
    const char32_t letter = text::DecodeUtf8At(wordsKey, pos);
    if (pos > 1) bits |= PairBit(before, letter, false);
    if (twoBefore == U' ' && before != U' ' && letter != U' ')
      bits |= PairBit(before, letter, true);
    twoBefore = std::exchange(before, letter);
  }
  return bits;
}

WordPairSignatures::WordPairSignatures(const FoldedColumn& column) : bits_(column.ValueCount(), 0) {
  const std::size_t count = column.ValueCount();
  parallel::RunInChunks(count, parallel::ChunkCount(count),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          std::string key;
                          for (std::size_t value = first; value < last; ++value) {
                            background::GiveWay();
                            key.clear();
                            text::AppendWordsKey(column.ValueText(value), key);
                            bits_[value] = BitsOf(key);
                          }
                        });
}

}  // namespace store
