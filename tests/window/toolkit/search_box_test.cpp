// A search box over a real QComboBox: its selection rules, its list, and
// which events reach the handlers.
#include "window/toolkit/search_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/qt_printing.h"
#include "text/text_column.h"

namespace {

// A column without NULLs: each text is present, the empty string included. The views that Text
// gives out point into texts_, so they hold only while the column lives, and n must be below
// Count().
class Texts final : public text::TextColumn {
 public:
  explicit Texts(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  std::size_t Count() const override { return texts_.size(); }
  std::optional<std::string_view> Text(std::size_t n) const override { return texts_[n]; }

 private:
  std::vector<std::string> texts_;
};

// Each test gets a fresh window with two combo boxes, and the handlers record what the box reports
// in changes_, clicks_ and focusGains_ for the test to compare.
class SearchBoxTest : public ::testing::Test {
 protected:
  // Qt's tab order follows the order of creation, so Tab goes from combo_ to other_ and then round
  // to combo_ again.
  SearchBoxTest() : combo_(new QComboBox(&window_)), other_(new QComboBox(&window_)) {
    box_ = new window::toolkit::SearchBox(*combo_);
    other_->setEditable(true);
    other_->move(0, 40);
    box_->OnChange([this] { changes_ << box_->Text(); });
    // The text is read while the click is being reported, so a recorded click also shows what the
    // box held at that moment. The entry number is ignored.
    box_->OnClick([this](qsizetype) { clicks_ << box_->Text(); });
    box_->OnGotFocus([this] { ++focusGains_; });
    window_.resize(300, 100);
    window_.show();
    window_.activateWindow();
    // A widget has the keyboard focus only in an active window, so the focus tests depend on this
    // wait. ASSERT_TRUE cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // The list as the window fills it: a column of texts, then sorted.
  void Fill(std::vector<std::string> entries) {
    box_->AddColumnEntries(std::make_shared<Texts>(std::move(entries)));
    box_->SortList();
  }

  // The length comes after the start because setting the start drops the highlight. The changes
  // are cleared last, so that a test sees only what it causes itself.
  void Select(const QString& text, int start, int length) {
    box_->SetText(text);
    box_->SetSelStart(start);
    box_->SetSelLength(length);
    changes_.clear();
  }

  // Declared before the combo boxes, since their initializers take its address. As their parent it
  // also deletes them.
  QWidget window_;
  QComboBox* combo_;
  QComboBox* other_;
  window::toolkit::SearchBox* box_;
  QStringList changes_;
  QStringList clicks_;
  int focusGains_ = 0;
};

struct SelectionCase {
  const char* name;
  QString text;
  int start, length;  // selection before
  QString inserted;   // assigned as the selected text
  QString textAfter;
  int caretAfter;
};

TEST_F(SearchBoxTest, SettingTheSelectedTextReplacesTheHighlightOrInsertsAtTheCaret) {
  // In "replace the highlight", start 1 and length 2 cover "bc"; "X" takes their place, giving
  // "aXd" with the caret at 1 + 1 = 2.
  const SelectionCase cases[] = {
      {"insert at the caret", "abcd", 2, 0, "X", "abXcd", 3},
      {"replace the highlight", "abcd", 1, 2, "X", "aXd", 2},
      {"replace with nothing", "abcd", 1, 2, "", "ad", 1},
      {"length past the end is cut at the end", "abcd", 2, 32000, "", "ab", 2},
      {"insert at the end", "ab", 2, 0, "cd", "abcd", 4},
      {"Arabic", "محمد", 1, 3, "ريم", "مريم", 4},
  };
  for (const SelectionCase& c : cases) {
    Select(c.text, c.start, c.length);
    EXPECT_EQ(box_->SelStart(), c.start) << c.name;
    // For the length of 32000 this is min(32000, 4 - 2) = 2.
    EXPECT_EQ(box_->SelLength(), std::min<int>(c.length, c.text.size() - c.start)) << c.name;
    box_->SetSelText(c.inserted);
    EXPECT_EQ(box_->Text(), c.textAfter) << c.name;
    EXPECT_EQ(box_->SelStart(), c.caretAfter) << c.name;
    EXPECT_EQ(box_->SelLength(), 0) << c.name;
    EXPECT_EQ(combo_->lineEdit()->cursorPosition(), c.caretAfter) << c.name;
    // A replacement counts as one change with the final text, not as a removal followed by an
    // insertion.
    EXPECT_EQ(changes_, c.textAfter == c.text ? QStringList() : QStringList{c.textAfter}) << c.name;
  }
}

TEST_F(SearchBoxTest, AHighlightSetByLengthHasTheCaretBeforeIt) {
  Select("abcdef", 2, 3);
  EXPECT_EQ(box_->SelText(), "cde");
  // The caret stands at the start, 2, and not at 2 + 3 = 5, where QLineEdit leaves it after a
  // selection of positive length.
  EXPECT_EQ(combo_->lineEdit()->cursorPosition(), 2);
  // Setting the start again drops the highlight.
  box_->SetSelStart(4);
  EXPECT_EQ(box_->SelLength(), 0);
  EXPECT_EQ(box_->SelStart(), 4);
  // A start past the end is cut to the text's length, here 6.
  box_->SetSelStart(99);
  EXPECT_EQ(box_->SelStart(), 6);
}

TEST_F(SearchBoxTest, SettingTheSameTextRaisesNoChange) {
  Select("abc", 0, 0);
  box_->SetText("abc");
  EXPECT_TRUE(changes_.isEmpty());
  box_->SetText("abd");
  EXPECT_EQ(changes_, QStringList{"abd"});
}

TEST_F(SearchBoxTest, FillingTheListRaisesNothingAndLeavesTheTextAlone) {
  Select("zz", 1, 1);
  Fill({"pear", "apple", "fig"});
  EXPECT_EQ(combo_->count(), 3);
  EXPECT_EQ(combo_->itemText(0), "apple");
  EXPECT_EQ(box_->Text(), "zz");
  EXPECT_EQ(box_->SelStart(), 1);
  EXPECT_EQ(box_->SelLength(), 1);
  // A plain QComboBox makes the first item inserted into an empty list current, which would put
  // "apple" in place of the typed text.
  EXPECT_EQ(combo_->currentIndex(), -1);
  EXPECT_TRUE(changes_.isEmpty());
  EXPECT_TRUE(clicks_.isEmpty());
  EXPECT_EQ(box_->Entry(2), "pear");
  // The sorted list is apple, fig, pear, so the capital "F" finds "fig" at 1 whatever its case.
  EXPECT_EQ(box_->FindEntry(u"F"), 1);
}

TEST_F(SearchBoxTest, KeyPressGetsTypedCharactersAndMayConsumeThem) {
  QStringList keys;
  box_->OnKeyPress([&](QString& key) {
    keys << key;
    if (key != "k") key.clear();  // "k" is left to the box
  });
  combo_->setFocus();
  QTest::keyClick(combo_, Qt::Key_A);
  QTest::keyClick(combo_, Qt::Key_K);
  QTest::keyClick(combo_, Qt::Key_Backspace);
  QTest::keyClick(combo_, Qt::Key_Return);
  // The letter is sent as the event's text, with no key code of its own.
  QTest::sendKeyEvent(QTest::Click, combo_, Qt::Key_unknown, QString(u'ب'), Qt::NoModifier);
  EXPECT_EQ(keys, QStringList({"a", "k", "\b", "\r", "ب"}));
  // Backspace was offered as "\b" and cleared, so it did not delete the "k".
  EXPECT_EQ(box_->Text(), "k");
}

TEST_F(SearchBoxTest, ControlKeysAndShortcutsGoToTheEditField) {
  QStringList keys;
  box_->OnKeyPress([&](QString& key) {
    keys << key;
    // Whatever reached this handler would be consumed, so the edits below work only if their keys
    // bypass it.
    key.clear();
  });
  combo_->setFocus();
  box_->SetText("abc");
  changes_.clear();
  QTest::keyClick(combo_, Qt::Key_Escape);
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);  // select all
  QTest::keyClick(combo_, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(combo_, Qt::Key_Delete);
  EXPECT_EQ(box_->Text(), "");
  QTest::keyClick(combo_, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(combo_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_EQ(box_->Text(), "abcabc");
  EXPECT_EQ(changes_, QStringList({"", "abc", "abcabc"}));
  QTest::keyClick(combo_, Qt::Key_Z, Qt::ControlModifier);
  // Each paste is an undo step of its own, so one undo takes back only the second.
  EXPECT_EQ(box_->Text(), "abc");
}

TEST_F(SearchBoxTest, GotFocusOnEachFocusGainButNotForItsOwnList) {
  Fill({"one", "two"});
  other_->setFocus();
  // Activating the window may already have given combo_ the focus, so counting starts here. The
  // mouse-reason focus is the first gain, and tabbing away and back the second.
  focusGains_ = 0;
  combo_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo_, Qt::Key_Tab);
  QTest::keyClick(other_, Qt::Key_Tab);
  EXPECT_EQ(focusGains_, 2);
  combo_->showPopup();
  QCoreApplication::processEvents();
  combo_->hidePopup();
  QCoreApplication::processEvents();
  EXPECT_EQ(focusGains_, 2);
  EXPECT_TRUE(combo_->hasFocus());
}

TEST_F(SearchBoxTest, PickingFromTheListClicksButLeavingTheBoxDoesNot) {
  Fill({"one", "two", "three"});
  combo_->setFocus();
  // The text equals an entry; QComboBox on its own would report that entry
  // as picked when the focus leaves.
  box_->SetText("two");
  other_->setFocus();
  // Lets a pick reported late, through the event queue, arrive before the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(clicks_.isEmpty());

  combo_->setFocus();
  changes_.clear();
  combo_->showPopup();
  QAbstractItemView* view = combo_->view();
  // The click needs the entry's position on screen, which is settled only once the list is shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QModelIndex three = view->model()->index(1, 0);  // one, three, two
  view->setCurrentIndex(three);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(three).center());
  EXPECT_EQ(box_->Text(), "three");
  EXPECT_EQ(clicks_, QStringList{"three"});
  EXPECT_EQ(changes_, QStringList{"three"});

  // The same pick with the keyboard, in the open list.
  clicks_.clear();
  combo_->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // The list opens at the current entry, "three" in row 1, so one Down reaches "two" in row 2.
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(clicks_, QStringList{"two"});
}

}  // namespace
