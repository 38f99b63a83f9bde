// Typing into the window as a user does, against small directory files: each
// scenario is keys in, and out the text and selection of one box, which box
// has the focus, and the five value labels.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "tests/window/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/caption_label.h"
#include "window/toolkit/search_box.h"

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;
using Labels = std::array<QString, 5>;

// Entries abc (entry 0), abd, abxyz.
const char* const kAbc =
    "Name,Work,Place,Email,Mobile\n"
    "abd,second,P2,abd@x.example,0502\n"
    "abc,first,P1,abc@x.example,0501\n"
    "abxyz,third,P3,abxyz@x.example,0503\n";
const Labels kAbcRow{"abc", "first", "P1", "abc@x.example", "0501"};
const Labels kAbdRow{"abd", "second", "P2", "abd@x.example", "0502"};

// Names in list order: 100%, 1000 Club, محمد علي, مريم, Badr, Omar, Sam_X,
// Sara Ali, Sara Ali. Organisations: شركة الأفق ×2, Acme ×2, Beta Co ×2,
// Club House, Johnson & Johnson, School. Mobiles: +966 50 123 4567, 0509,
// 0510, 0511, 0512, 0520, 0555, 0590.
const char* const kPeople =
    "Name,Work,Place,Email,Mobile\n"
    "1000 Club,Host,Club House,club@x.example,0590\n"
    "Sara Ali,Engineer,Acme,sara@acme.example,+966 50 123 4567\n"
    "Sam_X,Guard,Johnson & Johnson,a&b@example.org,0510\n"
    "Sara Ali,Teacher,School,sara2@school.example,0509\n"
    "100%,Analyst,Beta Co,,0511\n"
    "Badr,Driver,Beta Co,badr@beta.example,0512\n"
    "محمد علي,مهندس,شركة الأفق,m@ufuq.example,0555\n"
    "مريم,معلمة,شركة الأفق,,\n"
    "Omar,Clerk,Acme,omar@acme.example,0520\n";
const Labels kClub{"1000 Club", "Host", "Club House", "club@x.example", "0590"};
const Labels kSaraEngineer{"Sara Ali", "Engineer", "Acme", "sara@acme.example", "+966 50 123 4567"};
const Labels kSam{"Sam_X", "Guard", "Johnson & Johnson", "a&b@example.org", "0510"};
const Labels kAnalyst{"100%", "Analyst", "Beta Co", "-", "0511"};
const Labels kBadr{"Badr", "Driver", "Beta Co", "badr@beta.example", "0512"};
const Labels kMohammed{"محمد علي", "مهندس", "شركة الأفق", "m@ufuq.example", "0555"};
const Labels kMaryam{"مريم", "معلمة", "شركة الأفق", "-", "-"};

// One person: ليلى is entry 0 and the only one.
const char* const kLayla =
    "Name,Work,Place,Email,Mobile\n"
    "ليلى,ممرضة,مستشفى,layla@x.example,0533\n";
const Labels kLaylaRow{"ليلى", "ممرضة", "مستشفى", "layla@x.example", "0533"};

const Labels kNothingShown{"-", "-", "-", "-", "-"};

struct BoxState {
  std::size_t box;
  QString text;
  int selStart;
  int selLength;
};

struct Scenario {
  const char* name;
  const char* directory;
  QString keys;  // typed from the start, where Combo1 has the focus
  BoxState after;
  int focus;
  Labels labels;
};

