// Finding people as they are searched for, through the real window: a number
// in any of its forms, the last digits of a number, any word of a name or an
// organisation with or without the article, the typed text kept once nothing
// completes, and the earlier ways of finding still first where they apply.
// Each row is keys typed from the start (Combo1 has the focus) and the box's
// text and selection, the person shown and which of how many matches it is.
#include <gtest/gtest.h>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/toolkit/search_box.h"

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;

// A quarter of the numbers with the country code, as directories hold them
// (+966 is the most common code: national numbers are Saudi ones).
const char* const kDirectory =
    "Name,Work,Place,Email,Mobile\n"
    "أحمد سالم الخليفي,طبيب,وزارة التعليم,,+966 54 508 4150\n"
    "سارة محمد الخليفي,معلمة,وزارة التعليم,,0503028806\n"
    "خالد الحربي,محاسب,شركة النور,,0551234567\n"
    "ليلى 😀 علي,ممرضة,مستشفى الأمل,,00966 56 111 2233\n"
    "عمر خليفة,سائق,مصنع الشرق,,0598884150\n"
    "Ahmed Khalil,Clerk,Acme,,+44 20 7946 0958\n";

struct Row {
  const char* name;
  QString keys;
  std::size_t box;
  QString text;
  int selStart;
  int selLength;
  QString person;        // Label3, or "-" when nobody is shown
  QString matches = {};  // "١ من ٢" while one of several shows
};

