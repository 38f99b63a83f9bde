// Where the controls of the Search window sit, read from the real widgets.
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/caption_label.h"
#include "window/layout/layout_table.h"

namespace layout_test {
namespace {

using window::layout::ControlKind;
using window::layout::ControlSpec;

class Geometry : public LaidOutWindow {};

TEST_F(Geometry, WindowHasTheLaidOutInnerAreaAndCannotBeResized) {
  EXPECT_EQ(window_->size(), QSize(716, 323));  // 10740 x 4845 twips
  EXPECT_EQ(window_->minimumSize(), window_->size());
  EXPECT_EQ(window_->maximumSize(), window_->size());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral(" Marvelan"));
  EXPECT_EQ(window_->objectName(), QStringLiteral("Search"));
  EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);

  const Qt::WindowFlags flags = window_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // A plain top-level window, not a tool window (which would change how
  // window managers treat it beyond the taskbar).
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
}

TEST_F(Geometry, IconCarriesEverySizeOfTheProgramIcon) {
  const QList<QSize> sizes = window_->windowIcon().availableSizes();
  for (int side : {16, 32, 48, 64, 128})
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " px missing";
}

// Every control of the table, in its container, at 15 twips a pixel. The
// self-sizing labels keep the table's top and right edge; the rest keep
// the whole rectangle.
TEST_F(Geometry, EveryControlSitsInItsContainerWhereTheTablePutsIt) {
  for (const ControlSpec& entry : window::layout::LayoutTable()) {
    SCOPED_TRACE(std::string(entry.name));
    QWidget* control = Control(entry.name);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->parentWidget(), nullptr);
    EXPECT_EQ(control->parentWidget()->objectName().toStdString(), entry.container);
    const QRect laidOut(entry.left / 15, entry.top / 15, entry.width / 15, entry.height / 15);
    if (qobject_cast<window::layout::CaptionLabel*>(control)) {
      EXPECT_EQ(control->y(), laidOut.y());
      EXPECT_EQ(control->x() + control->width(), laidOut.x() + laidOut.width());
    } else {
      EXPECT_EQ(control->geometry(), laidOut);
    }
  }
}

// A few places worked out by hand in window coordinates, so that a mistake
// in the conversion or in the nesting shows even if the table agrees with it.
TEST_F(Geometry, PanelAndSearchBoxesSitRightOfThePicture) {
  EXPECT_EQ(InWindow(*Control("Picture")), QRect(0, 0, 300, 300));
  EXPECT_EQ(InWindow(*Control("Frame1")), QRect(304, 8, 399, 299));
  EXPECT_EQ(InWindow(*Control("Frame3")), QRect(320, 32, 365, 102));
  EXPECT_EQ(InWindow(*Control("Frame4")), QRect(320, 136, 365, 155));
  EXPECT_EQ(InWindow(*Control("Combo1")), QRect(352, 48, 265, 21));
  EXPECT_EQ(InWindow(*Control("Combo2")), QRect(352, 72, 265, 21));
  EXPECT_EQ(InWindow(*Control("Combo3")), QRect(352, 96, 265, 21));
}

TEST_F(Geometry, HeaderStripIsClippedByThePanelOnBothSides) {
  ShowActive();
  auto* header = Control("Label25(3)");
  EXPECT_EQ(header->geometry(), QRect(-40, 0, 471, 17));
  // What is left visible of it is exactly the width of Frame1.
  EXPECT_EQ(header->visibleRegion().boundingRect(), QRect(40, 0, 399, 17));
}

// Each row's caption lies right of what it names, with no overlap, and
// the five values share one right edge.
TEST_F(Geometry, ValuesAndSearchBoxesStayBesideTheirCaptions) {
  struct Row {
    const char* control;
    const char* caption;
  };
  const Row rows[] = {{"Combo1", "Label1(0)"}, {"Combo2", "Label1(3)"}, {"Combo3", "Label1(6)"},
                      {"Label3", "Label1(1)"}, {"Label4", "Label1(4)"}, {"Label5", "Label1(5)"},
                      {"Label6", "Label1(8)"}, {"Label7", "Label1(2)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    const QRect control = Control(row.control)->geometry();
    const QRect caption = Control(row.caption)->geometry();
    EXPECT_LT(control.right(), caption.left());
    EXPECT_LT(std::abs(control.center().y() - caption.center().y()), 6) << "not on one row";
  }
  const int valueEdge = Control("Label3")->geometry().right();
  for (const char* value : {"Label4", "Label5", "Label6", "Label7"})
    EXPECT_EQ(Control(value)->geometry().right(), valueEdge) << value;
}

// Nothing is cut off: each caption fits its label, each label and box lies
// inside its frame, inside the frame's border. Run at QT_SCALE_FACTOR=2 too.
TEST_F(Geometry, EveryCaptionFitsItsLabelAndEveryLabelItsFrame) {
  ShowActive();
  for (const ControlSpec& entry : window::layout::LayoutTable()) {
    if (entry.kind == ControlKind::Frame || entry.name == "Label25(3)") continue;
    SCOPED_TRACE(std::string(entry.name));
    QWidget* control = Control(entry.name);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      const QFontMetricsF metrics(label->font());
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
      EXPECT_LE(metrics.height(), label->height());
    }
    const QRect inside = control->parentWidget()->rect().adjusted(2, 2, -2, -2);
    EXPECT_TRUE(inside.contains(control->geometry())) << "reaches into or past its frame";
  }
  const QFontMetricsF header(Control("Label25(3)")->font());
  EXPECT_LE(header.height(), Control("Label25(3)")->height());
  for (const char* frame : {"Frame3", "Frame4"}) {
    auto* box = Control<QGroupBox>(frame);
    EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(box->title()), box->width() - 14)
        << frame;
  }
}

}  // namespace
}  // namespace layout_test
