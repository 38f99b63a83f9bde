// The spelling folding table, case by case: each pair is what a typist may
// write and what the directory may hold, which must fold alike; and pairs
// that must stay apart.
#include "text/spelling_fold.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace text {
namespace {

struct Pair {
  const char* typed;
  const char* stored;
  SpellingFold kind = SpellingFold::Words;
};

std::string Folded(const char* utf8, SpellingFold kind) {
  return SpellingFolded(QString::fromUtf8(utf8), kind);
}

TEST(SpellingFold, WhatTypistsLeaveOutFoldsAlike) {
  const Pair alike[] = {
      {"احمد", "أحمد"},          // hamza above alef
      {"اسلام", "إسلام"},        // hamza below alef
      {"امنة", "آمنة"},          // madda
      {"الله", "ٱلله"},          // alef wasla
      {"فاطمه", "فاطمة"},        // teh marbuta
      {"مصطفي", "مصطفى"},        // alef maksura
      {"موتمر", "مؤتمر"},        // waw with hamza
      {"هيية", "هيئة"},          // yeh with hamza
      {"محمد", "مُحَمَّد"},          // damma, fatha, shadda
      {"سعد", "سَعْد"},            // sukun
      {"شكرا", "شكراً"},          // tanween
      {"محمد", "محـــمد"},       // tatweel
      {"ﻻ", "لا"},               // the lam-alef ligature key
      {"AHMED", "ahmed"},        // letter case
      {"0501", "٠٥٠١"},          // Arabic-Indic digits
      {"0501", "۰۵۰۱"},          // Eastern Arabic-Indic digits
      {"0501 234", "٠٥٠١ ٢٣٤"},  // digits in words keep their spaces
      {"+966501234567", "+966 50 123 4567", SpellingFold::Number},
      {"0501234567", "050-123-4567", SpellingFold::Number},
      {"0501234567", "(050) 123.4567", SpellingFold::Number},
      {"0501234567", "[050] 123 4567", SpellingFold::Number},
      {"٠٥٠١٢٣", "050 123", SpellingFold::Number},
      {"0501", "050\u20131", SpellingFold::Number},  // en dash
  };
  for (const Pair& pair : alike) {
    SCOPED_TRACE(std::string(pair.typed) + " / " + pair.stored);
    EXPECT_EQ(Folded(pair.typed, pair.kind), Folded(pair.stored, pair.kind));
  }
}

TEST(SpellingFold, DifferentLettersStayApart) {
  const Pair apart[] = {
      {"محمد", "محمود"},  // another name
      {"سعد", "سعيد"},
      {"ا", "ء"},  // a lone hamza is a letter
      {"ه", "ح"},
      {"سارة علي", "سارةعلي"},                // a space in a name counts
      {"050 123", "050123"},                  // ... and in words
      {"+966", "966", SpellingFold::Number},  // "+" is part of the number
      {"0501", "0502", SpellingFold::Number},
  };
  for (const Pair& pair : apart) {
    SCOPED_TRACE(std::string(pair.typed) + " / " + pair.stored);
    EXPECT_NE(Folded(pair.typed, pair.kind), Folded(pair.stored, pair.kind));
  }
}

TEST(SpellingFold, UTF8AndUTF16FoldTheSame) {
  for (const char* text : {"أحمد سالم", "مُحَمَّد", "Élodie", "a😀a", "٠٥٠١ ٢٣٤", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    for (const SpellingFold kind : {SpellingFold::Words, SpellingFold::Number}) {
      EXPECT_EQ(SpellingFoldedUtf8(text, kind), Folded(text, kind));
    }
  }
}

// The scan that folds only what it needs answers as folding the whole text
// would, whatever the two texts hold: letters typists confuse, marks,
// separators, a letter beyond U+FFFF, malformed bytes (and tells a text
// that is the typed one from one that goes on); and its quicker
// first test by the first character passes every text that begins so.
TEST(SpellingFold, FoldedStartIsTheStartOfTheWholeFold) {
  const std::array<const char*, 14> pieces = {"أ", "ا", "إ", "ة", "ه", "ى", "ي",
                                              "ـ", "َّ",  "A", "a", " ", "-", "😀"};
  std::mt19937 random(7);
  const auto text = [&](std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += pieces[random() % pieces.size()];
    if (random() % 16 == 0) out += "\xff";
    return out;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::string stored = text(random() % 6);
    for (const SpellingFold kind : {SpellingFold::Words, SpellingFold::Number}) {
      const std::string typed = SpellingFoldedUtf8(text(random() % 4), kind);
      std::string trace = stored;
      trace += " / ";
      trace += typed;
      SCOPED_TRACE(trace);
      const std::string whole = SpellingFoldedUtf8(stored, kind);
      const bool begins = whole.starts_with(typed);
      EXPECT_EQ(SpellingFoldedStartsWith(stored, typed, kind), begins);
      const FoldedStart start = !begins          ? FoldedStart::No
                                : whole == typed ? FoldedStart::Is
                                                 : FoldedStart::Begins;
      EXPECT_EQ(SpellingFoldedStart(stored, typed, kind), start);
      if (begins) {
        EXPECT_TRUE(SpellingStartFilter(typed, kind).MayStart(stored));
      }
    }
  }
  EXPECT_FALSE(SpellingStartFilter("احمد", SpellingFold::Words).MayStart("فاطمة"));
  EXPECT_FALSE(SpellingStartFilter("0545", SpellingFold::Number).MayStart("+966 54"));
  EXPECT_TRUE(SpellingStartFilter("0545", SpellingFold::Number).MayStart(" (05) 45"));
}

// The start of a stored text that the user's text stands for, marks and all.
TEST(SpellingFold, SpelledPrefixIsTheTypedPartInTheStoredSpelling) {
  struct Case {
    const char* stored;
    const char* typed;
    qsizetype length;  // in UTF-16 units of stored; -1 when it does not begin so
    SpellingFold kind = SpellingFold::Words;
  };
  const Case cases[] = {
      {"أحمد سالم", "احمد", 4},
      {"فاطمة الزهراء", "فاطمه", 5},
      {"مُحَمَّد علي", "محم", 7},  // the shadda and fatha after the second meem
      {"مُحَمَّد علي", "مح", 4},
      {"محـــمد", "محم", 6},  // the tatweel before the meem
      {"0501 111 222", "050١", 4, SpellingFold::Number},
      {"0501 111 222", "0501111", 8, SpellingFold::Number},  // not the space after
      {"أحمد", "", 0},
      {"أحمد", "احمدي", -1},
      {"أحمد", "محمد", -1},
      {"a😀b", "A😀", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    EXPECT_EQ(SpelledPrefixLength(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed), c.kind),
              c.length);
  }
}

}  // namespace
}  // namespace text
