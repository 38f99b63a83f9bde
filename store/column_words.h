// The words of a folded column's values, for finding people by any word of
// a name or an organisation (text/text_comparison.h, WordsKey): each
// distinct spelled word once, in the order of its text, with the values
// that hold it. The words are not held a second time per value: a column
// of a million names holds some thousands of distinct words (a million
// where every name differs), and a list of value numbers for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class FoldedColumn;
class TextNumberTable;
class WordPairSignatures;

// What a column's words list under each word: its values, or its rows
// where nearly every value is one row's (names): a lookup then has the rows
// at once, without a pass over every row to gather the rows of the values
// it found (half a millisecond at a million rows).
enum class WordsOf { Values, Rows };

class ColumnWords {
 public:
  ColumnWords() = default;
  explicit ColumnWords(const FoldedColumn& column, WordsOf of = WordsOf::Values);

  WordsOf Of() const { return of_; }

  // The values (or rows) whose words key holds `typed` (a words key:
  // " خليف", or " سالم خليف"), that is with a word that begins with its
  // first word and the words after it; ascending.
  std::vector<std::uint32_t> Holding(const FoldedColumn& column, std::string_view typed) const;

 private:
  class Piece;  // the words of one piece of the values, while they are made

  std::vector<std::vector<std::uint32_t>> TakeInPieces(std::vector<Piece>& pieces,
                                                       TextNumberTable& table, bool keep);
  std::size_t CountUpPlaces();
  void PlaceInOrder(const FoldedColumn& column, const std::vector<Piece>& pieces,
                    const std::vector<std::vector<std::uint32_t>>& ofColumn);
  void PlaceByWord(const FoldedColumn& column);
  void SortWordsByText();
  void SortEachWordsItems();
  std::size_t WordCount() const;
  std::span<std::uint32_t> ItemsOf(std::uint32_t word);
  std::span<const std::uint32_t> ItemsOf(std::uint32_t word) const;
  std::string_view TextOf(const FoldedColumn& column, std::uint32_t item) const;

  std::string_view Word(std::uint32_t word) const;
  // The first place of byText_ whose word is not before `word`.
  std::size_t PlaceOf(std::string_view word) const;
  // The places of byText_ whose word begins with `start`, or equals it.
  std::pair<std::size_t, std::size_t> WordsStartingWith(std::string_view start) const;
  std::pair<std::size_t, std::size_t> WordsEqualTo(std::string_view word) const;

  WordsOf of_ = WordsOf::Values;
  std::size_t itemCount_ = 0;             // the column's values, or its rows
  std::string text_;                      // the distinct words, one after another
  std::vector<std::uint32_t> starts_{0};  // where each word starts in text_, and the end
  std::vector<std::uint32_t> byText_;     // the words' numbers in the order of their text
  // Per word, where its values start in values_ (one more).
  std::vector<std::uint32_t> valuesStart_{0};
  std::vector<std::uint32_t> values_;  // each word's values (or rows), ascending
};

// The values of a column whose words key holds `typed`, found by going
// through every value on all cores: what a lookup does while the words
// are not yet indexed. With the values' signatures, only those that may
// hold it are read.
std::vector<std::uint32_t> ScanValuesHoldingWords(const FoldedColumn& column,
                                                  std::string_view typed,
                                                  const WordPairSignatures* signatures = nullptr);
// Of `values` (ascending), those whose words key holds `typed`: a key typed
// on from one scanned for is looked for only among the values found then
// (those of a short key can be most of the column's, so the signatures
// serve here too).
std::vector<std::uint32_t> ValuesAmongHoldingWords(const FoldedColumn& column,
                                                   std::span<const std::uint32_t> values,
                                                   std::string_view typed,
                                                   const WordPairSignatures* signatures = nullptr);

}  // namespace store
