// The type-ahead decision on its own, with no widget: each row is a box's
// text and selection (and what was typed, when the box shows an entry's own
// letters for it), the key, and the box's new text and selection, whether
// to look the text up, and what is remembered as typed. The list searches
// are a real sorted list's, and a number search through the same keys the
// store's lookups compare.
#include "window/type_ahead.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/qt_printing.h"
#include "text/text_comparison.h"
#include "window/toolkit/entry_list.h"

namespace window {
namespace {

struct Searches {
  explicit Searches(const std::vector<QString>& entries, text::SpellingFold kind)
      : list(std::make_shared<toolkit::EntryList>(kind)), stored(entries) {
    for (const QString& entry : entries) list->Add(entry);
    list->Sort();
    searches.asTyped = [this](const QString& typed) -> std::optional<ListFind> {
      const qsizetype found = list->FindPrefix(typed);
      if (found < 0) return std::nullopt;
      return ListFind{found, list->Entry(found), typed.size()};
    };
    searches.bySpelling = [this, kind](const QString& typed) -> std::optional<ListFind> {
      const qsizetype found = list->FindPrefixBySpelling(typed);
      if (found < 0) return std::nullopt;
      const QString entry = list->Entry(found);
      return ListFind{found, entry, text::SpelledPrefixLength(entry, typed, kind)};
    };
    if (kind != text::SpellingFold::Number) return;
    searches.byNumber = [this](const QString& typed) -> std::optional<ListFind> {
      const std::string start = text::TypedNumberStartKey(typed, "SA");
      if (start.empty()) return std::nullopt;
      for (const QString& number : stored) {
        if (!text::NumberKey(number.toStdString(), "SA").starts_with(start)) continue;
        return ListFind{-1, number, text::NumberStartLength(number, typed, "SA")};
      }
      return std::nullopt;
    };
  }

  std::shared_ptr<toolkit::EntryList> list;
  std::vector<QString> stored;
  ListSearches searches;
};

struct Row {
  const char* name;
  std::vector<QString> entries;
  TypeAheadState before;
  QString key;
  TypeAheadState after;
  bool lookUp;
  qsizetype follow = -1;
  text::SpellingFold kind = text::SpellingFold::Words;
};

const std::vector<QString> kAbc{"abc", "abd"};  // abc is entry 0
const std::vector<QString> kNames{"أحمد سالم", "خالد"};
const std::vector<QString> kNumbers{"+966 54 508 4150", "0503028806", "0551234567"};
const QString kBs(kBackspace);
constexpr auto kNumber = text::SpellingFold::Number;

TEST(TypeAhead, EachRowDecidesTheBoxsTextSelectionAndLookup) {
  const Row rows[] = {
      // As typed: the rest inserted at the caret and highlighted.
      {"entry 0 is examined last", kAbc, {{"", 0, 0}}, "a", {{"abd", 1, 2}}, true, 1},
      {"typed over the highlight", kAbc, {{"abd", 1, 2}}, "b", {{"abd", 2, 1}}, true, 1},
      {"entry 0 when nothing else begins so", kAbc, {{"ab", 2, 0}}, "c", {{"abc", 3, 0}}, true, 0},
      {"typed in the middle", kAbc, {{"ad", 1, 0}}, "b", {{"abd", 2, 0}}, true, 1},
      {"begins no entry", kAbc, {{"ab", 2, 0}}, "z", {{"abz", 3, 0}}, true},
      {"Escape is a character too", kAbc, {{"", 0, 0}}, QString(QChar(27)), {{"\x1b", 1, 0}}, true},
      // Backspace.
      {"Backspace over a highlight", kAbc, {{"abd", 2, 1}}, kBs, {{"abd", 1, 2}}, true, 1},
      {"Backspace takes what follows the caret", kAbc, {{"xyz", 2, 0}}, kBs, {{"x", 1, 0}}, true},
      {"Backspace to an empty box", kAbc, {{"q", 1, 0}}, kBs, {{"", 0, 0}}, true},
      {"Backspace over a pair beyond U+FFFF", kAbc, {{"q😀", 3, 0}}, kBs, {{"q", 1, 0}}, true},
      // By spelling: the entry's own letters, what was typed remembered.
      {"spelled as typists write", kNames, {{"", 0, 0}}, "ا", {{"أحمد سالم", 1, 8}, "ا"}, true, 0},
      {"what was typed comes back", kNames, {{"أحمد سالم", 1, 8}, "ا"}, "ل", {{"ال", 2, 0}}, true},
      {"Backspace in the entry's letters",
       kNames,
       {{"أحمد سالم", 2, 7}, "اح"},
       kBs,
       {{"أحمد سالم", 1, 8}, "ا"},
       true,
       0},
      // By number: the number as stored, the typed digits standing for its start.
      {"a national start of an international number",
       kNumbers,
       {{"05", 2, 0}},
       "4",
       {{"+966 54 508 4150", 7, 9}, "054"},
       true,
       -1,
       kNumber},
      {"an international start of a national number",
       kNumbers,
       {{"+96650", 6, 0}},
       "3",
       {{"0503028806", 4, 6}, "+966503"},
       true,
       -1,
       kNumber},
      {"a number beginning an entry completes as typed",
       kNumbers,
       {{"05", 2, 0}},
       "5",
       {{"0551234567", 3, 7}},
       true,
       2,
       kNumber},
      {"letters begin no number",
       kNumbers,
       {{"05", 2, 0}},
       "x",
       {{"05x", 3, 0}},
       true,
       -1,
       kNumber},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Searches searches(row.entries, row.kind);
    const TypeAhead decided = DecideTypeAhead(row.before, row.key, searches.searches);
    EXPECT_TRUE(decided.consumed);
    EXPECT_FALSE(decided.moveFocus);
    EXPECT_EQ(decided.after.edit.text, row.after.edit.text);
    EXPECT_EQ(decided.after.edit.selStart, row.after.edit.selStart);
    EXPECT_EQ(decided.after.edit.selLength, row.after.edit.selLength);
    EXPECT_EQ(decided.after.typed, row.after.typed);
    EXPECT_EQ(decided.lookUp, row.lookUp);
    EXPECT_EQ(decided.followEntry, row.follow);
  }
}

TEST(TypeAhead, EnterMovesOnAndBackspaceAtTheStartIsTheBoxs) {
  const Searches searches(kAbc, text::SpellingFold::Words);
  const TypeAhead enter = DecideTypeAhead({{"abd", 1, 2}}, QString(kEnter), searches.searches);
  EXPECT_TRUE(enter.consumed && enter.moveFocus);
  EXPECT_EQ(enter.after.edit, (BoxEdit{"abd", 1, 2}));
  const TypeAhead atStart = DecideTypeAhead({{"abd", 0, 3}}, kBs, searches.searches);
  EXPECT_FALSE(atStart.consumed);
}

}  // namespace
}  // namespace window