TEST(Typing, EachScenarioLeavesTheBoxFocusAndLabels) {
  const Scenario scenarios[] = {
      // The list search examines entry 0 last.
      {"later entry offered before entry 0", kAbc, "a", {0, "abd", 1, 2}, 0, kAbdRow},
      {"entry 0 when no later entry begins so", kAbc, "abc", {0, "abc", 3, 0}, 0, kAbcRow},
      // Typed part in the user's case, completed part in the entry's; the
      // typed character replaces the highlight and completion runs again.
      {"letter case of typed and appended parts", kPeople, "SA", {0, "SAm_X", 2, 3}, 0, kSam},
      {"two people with one name: the first",
       kPeople,
       "Sar",
       {0, "Sara Ali", 3, 5},
       0,
       kSaraEngineer},
      {"letter case in the lookup", kPeople, "sara ali", {0, "sara ali", 8, 0}, 0, kSaraEngineer},
      {"Arabic typing", kPeople, "مر", {0, "مريم", 2, 2}, 0, kMaryam},
      {"text an input method commits is typed a character at a time",
       kPeople,
       "{IME مر}",
       {0, "مريم", 2, 2},
       0,
       kMaryam},
      // Backspace.
      {"Backspace at a highlight grows it leftwards", kAbc, "ab{BS}", {0, "abd", 1, 2}, 0, kAbdRow},
      {"Backspace in the middle cuts everything after",
       kAbc,
       "xyz{LEFT}{BS}",
       {0, "x", 1, 0},
       0,
       kNothingShown},
      {"Backspace at position 0 is the box's own",
       kAbc,
       "xy{HOME}{BS}",
       {0, "xy", 0, 0},
       0,
       kNothingShown},
      // The empty box matches nobody, so nobody is shown.
      {"Backspace at 0 with all highlighted deletes it",
       kAbc,
       "a{CTRL+A}{BS}",
       {0, "", 0, 0},
       0,
       kNothingShown},
      {"Backspace down to an empty box", kAbc, "a{BS}", {0, "", 0, 0}, 0, kNothingShown},
      // Texts that begin no entry, and typing in the middle.
      {"a text that begins no entry", kPeople, "q", {0, "q", 1, 0}, 0, kNothingShown},
      // "abyzx" is nobody's name.
      {"completed at the caret, not at the end",
       kAbc,
       "ax{LEFT}b",
       {0, "abyzx", 2, 2},
       0,
       kNothingShown},
      // Enter: the text stays, the focus moves on to the next box.
      {"Enter moves on to Combo2", kAbc, "a{ENTER}", {0, "abd", 3, 0}, 1, kAbdRow},
      {"Enter twice reaches Combo3", kAbc, "{ENTER}{ENTER}", {0, "", 0, 0}, 2, kNothingShown},
      {"Enter in Combo3 comes back to Combo1",
       kAbc,
       "{ENTER}{ENTER}{ENTER}",
       {0, "", 0, 0},
       0,
       kNothingShown},
      // Lookups by the other two columns show the first person in the file.
      {"by organisation", kPeople, "{ENTER}Ac", {1, "Acme", 2, 2}, 1, kSaraEngineer},
      {"by mobile", kPeople, "{ENTER}{ENTER}051", {2, "0510", 3, 1}, 2, kSam},
      {"entry 0 of the mobiles",
       kPeople,
       "{ENTER}{ENTER}+",
       {2, "+966 50 123 4567", 1, 15},
       2,
       kSaraEngineer},
      // "100%" is a stored name: it finds its own person, not 1000 Club.
      {"an entry holding a wildcard", kPeople, "100%", {0, "100%", 4, 0}, 0, kAnalyst},
      // Picks from the list raise Click; so does an arrow key in the closed box.
      {"mouse pick in the open list",
       kPeople,
       "{ENTER}{OPEN}{PICK 7}",
       {1, "Johnson & Johnson", 17, 0},
       1,
       kSam},
      // The open list starts at its first entry.
      {"keyboard pick in the open list",
       kPeople,
       "{ENTER}{OPEN}{DOWN}{ENTER}",
       {1, "شركة الأفق", 10, 0},
       1,
       kMohammed},
      {"arrow key in the closed box", kPeople, "{DOWN}", {0, "100%", 4, 0}, 0, kAnalyst},
      // A column without a value shows "-", not the value of the person
      // shown before.
      {"NULL shows the no-value mark", kPeople, "Sar{ENTER}Be", {1, "Beta Co", 2, 5}, 1, kAnalyst},
      // Control characters are not typed; the edit field's shortcuts work,
      // and what they change is looked up.
      {"Escape inserts nothing", kAbc, "a{ESC}", {0, "abd", 1, 2}, 0, kAbdRow},
      {"pasted text is looked up, not completed",
       kPeople,
       "{PASTE Badr}",
       {0, "Badr", 4, 0},
       0,
       kBadr},
      {"pasted start of a name", kPeople, "{PASTE Bad}", {0, "Bad", 3, 0}, 0, kNothingShown},
      {"cut and undo", kAbc, "a{CTRL+A}{CTRL+X}{CTRL+Z}", {0, "abd", 0, 3}, 0, kAbdRow},
      {"copy, then paste over the selection",
       kAbc,
       "ab{CTRL+A}{CTRL+C}{END}{CTRL+V}",
       {0, "abdabd", 6, 0},
       0,
       kNothingShown},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    WindowOnDirectory window(Csv(s.directory));
    window.Type(s.keys);
    const toolkit::SearchBox& box = window.window().Box(s.after.box);
    EXPECT_EQ(box.Text(), s.after.text);
    EXPECT_EQ(box.SelStart(), s.after.selStart);
    EXPECT_EQ(box.SelLength(), s.after.selLength);
    EXPECT_EQ(window.FocusedBox(), s.focus);
    const Labels labels = window.Labels();
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], s.labels[i]) << i;
  }
}

// Entry numbers past what 16 bits count: completion still finds the first
// entry in examination order, however far down the list it lies.
TEST(Typing, ListsLongerThanSixteenBitEntryNumbers) {
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  for (int i = 0; i < 40000; ++i) {
    csv += "n" + std::to_string(100000 + i) + ",w" + std::to_string(i) + ",p,e,m\n";
  }
  csv += "zz last,far down,p,e,m\n";
  WindowOnDirectory window(Csv(csv));
  ASSERT_EQ(window.window().Box(0).EntryCount(), 40001);
  window.Type("zz");
  EXPECT_EQ(window.window().Box(0).Text(), "zz last");
  EXPECT_EQ(window.Labels()[1], "far down");
  window.Type("{CTRL+A}{BS}n13999");
  EXPECT_EQ(window.window().Box(0).Text(), "n139990");
  EXPECT_EQ(window.window().Box(0).SelLength(), 1);
  EXPECT_EQ(window.Labels()[1], "w39990");
}

// E-mail addresses and mobile numbers read left to right: lookups and typing
// leave them as left-to-right runs.
TEST(Typing, LeftToRightValuesStayLeftToRight) {
  WindowOnDirectory window(Csv(kPeople));
  window.Type("Sar{ENTER}{ENTER}+");
  EXPECT_EQ(window.window().Box(2).Combo().lineEdit()->layoutDirection(), Qt::LeftToRight);
  EXPECT_TRUE(window.window().ValueLabel(3).isLeftToRight());
  EXPECT_TRUE(window.window().ValueLabel(4).isLeftToRight());
  EXPECT_FALSE(window.window().ValueLabel(0).isLeftToRight());
}

}  // namespace
