// The values could be read but not copied: a receptionist retyped a mobile
// number to dial it. Through the real window: the mouse selects a value,
// Ctrl+C or the value's own right-click menu copies it, and the real
// clipboard holds the copy; the menus speak Qt's own Arabic.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/layout/caption_label.h"
#include "window/layout/qt_translation.h"
#include "window/toolkit/search_box.h"

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;

enum class Value { Name, Work, Place, Email, Mobile };

const QString kNumber = QStringLiteral("+966 50 123 4567");
// Far wider than the details frame: shown elided.
const QString kLongPlace = QString::fromUtf8(
    "الشركة الوطنية المتحدة للتجارة والصناعة والمقاولات والاستيراد والتصدير المحدودة");

std::string Directory() {
  return "Name,Work,Place,Email,Mobile\nHind,Nurse," + kLongPlace.toStdString() +
         ",h@clinic.example," + kNumber.toStdString() + "\n";
}

class ValueCopy : public ::testing::Test {
 protected:
  ValueCopy() {
    window::layout::InstallQtArabic(*QCoreApplication::instance());
    QGuiApplication::clipboard()->clear();
    directory_.Type("H");  // completes to Hind and shows her
  }

  window::layout::CaptionLabel& Label(Value value) const {
    return directory_.Window().ValueLabel(std::size_t(value));
  }

  // Where the label's text begins on the left (the text is right-aligned).
  static qreal TextLeft(const window::layout::CaptionLabel& label) {
    return label.width() - QFontMetricsF(label.font()).horizontalAdvance(label.Caption());
  }

  static void Drag(window::layout::CaptionLabel& label, int fromX, int toX) {
    const int y = label.height() / 2;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(&label, QPoint((fromX + toX) / 2, y));
    QTest::mouseMove(&label, QPoint(toX, y));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(toX, y));
  }

  // Opens `widget`'s right-click menu, as a right click in its middle would.
  static QMenu* OpenMenu(QWidget& widget) {
    const QPoint at = widget.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    }
    return menu;
  }

  static QString Copied() { return QGuiApplication::clipboard()->text(); }

  WindowOnDirectory directory_{Csv(Directory())};
};

struct DragCase {
  const char* name;
  Value value;
  // From and to, in pixels from the left of the value's text; -1 is the
  // right end of the label.
  qreal fromX;
  qreal toX;
  QString copied;
};

TEST_F(ValueCopy, SelectedWithTheMouseAndCopiedWithCtrlC) {
  ASSERT_EQ(Label(Value::Mobile).Caption(), kNumber);
  const qreal fourCharacters = QFontMetricsF(Label(Value::Mobile).font()).horizontalAdvance("+966");
  const DragCase cases[] = {
      {"mobile_right_to_left", Value::Mobile, -1, 0, kNumber},
      {"mobile_left_to_right", Value::Mobile, 0, -1, kNumber},
      // The number reads left to right: its first characters are on the left.
      {"first_four_characters", Value::Mobile, 0, fourCharacters, QStringLiteral("+966")},
      {"e_mail", Value::Email, -1, 0, QStringLiteral("h@clinic.example")},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    window::layout::CaptionLabel& label = Label(c.value);
    const auto x = [&](qreal fromText) {
      return fromText < 0 ? label.width() - 1 : int(std::lround(TextLeft(label) + fromText));
    };
    QGuiApplication::clipboard()->clear();
    Drag(label, x(c.fromX), x(c.toX));
    EXPECT_EQ(QApplication::focusWidget(), &label) << "Ctrl+C would not reach the value";
    directory_.Type("{CTRL+C}");
    EXPECT_EQ(Copied(), c.copied);
  }
  // The focus order is the boxes' still: Tab from the value goes to one.
  directory_.Type("{TAB}");
  EXPECT_NE(directory_.FocusedBox(), -1);
}

// The organisation is elided, its whole text in the tooltip; a selection
// over the "…" copies the hidden tail too, one short of it only what shows.
TEST_F(ValueCopy, AnElidedValueCopiesWhatTheSelectionCovers) {
  window::layout::CaptionLabel& label = Label(Value::Place);
  ASSERT_EQ(label.Caption(), kLongPlace);
  ASSERT_LT(label.width(), QFontMetricsF(label.font()).horizontalAdvance(kLongPlace))
      << "not elided";
  EXPECT_EQ(label.toolTip(), kLongPlace);

  Drag(label, label.width() - 1, 0);  // Arabic: from its start on the right over the "…"
  directory_.Type("{CTRL+C}");
  EXPECT_EQ(Copied(), kLongPlace);

  Drag(label, label.width() - 1, label.width() / 2);
  directory_.Type("{CTRL+C}");
  EXPECT_FALSE(Copied().isEmpty());
  EXPECT_LT(Copied().size(), kLongPlace.size());
  EXPECT_TRUE(kLongPlace.startsWith(Copied())) << Copied().toStdString();

  directory_.Type("{CTRL+A}{CTRL+C}");
  EXPECT_EQ(Copied(), kLongPlace);
  EXPECT_EQ(label.toolTip(), kLongPlace);
}

// A right click on a value with nothing selected offers to copy the whole
// value; the menu's Copy, clicked, puts it on the clipboard.
TEST_F(ValueCopy, TheValuesMenuCopiesTheValue) {
  QMenu* menu = OpenMenu(Label(Value::Mobile));
  ASSERT_NE(menu, nullptr) << "no menu";
  QAction* copy = menu->actions().value(0);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
  EXPECT_EQ(Copied(), kNumber);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
}

bool HasArabic(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.script() == QChar::Script_Arabic; });
}
bool HasLatin(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.script() == QChar::Script_Latin; });
}

// The menus of the three boxes' edit fields and of a value: every entry's
// words Arabic (the shortcut after the tab may be "Ctrl+C"), laid out right
// to left, also over the mobile box and value, whose text reads left to
// right.
TEST_F(ValueCopy, RightClickMenusAreArabic) {
  const auto edit = [&](std::size_t box) -> QWidget& {
    return *directory_.Window().Box(box).Combo().lineEdit();
  };
  QWidget* const widgets[] = {&edit(0), &edit(1), &edit(2), &Label(Value::Mobile),
                              &Label(Value::Name)};
  for (QWidget* widget : widgets) {
    SCOPED_TRACE(widget->objectName().toStdString());
    QMenu* menu = OpenMenu(*widget);
    ASSERT_NE(menu, nullptr) << "no menu";
    int entries = 0;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++entries;
      const QString words = action->text().section(u'\t', 0, 0);
      EXPECT_TRUE(HasArabic(words)) << words.toStdString();
      EXPECT_FALSE(HasLatin(words)) << words.toStdString();
    }
    EXPECT_GE(entries, 2);
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft) << "an Arabic menu laid out left to right";
    menu->close();
    windowtest::Settle();
  }
}

}  // namespace
