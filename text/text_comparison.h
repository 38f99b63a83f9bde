// How a search box's texts compare: letter case, Arabic spelling, words and
// telephone numbers. The one place that says it: the lists' type-ahead
// (window/toolkit/entry_list.cpp) and the store's lookups
// (store/folded_column.cpp, store/find_matches.cpp) both compare through
// these keys, so that what the one completes the other finds.
//
// Each way compares two texts by a key made of each, tried in this order
// while the earlier ones find nothing:
// 1. letter case: the case-folded text (text/case_fold.h);
// 2. spelling: the spelling-folded text (text/spelling_fold.h);
// 3. in a box of names or organisations, any word: a word of the stored
//    text begins with the typed words, spelled alike, the article "ال" at a
//    word's start left out on both sides;
// 4. in a box of numbers, the same telephone number whatever its form
//    (text/telephone_number.h), a number's start digit by digit, and a tail
//    of at least kShortestTail digits as phones match a caller.
//
// Words and number keys are made so that a piece of one tells where it
// must stand: a words key puts a space before every word, so " خليفي"
// holds only at a word's start; a number key is "<+966545084150>", so
// "<+9665450" holds only at a number's start and "4150>" only at its end
// (store/packed_number_keys.h reads them so).
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "text/spelling_fold.h"

namespace text {

// The key of each way; the two forms of a text give the same key.
std::string CaseKey(std::string_view utf8);
std::string CaseKey(QStringView text);
std::string SpellingKey(std::string_view utf8, SpellingFold kind);
std::string SpellingKey(QStringView text, SpellingFold kind);

// " احمد سالم خليفي" for "أحمد سالم الخليفي": each word of the text
// spelling-folded, the article left out, a space before each. A typed
// text's words key, searched for among the stored ones, finds the texts
// with a word (and the words after it) beginning so. Empty for a text with
// no word.
std::string WordsKey(std::string_view utf8);
std::string WordsKey(QStringView text);
// The same key appended to `key` (text/words_key.cpp): a column's values
// are cut into words with one buffer.
void AppendWordsKey(std::string_view utf8, std::string& key);
// A quick first test for a scan of many texts for a typed words key: false
// only for a text whose characters do not spell as every letter of the key
// between them, and whose key therefore cannot hold it. Most names are
// passed over so.
class WordsKeyFilter {
 public:
  explicit WordsKeyFilter(std::string_view typedKey);
  ~WordsKeyFilter();
  WordsKeyFilter(const WordsKeyFilter&) = delete;
  WordsKeyFilter& operator=(const WordsKeyFilter&) = delete;
  bool MayHold(std::string_view utf8) const;

 private:
  struct Letters;
  std::unique_ptr<Letters> letters_;
};

// A stored number's key, "<+966545084150>", read in `region`; its digits,
// "<0545084150>", when it cannot be read so (a national number where the
// region is not known); empty when it is no telephone number.
std::string NumberKey(std::string_view utf8, std::string_view region);
// The same keys for many numbers of one region, read faster
// (text/telephone_number.h, TelephoneNumberReader). One per thread.
class NumberKeys {
 public:
  explicit NumberKeys(std::string_view region);
  ~NumberKeys();
  NumberKeys(const NumberKeys&) = delete;
  NumberKeys& operator=(const NumberKeys&) = delete;
  std::string Key(std::string_view utf8);

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
};
// What a typed text finds among number keys: the number it is, the numbers
// it begins (its national number's first digits), and, for a run of at
// least kShortestTail digits, the numbers ending with them. Each empty when
// the text is no such number.
std::string TypedNumberKey(QStringView typed, std::string_view region);
std::string TypedNumberStartKey(QStringView typed, std::string_view region);
inline constexpr std::size_t kShortestTail = 4;
std::string TypedTailKey(QStringView typed);
// The three together: what one pass over a column's number keys looks for.
struct TypedNumberPieces {
  std::string number;
  std::string start;
  std::string tail;
  bool operator==(const TypedNumberPieces&) const = default;
};
TypedNumberPieces PiecesOfTypedNumber(QStringView typed, std::string_view region);

// How much of a stored number the typed start of a number stands for (for
// the highlight after it): the length, in UTF-16 units, of the start of
// `stored` that holds as many of its national number's digits as `typed`
// has typed; the whole of `stored` when that cannot be told.
qsizetype NumberStartLength(QStringView stored, QStringView typed, std::string_view region);

}  // namespace text
