// Typing into the window as a user does, against small directory files: each
// scenario is keys in, and out the text and selection of one box, which box
// has the focus, and the five value labels.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/layout/caption_label.h"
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

// One name in two letter cases: the list holds Ali, Ali, ALI (equal texts
// side by side, in the order first added), and a lookup of either finds all
// three rows.
const char* const kCases =
    "Name,Work,Place,Email,Mobile\n"
    "Ali,first,P1,,01\n"
    "ALI,second,P2,,02\n"
    "Ali,third,P3,,03\n";
const Labels kAliFirst{"Ali", "first", "P1", "-", "01"};
const Labels kAliSecond{"ALI", "second", "P2", "-", "02"};
const Labels kAliThird{"Ali", "third", "P3", "-", "03"};

// Three people named خالد الحربي, three at وزارة الصحة, values holding "["
// and "_", and spellings with hamza and teh marbuta. Names in list order:
// أحمد سالم, خالد الحربي x3 (entries 1 to 3), سعد الحربي, فاطمة الزهراء.
// Organisations: شركة_النور, مصنع [الشرق] للأغذية, وزارة الصحة x3
// (entries 2 to 4), وزارة المالية. Mobiles: 0501 111 222, 0502 ... 0506.
const char* const kCrowd =
    "Name,Work,Place,Email,Mobile\n"
    "أحمد سالم,طبيب,وزارة الصحة,ahmad@x.example,0501 111 222\n"
    "فاطمة الزهراء,ممرضة,وزارة الصحة,,0502\n"
    "خالد الحربي,محاسب,وزارة المالية,,0503\n"
    "سعد الحربي,مهندس,مصنع [الشرق] للأغذية,,0504\n"
    "خالد الحربي,سائق,وزارة الصحة,,0505\n"
    "خالد الحربي,حارس,شركة_النور,,0506\n";
