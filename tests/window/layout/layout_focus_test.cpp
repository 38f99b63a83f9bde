// Only the three search boxes take the focus on Tab, in the order Combo1,
// Combo2, Combo3 and round again; clicking a frame or a caption leaves it
// where it is, clicking a value gives it the focus so that it can be copied.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/caption_label.h"
#include "window/layout/layout_table.h"

namespace layout_test {
namespace {

class Focus : public LaidOutWindow {
 protected:
  // The search box that holds the focus (its edit field is the focus proxy).
  QString FocusedBox() const {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (auto* box = qobject_cast<QComboBox*>(w)) return box->objectName();
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                       : QStringLiteral("(nothing)");
  }
};

TEST_F(Focus, Combo1HasTheFocusWhenTheWindowOpens) {
  ShowActive();
  EXPECT_EQ(FocusedBox(), QStringLiteral("Combo1"));
}

TEST_F(Focus, TabCyclesTheThreeBoxesBothWays) {
  ShowActive();
  const char* forward[] = {"Combo2", "Combo3", "Combo1", "Combo2"};
  for (const char* next : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedBox(), QString::fromLatin1(next));
  }
  const char* backward[] = {"Combo1", "Combo3", "Combo2"};
  for (const char* next : backward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedBox(), QString::fromLatin1(next));
  }
}

bool IsValue(const window::layout::SearchLayout& layout, const QWidget* widget) {
  return std::ranges::any_of(layout.valueLabels,
                             [widget](const QWidget* value) { return value == widget; });
}

// The values take the focus on a click, so that Ctrl+C can copy from them,
// and nothing but the search boxes on Tab.
TEST_F(Focus, NothingButTheSearchBoxesTakesTheFocusOnTab) {
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    bool inBox = qobject_cast<QComboBox*>(widget) != nullptr;
    for (QWidget* w = widget->parentWidget(); w && !inBox; w = w->parentWidget())
      inBox = qobject_cast<QComboBox*>(w) != nullptr;
    if (!inBox) {
      EXPECT_EQ(widget->focusPolicy(), IsValue(layout_, widget) ? Qt::ClickFocus : Qt::NoFocus)
          << widget->objectName().toStdString();
    }
  }
  EXPECT_EQ(window_->focusPolicy(), Qt::NoFocus);
}

// A click on every frame and caption, in the middle and at a corner, with the
// focus in Combo2: it stays there.
TEST_F(Focus, ClickingFramesAndCaptionsLeavesTheFocusWhereItIs) {
  ShowActive();
  layout_.searchBoxes[1]->setFocus();
  ASSERT_EQ(FocusedBox(), QStringLiteral("Combo2"));
  for (const window::layout::ControlSpec& entry : window::layout::LayoutTable()) {
    QWidget* control = Control(entry.name);
    if (entry.kind == window::layout::ControlKind::ComboBox || IsValue(layout_, control)) continue;
    for (QPoint at : {control->rect().center(), QPoint(1, 1)}) {
      QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
      EXPECT_EQ(FocusedBox(), QStringLiteral("Combo2")) << "after a click on " << entry.name;
    }
  }
  for (QWidget* other : {Control("Picture"), window_.get()}) {
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(FocusedBox(), QStringLiteral("Combo2"));
  }
}

// From a value the user has clicked, Tab and Shift+Tab go back to the search
// boxes, and on from there only through them.
TEST_F(Focus, TabFromAClickedValueGoesToASearchBox) {
  ShowActive();
  const QStringList boxes = {QStringLiteral("Combo1"), QStringLiteral("Combo2"),
                             QStringLiteral("Combo3")};
  for (QWidget* value : layout_.valueLabels) {
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      const Qt::KeyboardModifiers modifiers =
          key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
      QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, value->rect().center());
      ASSERT_EQ(QApplication::focusWidget(), value) << value->objectName().toStdString();
      QTest::keyClick(value, key, modifiers);
      EXPECT_TRUE(boxes.contains(FocusedBox())) << FocusedBox().toStdString();
      for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        EXPECT_TRUE(boxes.contains(FocusedBox())) << FocusedBox().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace layout_test