TEST(FindingPeople, EachTypedTextFindsItsPerson) {
  const Row rows[] = {
      // A number in another form than the stored one: completed digit by
      // digit to the number as stored, the typed digits standing for its
      // start.
      {"national for international", "{ENTER}{ENTER}054", 2, "+966 54 508 4150", 7, 9,
       "أحمد سالم الخليفي"},
      {"the whole national number", "{ENTER}{ENTER}0545084150", 2, "+966 54 508 4150", 16, 0,
       "أحمد سالم الخليفي"},
      {"international for national", "{ENTER}{ENTER}+9665030", 2, "0503028806", 5, 5,
       "سارة محمد الخليفي"},
      {"with spaces", "{ENTER}{ENTER}+966 50 302 8806", 2, "0503028806", 10, 0,
       "سارة محمد الخليفي"},
      {"with the international prefix", "{ENTER}{ENTER}0096655", 2, "0551234567", 3, 7,
       "خالد الحربي"},
      {"Arabic-Indic digits", "{ENTER}{ENTER}٠٥٦١", 2, "00966 56 111 2233", 10, 7, "ليلى 😀 علي"},
      {"pasted in another form", "{ENTER}{ENTER}{PASTE 966-54-508-4150}", 2, "966-54-508-4150", 15,
       0, "أحمد سالم الخليفي"},
      // The last digits, as phones match a caller: the box keeps them.
      {"a tail of four digits", "{ENTER}{ENTER}4150", 2, "4150", 4, 0, "أحمد سالم الخليفي",
       "١ من ٢"},
      {"a tail of more", "{ENTER}{ENTER}84150", 2, "84150", 5, 0, "أحمد سالم الخليفي", "١ من ٢"},
      {"three digits are no tail", "{ENTER}{ENTER}150", 2, "150", 3, 0, "-"},
      // Any word, the article left out on either side; the typed text stays.
      {"a family name", "الخليفي", 0, "الخليفي", 7, 0, "أحمد سالم الخليفي", "١ من ٢"},
      {"without the article", "خليفي", 0, "خليفي", 5, 0, "أحمد سالم الخليفي", "١ من ٢"},
      {"a word's start", "خلي", 0, "خلي", 3, 0, "أحمد سالم الخليفي", "١ من ٣"},
      {"a middle word", "محمد", 0, "محمد", 4, 0, "سارة محمد الخليفي"},
      {"Latin, in another case", "khalil", 0, "khalil", 6, 0, "Ahmed Khalil"},
      {"an organisation's word", "{ENTER}التعليم", 1, "التعليم", 7, 0, "أحمد سالم الخليفي",
       "١ من ٢"},
      {"an organisation's word without hamza", "{ENTER}امل", 1, "امل", 3, 0, "ليلى 😀 علي"},
      // The earlier ways still come first.
      {"a number that begins an entry", "{ENTER}{ENTER}055", 2, "0551234567", 3, 7, "خالد الحربي"},
      {"a pattern", "%الخليفي", 0, "%الخليفي", 8, 0, "أحمد سالم الخليفي", "١ من ٢"},
      {"a name's start completes", "خا", 0, "خالد الحربي", 2, 9, "خالد الحربي"},
      {"the start of an entry pasted finds nobody", "{PASTE خال}", 0, "خال", 3, 0, "-"},
      // Bad input.
      {"letters in the mobile box", "{ENTER}{ENTER}abc", 2, "abc", 3, 0, "-"},
      {"forty digits", "{ENTER}{ENTER}1234567890123456789012345678901234567890", 2,
       "1234567890123456789012345678901234567890", 40, 0, "-"},
      {"a lone plus", "{ENTER}{ENTER}{PASTE +}", 2, "+", 1, 0, "-"},
      {"an empty box", "{ENTER}{ENTER}7{BS}", 2, "", 0, 0, "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WindowOnDirectory window(Csv(kDirectory));
    window.Type(row.keys);
    const window::toolkit::SearchBox& box = window.Window().Box(row.box);
    EXPECT_EQ(box.Text(), row.text);
    EXPECT_EQ(box.SelStart(), row.selStart);
    EXPECT_EQ(box.SelLength(), row.selLength);
    EXPECT_EQ(window.Labels()[0], row.person);
    EXPECT_EQ(window.MatchPosition(), row.matches);
  }
}

// Stepping goes through every person a word finds, in the file's order.
TEST(FindingPeople, StepsThroughThePeopleAWordFinds) {
  WindowOnDirectory window(Csv(kDirectory));
  window.Type("خلي");
  EXPECT_EQ(window.Labels()[0], "أحمد سالم الخليفي");
  window.Type("{F3}");
  EXPECT_EQ(window.Labels()[0], "سارة محمد الخليفي");
  EXPECT_EQ(window.MatchPosition(), "٢ من ٣");
  window.Type("{F3}");
  EXPECT_EQ(window.Labels()[0], "عمر خليفة");
  window.Type("{SHIFT+F3}{SHIFT+F3}");
  EXPECT_EQ(window.Labels()[0], "أحمد سالم الخليفي");
}

// The spelling fallback shows an entry's own letters while it completes; once
// nothing completes the box holds the letters typed, not the entry's.
TEST(FindingPeople, TheBoxHoldsWhatWasTypedOnceNothingCompletes) {
  WindowOnDirectory window(Csv(kDirectory));
  window.Type("ا");
  EXPECT_EQ(window.Window().Box(0).Text(), "أحمد سالم الخليفي");  // the entry's hamza
  window.Type("ل");
  EXPECT_EQ(window.Window().Box(0).Text(), "ال");
  window.Type("خليفي");
  EXPECT_EQ(window.Window().Box(0).Text(), "الخليفي");
  EXPECT_EQ(window.Labels()[0], "أحمد سالم الخليفي");
  window.Type("{BS}{BS}");
  EXPECT_EQ(window.Window().Box(0).Text(), "الخلي");
}

// Backspace removes a whole character, never half of a pair beyond U+FFFF.
TEST(FindingPeople, BackspaceRemovesACharacterBeyondTheBasicPlaneWhole) {
  WindowOnDirectory window(Csv(kDirectory));
  window.Type("ليلى {KEY 😀}");
  const window::toolkit::SearchBox& box = window.Window().Box(0);
  ASSERT_EQ(box.Text(), "ليلى 😀 علي");
  ASSERT_EQ(box.SelStart(), 7);
  window.Type("{BS}");
  // The pair went whole; what is left completes to the same entry again.
  EXPECT_EQ(box.Text(), "ليلى 😀 علي");
  EXPECT_EQ(box.SelStart(), 5);
  EXPECT_EQ(box.SelLength(), 6);
  window.Type("x{BS}{BS}");
  EXPECT_EQ(box.Text(), "ليلى 😀 علي");
  EXPECT_EQ(box.SelStart(), 4);
}

}  // namespace
