// How a text is cut into words for finding by any word: what counts as a
// word, the article left out, spelling folded, and characters whose
// decomposition holds more than one word. The key is made from UTF-8 and
// from QString alike.
#include <gtest/gtest.h>

#include <QString>

#include "text/text_comparison.h"

namespace text {
namespace {

struct WordsCase {
  const char* text;
  const char* key;
};

TEST(WordsKey, CutsTextIntoSpelledWords) {
  const WordsCase cases[] = {
      {"أحمد سالم الخليفي", " احمد سالم خليفي"},  // the article, a hamza
      {"Al-Shammari O'Connor", " al shammari o connor"},
      {"Sara_1  x", " sara_1 x"},  // an underscore joins
      {"ال", " ال"},               // the article alone stays
      {"ال خليفي", " ال خليفي"},
      {"الـخليفي", " خليفي"},  // tatweel after the article
      {"الا", " ا"},
      {"بالخليفي", " بالخليفي"},  // not at the word's start
      {"آل سعود", " ال سعود"},
      {"مُحَمَّد", " محمد"},           // harakat and shadda
      {"٣٤٥ ابو", " 345 ابو"},     // Arabic-Indic digits
      {"ﻻزم", " لازم"},            // the lam-alef ligature
      {"ﻟﻠﻪ", " لله"},             // presentation forms
      {"⑴abc", " 1 abc"},          // a decomposition with a word inside
      {"ﷺ", " صلي له عليه وسلم"},  // one character, four words
      {"a.m. ㏂", " a m a m"},
      {"😀علي", " 😀علي"},          // beyond U+FFFF: part of the word
      {"‌زي‍ن", " زي ن"},  // joiners are between words
      {"x\xff"
       "y",
       " x y"},  // malformed UTF-8
      {"  ", ""},
      {"", ""},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WordsKey(std::string_view(c.text)), c.key);
    if (QString::fromUtf8(c.text).toUtf8() == QByteArray(c.text)) {
      EXPECT_EQ(WordsKey(QString::fromUtf8(c.text)), c.key);
    }
  }
}

TEST(WordsKey, AppendsToWhatTheKeyHolds) {
  std::string key = " x\n";
  AppendWordsKey("أحمد", key);
  AppendWordsKey("", key);
  AppendWordsKey("الخليفي.", key);
  EXPECT_EQ(key, " x\n احمد خليفي");
}

}  // namespace
}  // namespace text
