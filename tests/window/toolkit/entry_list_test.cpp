// The sorted list of a search box and its list search, checked against a
// plain reading of the rules: a case-insensitive prefix, entry 1 to the last
// examined first, entry 0 last.
#include "window/toolkit/entry_list.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/qt_printing.h"
#include "text/text_column.h"

namespace {

QStringList Entries(const window::toolkit::EntryList& list) {
  QStringList entries;
  for (qsizetype n = 0; n < list.Count(); ++n) entries << list.Entry(n);
  return entries;
}

void Fill(window::toolkit::EntryList& list, const QStringList& texts) {
  for (const QString& text : texts) list.Add(text);
  list.Sort();
}

// Each entry at or after the one before it, as the platform's Arabic
// collator orders them.
void ExpectInCollationOrder(const QStringList& entries) {
  QCollator collator(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (qsizetype n = 1; n < entries.size(); ++n) {
    ASSERT_LE(collator.compare(entries[n - 1], entries[n]), 0)
        << n << ": " << entries[n - 1].toStdString() << " / " << entries[n].toStdString();
  }
}

// The list search as written: examine 1..last, then 0.
qsizetype ExaminePlainly(const QStringList& entries, const QString& text) {
  if (text.isEmpty()) return -1;
  for (qsizetype n = 1; n < entries.size(); ++n) {
    if (entries[n].startsWith(text, Qt::CaseInsensitive)) return n;
  }
  if (!entries.isEmpty() && entries[0].startsWith(text, Qt::CaseInsensitive)) return 0;
  return -1;
}

// Texts of up to a given length made of random pieces, the same every run.
class RandomTexts {
 public:
  explicit RandomTexts(QStringList pieces) : pieces_(std::move(pieces)) {}
  qsizetype Below(qsizetype n) {
    return std::uniform_int_distribution<qsizetype>(0, n - 1)(random_);
  }
  QString Text(int maxLength) {
    QString text;
    for (int i = static_cast<int>(Below(maxLength + 1)); i > 0; --i)
      text += pieces_[Below(pieces_.size())];
    return text;
  }

 private:
  QStringList pieces_;
  std::mt19937 random_{20261219};
};

TEST(EntryList, SortsWithoutRegardToCaseAndKeepsDuplicatesSideBySide) {
  window::toolkit::EntryList list;
  Fill(list, {"beta", "Alpha", "", "alpha", "Gamma", "beta", "ALPHA"});
  // Texts equal but for letter case stay in the order they were added.
  EXPECT_EQ(Entries(list), QStringList({"", "Alpha", "alpha", "ALPHA", "beta", "beta", "Gamma"}));
}

TEST(EntryList, ArabicLettersSortInAlphabeticalOrder) {
  window::toolkit::EntryList list;
  Fill(list, {"يوسف", "باسم", "أحمد", "سالم", "تامر"});
  EXPECT_EQ(Entries(list), QStringList({"أحمد", "باسم", "تامر", "سالم", "يوسف"}));
}

TEST(EntryList, EntriesAddedAfterASortTakeTheirPlace) {
  window::toolkit::EntryList list;
  Fill(list, {"b", "d"});
  list.Add(u"c");
  list.Add(u"a");
  list.Add(u"d");
  EXPECT_TRUE(list.HasUnsorted());
  list.Sort();
  EXPECT_EQ(Entries(list), QStringList({"a", "b", "c", "d", "d"}));
  EXPECT_EQ(list.FindPrefix(u"c"), 2);
}

struct SearchCase {
  const char* name;
  QStringList added;
  QString text;
  qsizetype expected;
};

TEST(EntryList, ListSearchExaminesEntryZeroLast) {
  const SearchCase cases[] = {
      {"later entry before entry 0", {"abc", "abd"}, "a", 1},
      {"entry 0 only when nothing later matches", {"abc", "abd"}, "abc", 0},
      {"entry 0 listed twice is found at entry 1", {"abc", "abc", "abd"}, "ab", 1},
      {"letter case ignored", {"Zeta", "zebra"}, "ZE", 1},
      {"empty text finds nothing", {"", "a"}, "", -1},
      {"a text that begins no entry", {"abc", "abd"}, "abx", -1},
      {"longer than every entry", {"ab"}, "abc", -1},
      {"empty list", {}, "a", -1},
      {"Arabic prefix", {"محمد علي", "محمود", "مريم"}, "محم", 1},
  };
  for (const SearchCase& c : cases) {
    window::toolkit::EntryList list;
    Fill(list, c.added);
    EXPECT_EQ(list.FindPrefix(c.text), c.expected) << c.name;
    EXPECT_EQ(list.FindPrefix(c.text), ExaminePlainly(Entries(list), c.text)) << c.name;
  }
}

// Texts the Arabic collation orders apart from their code points: hamza
// forms among plain alef, diacritics it ignores, Arabic-Indic digits among
// ASCII ones, letter case. Under such a collation the entries that begin
// with a prefix are not one run of the list, which is what the search index
// has to cope with.
TEST(EntryList, ListSearchAgreesWithPlainExaminationOnTrickyTexts) {
  const QStringList pieces = {"ا", "أ", "إ", "آ", "ب", "بَ", "ة", "ه", "ي", "ى", "٠", "0",
                              "١", "1", "a", "A", "b", "B", "é", "E", " ", "-", "ـ"};
  RandomTexts random(pieces);
  const auto pick = [&](qsizetype n) { return random.Below(n); };
  const auto randomText = [&](int maxLength) { return random.Text(maxLength); };
  for (int round = 0; round < 20; ++round) {
    window::toolkit::EntryList list;
    const int size = 1 + static_cast<int>(pick(300));
    for (int i = 0; i < size; ++i) list.Add(randomText(5));
    list.Sort();
    const QStringList entries = Entries(list);
    for (int probe = 0; probe < 300; ++probe) {
      const QString text = randomText(3);
      ASSERT_EQ(list.FindPrefix(text), ExaminePlainly(entries, text))
          << "round " << round << " text " << text.toStdString();
    }
    for (const QString& entry : entries) {
      ASSERT_EQ(list.FindPrefix(entry), ExaminePlainly(entries, entry)) << entry.toStdString();
    }
  }
}

// The looser search by spelling, the first entry at or after a text, and the
// rank and count among equal entries, each against a plain reading of its
// rule over random lists of the letters typists confuse.
// Letters that spell alike, and telephone numbers, whose lists take their
// fold and spelling orders from their collation order.
class SearchesAgreeWithPlainReadings : public testing::TestWithParam<QStringList> {};

TEST_P(SearchesAgreeWithPlainReadings, SpellingSearchLowerBoundAndRank) {
  RandomTexts random(GetParam());
  const auto pick = [&](qsizetype n) { return random.Below(n); };
  const auto randomText = [&](int maxLength) { return random.Text(maxLength); };
  QCollator collator(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (const text::SpellingFold kind : {text::SpellingFold::Words, text::SpellingFold::Number}) {
    for (int round = 0; round < 10; ++round) {
      window::toolkit::EntryList list(kind);
      const int size = 1 + static_cast<int>(pick(200));
      // Odd rounds: a few strings listed many times, held as their runs.
      const int length = round % 2 == 0 ? 4 : 1;
      for (int i = 0; i < size; ++i) list.Add(randomText(length));
      list.Sort();
      // ... and entries added after a sort, sorted in among them.
      if (round % 4 == 1) {
        for (int i = 0; i < size; ++i) list.Add(randomText(length));
        list.Sort();
      }
      const QStringList entries = Entries(list);
      const auto spelled = [kind](const QString& t) { return text::SpellingFolded(t, kind); };
      for (int probe = 0; probe < 200; ++probe) {
        const QString text = randomText(3);
        qsizetype expected = -1;
        if (!spelled(text).empty()) {
          for (qsizetype n = 1; n <= entries.size() && expected < 0; ++n) {
            const qsizetype entry = n % entries.size();  // 1 .. last, then 0
            if (std::string_view(spelled(entries[entry])).starts_with(spelled(text))) {
              expected = entry;
            }
          }
        }
        ASSERT_EQ(list.FindPrefixBySpelling(text), expected) << text.toStdString();
        ASSERT_EQ(list.FindPrefix(text), ExaminePlainly(entries, text)) << text.toStdString();
        // By sort keys: QCollator::compare puts the empty text before a
        // text of ignorable characters (a tatweel), which its keys do not.
        const QCollatorSortKey key = collator.sortKey(text);
        qsizetype atOrAfter = 0;
        while (atOrAfter < entries.size() &&
               collator.sortKey(entries[atOrAfter]).compare(key) < 0) {
          ++atOrAfter;
        }
        ASSERT_EQ(list.LowerBound(text), atOrAfter) << text.toStdString();
      }
      for (qsizetype n = 0; n < entries.size(); ++n) {
        ASSERT_EQ(list.EqualEntriesBefore(n), entries.mid(0, n).count(entries[n]));
        ASSERT_EQ(list.EqualEntries(n), entries.count(entries[n]));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchesAgreeWithPlainReadings,
    testing::Values(QStringList{"ا", "أ", "إ", "ٱ", "ب", "بَ", "ة", "ه", "ي", "ى",
                                "ئ", "٠", "0", "۱", "1", "a", "A", "ـ", " ", "-"},
                    QStringList{"+", " ", "0", "5", "9"},  // telephone numbers as written
                    QStringList{"0", "1", "5"}));          // ... and digits alone

// A list large enough to be sorted in pieces on several threads comes out in
// the order QCollator gives for Arabic without regard to letter case.
TEST(EntryList, LargeListIsInArabicCaseInsensitiveOrder) {
  const QStringList pieces = {"ا", "أ", "إ", "ب", "بَ", "ة", "ه", "ي", "ى", "٠", "0", "1",
                              "a", "A", "b", "B", "é", "E", " ", "-", "ـ", "%", "z"};
  std::mt19937 random(7);
  QStringList added;
  for (int i = 0; i < 60000; ++i) {
    QString text;
    for (int n = 1 + int(random() % 8); n > 0; --n)
      text += pieces[qsizetype(random() % pieces.size())];
    added << text;
  }
  window::toolkit::EntryList list;
  Fill(list, added);
  const QStringList entries = Entries(list);
  ExpectInCollationOrder(entries);
  QStringList sortedAdded = added;
  QStringList sortedEntries = entries;
  sortedAdded.sort();
  sortedEntries.sort();
  EXPECT_EQ(sortedEntries, sortedAdded);  // every entry once per add
  for (int probe = 0; probe < 40; ++probe) {
    const QString text = added[qsizetype(random() % added.size())].left(1 + int(random() % 3));
    ASSERT_EQ(list.FindPrefix(text), ExaminePlainly(entries, text)) << text.toStdString();
  }
}

// Lists of telephone numbers (spaces, "+" and digits only) are put in order
// without the collator: the order must still be the collator's.
TEST(EntryList, TelephoneNumbersAreInCollationOrder) {
  const QString alphabet = " +0123456789";
  std::mt19937 random(11);
  QStringList added;
  for (int i = 0; i < 50000; ++i) {
    QString text = i % 7 == 0 && !added.isEmpty() ? added.back().left(int(random() % 6)) : "";
    for (int n = int(random() % 9); n > 0; --n) text += alphabet[qsizetype(random() % 12)];
    added << text;
  }
  window::toolkit::EntryList list;
  Fill(list, added);
  const QStringList entries = Entries(list);
  ASSERT_EQ(entries.size(), added.size());
  QCollator collator(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (qsizetype n = 1; n < entries.size(); ++n) {
    ASSERT_LE(collator.compare(entries[n - 1], entries[n]), 0)
        << entries[n - 1].toStdString() << " / " << entries[n].toStdString();
  }
}

TEST(EntryList, ExactLookupFindsTheFirstEqualEntry) {
  window::toolkit::EntryList list;
  Fill(list, {"b", "Abc", "abc", "abc", "c"});
  ASSERT_EQ(Entries(list), QStringList({"Abc", "abc", "abc", "b", "c"}));
  EXPECT_EQ(list.FindExact(u"abc", Qt::CaseSensitive), 1);
  EXPECT_EQ(list.FindExact(u"ABC", Qt::CaseSensitive), -1);
  EXPECT_EQ(list.FindExact(u"ABC", Qt::CaseInsensitive), 0);
  EXPECT_EQ(list.FindExact(u"ab", Qt::CaseInsensitive), -1);
}

// Filling from the store's UTF-8 must give the list that adding the same text
// as QString gives: order, texts and list search alike, for malformed and
// cut-off bytes and a leading byte-order mark too.
TEST(EntryList, AddingUtf8GivesTheSameListAsAddingText) {
  const std::vector<std::string> texts = {"Zaid",
                                          "zaid",
                                          "",
                                          "أحمد",
                                          std::string("\xef\xbb\xbf") + "أحمد",  // byte-order mark
                                          "ﻻ",
                                          "Ärger",
                                          "ärger",
                                          std::string("\xff") + "bad",
                                          "cut\xd8",  // malformed, cut mid-character
                                          "+966 50 123 4567",
                                          "0501234567",
                                          "Σίσυφος",
                                          "ΣΊΣΥΦΟΣ",
                                          "mixed أحمد Ahmed"};
  window::toolkit::EntryList fromText;
  window::toolkit::EntryList fromUtf8;
  for (const std::string& t : texts) {
    fromText.Add(QString::fromUtf8(t.data(), qsizetype(t.size())));
    fromUtf8.AddUtf8(t);
  }
  fromText.Sort();
  fromUtf8.Sort();
  EXPECT_EQ(Entries(fromUtf8), Entries(fromText));
  for (const QString& prefix : {QString("z"), QString("أ"), QString("ä"), QString("σί"),
                                QString("+9"), QString("cut"), QString("\uFFFD")}) {
    EXPECT_EQ(fromUtf8.FindPrefix(prefix), fromText.FindPrefix(prefix)) << prefix.toStdString();
  }
}

// A column of texts as the store hands one to a list, NULLs and all.
class Column final : public text::TextColumn {
 public:
  explicit Column(std::vector<std::optional<std::string>> texts) : texts_(std::move(texts)) {}
  std::size_t Count() const override { return texts_.size(); }
  std::optional<std::string_view> Text(std::size_t n) const override {
    if (!texts_[n]) return std::nullopt;
    return std::string_view(*texts_[n]);
  }

 private:
  std::vector<std::optional<std::string>> texts_;
};

// A list that refers to a column's texts instead of copying them must be the
// list that adding them one by one gives, with the column let go of by its
// maker, malformed texts among it, and texts added by value and from a second
// column mixed in.
TEST(EntryList, AddingAColumnGivesTheSameListAsAddingItsTexts) {
  const std::vector<std::optional<std::string>> first = {"Zaid",
                                                         std::nullopt,
                                                         "zaid",
                                                         "",
                                                         "أحمد",
                                                         std::string("\xef\xbb\xbf") + "أحمد",
                                                         std::string("\xff") + "bad",
                                                         "Ärger",
                                                         std::nullopt,
                                                         "+966 50 123 4567",
                                                         "أحمد"};
  const std::vector<std::optional<std::string>> second = {"ärger", "Zaid", std::nullopt, "Omar"};
  window::toolkit::EntryList byColumn;
  window::toolkit::EntryList byText;
  byColumn.AddColumn(std::make_shared<const Column>(first));  // the list alone keeps it
  byColumn.AddUtf8("Huda");
  byColumn.AddColumn(std::make_shared<const Column>(second));
  for (const auto& t : first) {
    if (t) byText.AddUtf8(*t);
  }
  byText.AddUtf8("Huda");
  for (const auto& t : second) {
    if (t) byText.AddUtf8(*t);
  }
  byColumn.Sort();
  byText.Sort();
  EXPECT_EQ(Entries(byColumn), Entries(byText));
  for (const QString& prefix :
       {QString("z"), QString("أ"), QString("ä"), QString("+9"), QString("\uFFFD"), QString("o")}) {
    EXPECT_EQ(byColumn.FindPrefix(prefix), byText.FindPrefix(prefix)) << prefix.toStdString();
    EXPECT_EQ(byColumn.FindPrefixBySpelling(prefix), byText.FindPrefixBySpelling(prefix))
        << prefix.toStdString();
  }
  EXPECT_EQ(byColumn.FindExact(u"zaid", Qt::CaseSensitive),
            byText.FindExact(u"zaid", Qt::CaseSensitive));
}

// The sorts settle most comparisons by a key's first twenty bytes and make
// the whole keys again for texts that tie on them: texts that share a long
// beginning must still come out in order and be found.
TEST(EntryList, TextsThatBeginAlikeForLongAreSortedAndFound) {
  const QStringList starts = {"عبدالرحمن بن عبدالعزيز ", "Abdulrahman bin Abdulaziz ",
                              "ABDULRAHMAN BIN ABDULAZIZ "};
  RandomTexts random({"ا", "أ", "ب", "ة", "ه", "a", "A", "b", "é", "E", " "});
  QStringList added;
  for (int i = 0; i < 3000; ++i) added << starts[random.Below(starts.size())] + random.Text(4);
  window::toolkit::EntryList list;
  Fill(list, added);
  const QStringList entries = Entries(list);
  ExpectInCollationOrder(entries);
  for (int probe = 0; probe < 200; ++probe) {
    const QString& entry = added[random.Below(added.size())];
    const QString text = entry.left(entry.size() - random.Below(3));
    ASSERT_EQ(list.FindPrefix(text), ExaminePlainly(entries, text)) << text.toStdString();
    ASSERT_GE(list.FindPrefixBySpelling(text), 0) << text.toStdString();
  }
}

}  // namespace
