// Only the three search boxes take the focus, in the order Combo1, Combo2,
// Combo3 and round again; clicking a frame or a label leaves it where it is.
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "tests/window/layout_fixture.h"
#include "window/layout_table.h"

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

TEST_F(Focus, NothingButTheSearchBoxesTakesTheFocus) {
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    bool inBox = qobject_cast<QComboBox*>(widget) != nullptr;
    for (QWidget* w = widget->parentWidget(); w && !inBox; w = w->parentWidget())
      inBox = qobject_cast<QComboBox*>(w) != nullptr;
    if (!inBox) {
      EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
    }
  }
  EXPECT_EQ(window_->focusPolicy(), Qt::NoFocus);
}

// A click on every frame and label, in the middle and at a corner, with the
// focus in Combo2: it stays there.
TEST_F(Focus, ClickingFramesAndLabelsLeavesTheFocusWhereItIs) {
  ShowActive();
  layout_.searchBoxes[1]->setFocus();
  ASSERT_EQ(FocusedBox(), QStringLiteral("Combo2"));
  for (const window::ControlSpec& entry : window::LayoutTable()) {
    if (entry.kind == window::ControlKind::ComboBox) continue;
    QWidget* control = Control(entry.name);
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

}  // namespace
}  // namespace layout_test