const Labels kAhmad{"أحمد سالم", "طبيب", "وزارة الصحة", "ahmad@x.example", "0501 111 222"};
const Labels kFatima{"فاطمة الزهراء", "ممرضة", "وزارة الصحة", "-", "0502"};
const Labels kKhalidAccountant{"خالد الحربي", "محاسب", "وزارة المالية", "-", "0503"};
const Labels kSaad{"سعد الحربي", "مهندس", "مصنع [الشرق] للأغذية", "-", "0504"};
const Labels kKhalidDriver{"خالد الحربي", "سائق", "وزارة الصحة", "-", "0505"};
const Labels kKhalidGuard{"خالد الحربي", "حارس", "شركة_النور", "-", "0506"};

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
  QString matches = {};  // "٢ من ٣" while one of several matches shows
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
       kSaraEngineer,
       "١ من ٢"},
      {"letter case in the lookup",
       kPeople,
       "sara ali",
       {0, "sara ali", 8, 0},
       0,
       kSaraEngineer,
       "١ من ٢"},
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
      {"by organisation", kPeople, "{ENTER}Ac", {1, "Acme", 2, 2}, 1, kSaraEngineer, "١ من ٢"},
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
       kMohammed,
       "١ من ٢"},
      {"arrow key in the closed box", kPeople, "{DOWN}", {0, "100%", 4, 0}, 0, kAnalyst},
      // A column without a value shows "-", not the value of the person
      // shown before.
      {"NULL shows the no-value mark",
       kPeople,
       "Sar{ENTER}Be",
       {1, "Beta Co", 2, 5},
       1,
       kAnalyst,
       "١ من ٢"},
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

      // A lookup that finds nobody shows nobody, not the person found before.
      {"no match after a match", kCrowd, "فx", {0, "فx", 2, 0}, 0, kNothingShown},
      {"a bad pattern after a match", kCrowd, "ف[", {0, "ف[", 2, 0}, 0, kNothingShown},
      // Values holding wildcards find themselves, completed and picked.
      {"a value with [ completed",
       kCrowd,
       "{ENTER}مص",
       {1, "مصنع [الشرق] للأغذية", 2, 18},
       1,
       kSaad},
      {"a value with [ picked",
       kCrowd,
       "{ENTER}{OPEN}{PICK 1}",
       {1, "مصنع [الشرق] للأغذية", 20, 0},
       1,
       kSaad},
      {"a value with _ completed", kCrowd, "{ENTER}ش", {1, "شركة_النور", 1, 9}, 1, kKhalidGuard},
      // Equal entries: each is its own person, in the file's order.
      {"typing shows the first of equal names",
       kCrowd,
       "خ",
       {0, "خالد الحربي", 1, 10},
       0,
       kKhalidAccountant,
       "١ من ٣"},
      {"the second of equal entries picked by mouse",
       kCrowd,
       "{OPEN}{PICK 2}",
       {0, "خالد الحربي", 11, 0},
       0,
       kKhalidDriver,
       "٢ من ٣"},
      {"the last of equal entries picked by keys",
       kCrowd,
       "{OPEN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}",
       {0, "خالد الحربي", 11, 0},
       0,
       kKhalidGuard,
       "٣ من ٣"},
      {"a pick, then the next match",
       kCrowd,
       "{OPEN}{PICK 2}{F3}",
       {0, "خالد الحربي", 11, 0},
       0,
       kKhalidGuard,
       "٣ من ٣"},
      // Equal entries are equal to the letter: the other case is another run.
      {"the second of equal entries among other cases",
       kCases,
       "{OPEN}{PICK 1}",
       {0, "Ali", 3, 0},
       0,
       kAliThird,
       "٣ من ٣"},
      {"an entry in another case shows its own row",
       kCases,
       "{OPEN}{PICK 2}",
       {0, "ALI", 3, 0},
       0,
       kAliSecond,
       "٢ من ٣"},
      {"the first of equal entries",
       kCases,
       "{OPEN}{PICK 0}",
       {0, "Ali", 3, 0},
       0,
       kAliFirst,
       "١ من ٣"},
      // Stepping through the matches, from the box and with the mouse.
      {"F3 shows the next match",
       kCrowd,
       "خ{F3}",
       {0, "خالد الحربي", 1, 10},
       0,
       kKhalidDriver,
       "٢ من ٣"},
      {"past the last match comes the first",
       kCrowd,
       "خ{F3}{F3}{F3}",
       {0, "خالد الحربي", 1, 10},
       0,
       kKhalidAccountant,
       "١ من ٣"},
      {"before the first match comes the last",
       kCrowd,
       "خ{SHIFT+F3}",
       {0, "خالد الحربي", 1, 10},
       0,
       kKhalidGuard,
       "٣ من ٣"},
      {"the mouse steps both ways",
       kCrowd,
       "خ{NEXT}{NEXT}{PREVIOUS}",
       {0, "خالد الحربي", 1, 10},
       0,
       kKhalidDriver,
       "٢ من ٣"},
      {"a wildcard with many matches",
       kCrowd,
       "%الحربي{F3}",
       {0, "%الحربي", 7, 0},
       0,
       kSaad,
       "٢ من ٤"},
      {"one match shows no count", kCrowd, "س", {0, "سعد الحربي", 1, 9}, 0, kSaad},
      // The list follows the text: it opens at the entry completed to, and
      // Up and Down step from there.
      // The entries read alike, so the text and its highlight stay.
      {"Down after a completion is the next person of that text",
       kCrowd,
       "{ENTER}و{DOWN}",
       {1, "وزارة الصحة", 1, 10},
       1,
       kFatima,
       "٢ من ٣"},
      {"Up after the next person is the first again",
       kCrowd,
       "{ENTER}و{DOWN}{UP}",
       {1, "وزارة الصحة", 1, 10},
       1,
       kAhmad,
       "١ من ٣"},
      {"the opened list starts at the entry completed to",
       kCrowd,
       "{ENTER}و{OPEN}{DOWN}{ENTER}",
       {1, "وزارة الصحة", 1, 0},
       1,
       kFatima,
       "٢ من ٣"},
      {"a text that begins no entry opens the list at the next one",
       kCrowd,
       "ت{OPEN}{ENTER}",
       {0, "خالد الحربي", 11, 0},
       0,
       kKhalidAccountant,
       "١ من ٣"},
      // Arabic as it is typed: hamza, teh marbuta, Arabic-Indic digits,
      // the separators of telephone numbers.
      {"a bare alef finds the hamza", kCrowd, "احمد", {0, "أحمد سالم", 4, 5}, 0, kAhmad},
      {"heh for teh marbuta", kCrowd, "فاطمه", {0, "فاطمة الزهراء", 5, 8}, 0, kFatima},
      {"a pasted spelling finds the person",
       kCrowd,
       "{PASTE فاطمه الزهراء}",
       {0, "فاطمه الزهراء", 13, 0},
       0,
       kFatima},
      {"Arabic-Indic digits in the mobile box",
       kCrowd,
       "{ENTER}{ENTER}٠٥٠١",
       {2, "0501 111 222", 4, 8},
       2,
       kAhmad},
      {"a number typed without its spaces",
       kCrowd,
       "{ENTER}{ENTER}0501111",
       {2, "0501 111 222", 8, 4},
       2,
       kAhmad},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    WindowOnDirectory window(Csv(s.directory));
    window.Type(s.keys);
    const window::toolkit::SearchBox& box = window.Window().Box(s.after.box);
    EXPECT_EQ(box.Text(), s.after.text);
    EXPECT_EQ(box.SelStart(), s.after.selStart);
    EXPECT_EQ(box.SelLength(), s.after.selLength);
    EXPECT_EQ(window.FocusedBox(), s.focus);
    const Labels labels = window.Labels();
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], s.labels[i]) << i;
    EXPECT_EQ(window.MatchPosition(), s.matches);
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
  ASSERT_EQ(window.Window().Box(0).EntryCount(), 40001);
  window.Type("zz");
  EXPECT_EQ(window.Window().Box(0).Text(), "zz last");
  EXPECT_EQ(window.Labels()[1], "far down");
  window.Type("{CTRL+A}{BS}n13999");
  EXPECT_EQ(window.Window().Box(0).Text(), "n139990");
  EXPECT_EQ(window.Window().Box(0).SelLength(), 1);
  EXPECT_EQ(window.Labels()[1], "w39990");
}

// E-mail addresses and mobile numbers read left to right: lookups and typing
// leave them as left-to-right runs.
TEST(Typing, LeftToRightValuesStayLeftToRight) {
  WindowOnDirectory window(Csv(kPeople));
  window.Type("Sar{ENTER}{ENTER}+");
  EXPECT_EQ(window.Window().Box(2).Combo().lineEdit()->layoutDirection(), Qt::LeftToRight);
  EXPECT_TRUE(window.Window().ValueLabel(3).isLeftToRight());
  EXPECT_TRUE(window.Window().ValueLabel(4).isLeftToRight());
  EXPECT_FALSE(window.Window().ValueLabel(0).isLeftToRight());
}

}  // namespace
