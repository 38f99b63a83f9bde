// A search box over a real QComboBox: its selection rules, its list, and
// which events reach the handlers.
#include "window/toolkit/search_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "tests/support/qt_printing.h"

namespace {

class SearchBoxTest : public ::testing::Test {
 protected:
  SearchBoxTest() : combo(new QComboBox(&window)), other(new QComboBox(&window)) {
    box = new window::toolkit::SearchBox(*combo);
    other->setEditable(true);
    other->move(0, 40);
    box->OnChange([this] { changes << box->Text(); });
    box->OnClick([this](qsizetype) { clicks << box->Text(); });
    box->OnGotFocus([this] { ++focusGains; });
    window.resize(300, 100);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void Select(const QString& text, int start, int length) {
    box->SetText(text);
    box->SetSelStart(start);
    box->SetSelLength(length);
    changes.clear();
  }

  QWidget window;
  QComboBox* combo;
  QComboBox* other;
  window::toolkit::SearchBox* box;
  QStringList changes;
  QStringList clicks;
  int focusGains = 0;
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
    EXPECT_EQ(box->SelStart(), c.start) << c.name;
    EXPECT_EQ(box->SelLength(), std::min<int>(c.length, c.text.size() - c.start)) << c.name;
    box->SetSelText(c.inserted);
    EXPECT_EQ(box->Text(), c.textAfter) << c.name;
    EXPECT_EQ(box->SelStart(), c.caretAfter) << c.name;
    EXPECT_EQ(box->SelLength(), 0) << c.name;
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), c.caretAfter) << c.name;
    EXPECT_EQ(changes, c.textAfter == c.text ? QStringList() : QStringList{c.textAfter}) << c.name;
  }
}

TEST_F(SearchBoxTest, AHighlightSetByLengthHasTheCaretBeforeIt) {
  Select("abcdef", 2, 3);
  EXPECT_EQ(box->SelText(), "cde");
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);
  // Setting the start again drops the highlight.
  box->SetSelStart(4);
  EXPECT_EQ(box->SelLength(), 0);
  EXPECT_EQ(box->SelStart(), 4);
  box->SetSelStart(99);
  EXPECT_EQ(box->SelStart(), 6);
}

TEST_F(SearchBoxTest, SettingTheSameTextRaisesNoChange) {
  Select("abc", 0, 0);
  box->SetText("abc");
  EXPECT_TRUE(changes.isEmpty());
  box->SetText("abd");
  EXPECT_EQ(changes, QStringList{"abd"});
}

TEST_F(SearchBoxTest, FillingTheListRaisesNothingAndLeavesTheTextAlone) {
  Select("zz", 1, 1);
  for (const char* entry : {"pear", "apple", "fig"}) box->AddEntry(QString::fromLatin1(entry));
  QCoreApplication::processEvents();  // the list sorts itself in
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "apple");
  EXPECT_EQ(box->Text(), "zz");
  EXPECT_EQ(box->SelStart(), 1);
  EXPECT_EQ(box->SelLength(), 1);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_TRUE(clicks.isEmpty());
  EXPECT_EQ(box->Entry(2), "pear");
  EXPECT_EQ(box->FindEntry(u"F"), 1);
}

TEST_F(SearchBoxTest, KeyPressGetsTypedCharactersAndMayConsumeThem) {
  QStringList keys;
  box->OnKeyPress([&](QString& key) {
    keys << key;
    if (key != "k") key.clear();  // "k" is left to the box
  });
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_A);
  QTest::keyClick(combo, Qt::Key_K);
  QTest::keyClick(combo, Qt::Key_Backspace);
  QTest::keyClick(combo, Qt::Key_Return);
  QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QString(u'ب'), Qt::NoModifier);
  EXPECT_EQ(keys, QStringList({"a", "k", "\b", "\r", "ب"}));
  EXPECT_EQ(box->Text(), "k");
}

TEST_F(SearchBoxTest, ControlKeysAndShortcutsGoToTheEditField) {
  QStringList keys;
  box->OnKeyPress([&](QString& key) {
    keys << key;
    key.clear();
  });
  combo->setFocus();
  box->SetText("abc");
  changes.clear();
  QTest::keyClick(combo, Qt::Key_Escape);
  QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);  // select all
  QTest::keyClick(combo, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(combo, Qt::Key_Delete);
  EXPECT_EQ(box->Text(), "");
  QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_EQ(box->Text(), "abcabc");
  EXPECT_EQ(changes, QStringList({"", "abc", "abcabc"}));
  QTest::keyClick(combo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->Text(), "abc");
}

TEST_F(SearchBoxTest, GotFocusOnEachFocusGainButNotForItsOwnList) {
  for (const char* entry : {"one", "two"}) box->AddEntry(QString::fromLatin1(entry));
  other->setFocus();
  focusGains = 0;
  combo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo, Qt::Key_Tab);
  QTest::keyClick(other, Qt::Key_Tab);
  EXPECT_EQ(focusGains, 2);
  combo->showPopup();
  QCoreApplication::processEvents();
  combo->hidePopup();
  QCoreApplication::processEvents();
  EXPECT_EQ(focusGains, 2);
  EXPECT_TRUE(combo->hasFocus());
}

TEST_F(SearchBoxTest, PickingFromTheListClicksButLeavingTheBoxDoesNot) {
  for (const char* entry : {"one", "two", "three"}) box->AddEntry(QString::fromLatin1(entry));
  combo->setFocus();
  // The text equals an entry; QComboBox on its own would report that entry
  // as picked when the focus leaves.
  box->SetText("two");
  other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(clicks.isEmpty());

  combo->setFocus();
  changes.clear();
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QModelIndex three = view->model()->index(1, 0);  // one, three, two
  view->setCurrentIndex(three);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(three).center());
  EXPECT_EQ(box->Text(), "three");
  EXPECT_EQ(clicks, QStringList{"three"});
  EXPECT_EQ(changes, QStringList{"three"});

  // The same pick with the keyboard, in the open list.
  clicks.clear();
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(clicks, QStringList{"two"});
}

}  // namespace
