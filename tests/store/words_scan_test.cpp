// A lookup by any word finds its values by a scan of the column while the
// column's words are still being made, and by the words once they are: the
// two must find the same values for every typed key. The scan passes over a
// value by its letters before cutting it into words, so a value that holds
// a typed letter only through a ligature, a decomposition or a character
// beyond the common ones must still be found. The values' signatures of
// letter pairs (which a scan may read in place of a value's text) must let
// every value through that holds the key; and a key typed on from another
// is found among the values that one found.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/column_words.h"
#include "store/directory_table.h"
#include "store/folded_column.h"
#include "store/word_pair_signatures.h"
#include "text/text_comparison.h"
#include "text/utf8.h"

namespace store {
namespace {

constexpr const char* kNames[] = {
    "أحمد سالم الخليفي",
    "فاطمة الخليفي",
    "خليفة بن سالم",
    "Al-Shammari O'Connor",
    "Sara_1  x",
    "ﻻزم الحربي",
    "ﷺ",
    "⑴abc",
    "😀علي الزين",
    "‌زي‍ن",
    "الا",
    "مُحَمَّد آل سعود",
    "ALBERT Ünal",
    "x\xffy",
    "",
    "بالخليفي",
};

DirectoryTable TableOfNames() {
  DirectoryTable table({{"name"}});
  for (const char* name : kNames) table.AppendRow({std::string_view(name)});
  table.AppendRow({std::nullopt});
  return table;
}

// Every words key a user could type that finds one of the values: each
// start of each word of each value's key, alone and with the words after it.
std::set<std::string> TypedKeys(const FoldedColumn& column) {
  std::set<std::string> keys = {" ", " zzz", " خليفي x", " q"};
  for (std::size_t value = 0; value < column.ValueCount(); ++value) {
    const std::string key = text::WordsKey(column.ValueText(value));
    for (std::size_t space = key.find(' '); space != std::string::npos;
         space = key.find(' ', space + 1)) {
      for (std::size_t end = space + 1; end < key.size();) {
        text::DecodeUtf8At(key, end);
        keys.insert(key.substr(space, end - space));
      }
    }
  }
  return keys;
}

TEST(WordsScan, FindsWhatTheWordsFind) {
  const DirectoryTable table = TableOfNames();
  const FoldedColumn column(table, 0, false);
  const ColumnWords words(column);
  const WordPairSignatures signatures(column);
  const std::set<std::string> keys = TypedKeys(column);
  ASSERT_GT(keys.size(), 100U);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const std::vector<std::uint32_t> scanned = ScanValuesHoldingWords(column, key);
    EXPECT_EQ(scanned, words.Holding(column, key));
    EXPECT_EQ(scanned, ScanValuesHoldingWords(column, key, &signatures));
    // Typed on from a key scanned for, among the values that one found.
    std::size_t lastStart = key.size() - 1;
    while (lastStart > 0 && !text::StartsCodePoint(key[lastStart])) --lastStart;
    const std::string shorter = key.substr(0, lastStart);
    if (shorter.size() >= 2) {
      const std::vector<std::uint32_t> found = ScanValuesHoldingWords(column, shorter);
      EXPECT_EQ(scanned, ValuesAmongHoldingWords(column, found, key));
      EXPECT_EQ(scanned, ValuesAmongHoldingWords(column, found, key, &signatures));
    }
    if (key.size() > 1 && key != " zzz" && key != " خليفي x" && key != " q") {
      EXPECT_FALSE(scanned.empty());
    }
  }
}

// A column large enough that the words are made in pieces on several
// threads: a word's values, gathered from every piece, come whole and in
// value order, as the scan finds them.
TEST(WordsScan, FindsWhatTheWordsMadeInPiecesFind) {
  DirectoryTable table({{"name"}});
  std::vector<std::string> texts;
  constexpr int kValues = 60'000;
  texts.reserve(kValues);
  for (int i = 0; i < kValues; ++i) {
    // Words that recur all through the column, in one piece only, or once.
    texts.push_back(std::string(kNames[i % std::size(kNames)]) + " ق" + std::to_string(i % 997) +
                    " piece" + std::to_string(i / 20'000) + " r" + std::to_string(i));
  }
  for (const std::string& text : texts) table.AppendRow({std::string_view(text)});
  const FoldedColumn column(table, 0, false);
  const ColumnWords words(column);
  const WordPairSignatures signatures(column);
  for (const std::string typed : {" ق12", " ق996", " piece0", " piece2", " r59999", " r1", " خليف",
                                  " ق5 piece1", " al", " zzz"}) {
    SCOPED_TRACE(typed);
    const std::vector<std::uint32_t> scanned = ScanValuesHoldingWords(column, typed);
    EXPECT_FALSE(scanned.empty() && typed != " zzz");
    EXPECT_EQ(words.Holding(column, typed), scanned);
    EXPECT_EQ(ScanValuesHoldingWords(column, typed, &signatures), scanned);
  }
}

// Few words under many values (given and family names that recur through
// the column), which are put under their words in order piece by piece
// rather than sorted after: they must come whole and in value (or row)
// order too.
TEST(WordsScan, FindsWhatTheWordsOfRecurringNamesFind) {
  constexpr const char* kGiven[] = {"أحمد", "فاطمة", "سالم", "Omar", "نورة", "علي"};
  constexpr const char* kFamily[] = {"الخليفي", "الحربي", "Shammari", "الزين", "آل سعود"};
  DirectoryTable table({{"name"}});
  constexpr int kRows = 50'000;
  std::vector<std::string> texts;
  texts.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    texts.push_back(std::string(kGiven[i % std::size(kGiven)]) + " " +
                    kGiven[(i / 7) % std::size(kGiven)] + " " +
                    kFamily[(i / 3) % std::size(kFamily)]);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i % 11 == 4) {
      table.AppendRow({std::nullopt});
    } else {
      table.AppendRow({std::string_view(texts[i])});
    }
  }
  const FoldedColumn column(table, 0, false);
  const ColumnWords byValue(column, WordsOf::Values);
  const ColumnWords byRow(column, WordsOf::Rows);
  for (const std::string typed : {" خليف", " احمد", " احمد سالم", " سعود", " omar", " ال", " ز",
                                  " zzz", " سالم خليفي", " نوره"}) {
    SCOPED_TRACE(typed);
    const std::vector<std::uint32_t> scanned = ScanValuesHoldingWords(column, typed);
    EXPECT_FALSE(scanned.empty() && typed != " zzz" && typed != " ال");
    EXPECT_EQ(byValue.Holding(column, typed), scanned);
    EXPECT_EQ(byRow.Holding(column, typed), column.RowsOfValues(scanned));
  }
}

// Names that recur (a row's name, now and then the same as rows before) and
// rows without one: words listed by row give, for every key, the rows of the
// values that words listed by value give, in row order.
TEST(WordsScan, WordsListedByRowGiveTheRowsOfTheirValues) {
  constexpr int kRows = 40'000;
  std::vector<std::optional<std::string>> names;
  for (int i = 0; i < kRows; ++i) {
    const int name = i % 7 == 0 ? i / 7 : i;  // every seventh row repeats an earlier name
    if (i % 13 == 5) {
      names.emplace_back();
    } else {
      names.push_back(std::string(kNames[name % std::size(kNames)]) + " ق" +
                      std::to_string(name % 409) + " r" + std::to_string(name));
    }
  }
  DirectoryTable filled({{"name"}});
  for (const auto& name : names) {
    filled.AppendRow({name ? std::optional<std::string_view>(*name) : std::nullopt});
  }
  const FoldedColumn column(filled, 0, false);
  ASSERT_LT(column.ValueCount(), column.RowCount());
  const ColumnWords byValue(column, WordsOf::Values);
  const ColumnWords byRow(column, WordsOf::Rows);
  for (const std::string typed : {" ق12", " ق408", " r0", " r7", " r39999", " r1", " خليف",
                                  " ق5 r5", " al", " zzz", " ", " ال"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(byRow.Holding(column, typed), column.RowsOfValues(byValue.Holding(column, typed)));
  }
}

}  // namespace
}  // namespace store
