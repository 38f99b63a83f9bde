// The notice: nothing while it is empty; otherwise a box over the bottom of
// the picture that fits its text and covers no control.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/notice.h"

namespace layout_test {
namespace {

// Shaped as the window's notices are: what is wrong, then what to do.
const QString kNotice = QString::fromUtf8(
    "لم يُعثر على ملف الدليل dalvorin.mdb في مجلد البرنامج.\n"
    "ضع ملف الدليل dalvorin.mdb في مجلد البرنامج، في المكان المبيّن أعلاه.");
// A path longer than a line, with nowhere to break it at a blank, on a
// line of its own as one left-to-right run.
const QString kLongPath = QStringLiteral(
    "\n\u2066/home/someone/a-folder-with-a-rather-long-name/another/dalvorin.mdb\u2069");

class Notice : public LaidOutWindow {
 protected:
  window::layout::NoticeLabel* Label() const {
    return static_cast<window::layout::NoticeLabel*>(layout_.notice);
  }
};

TEST_F(Notice, EmptyNoticeDrawsNothing) {
  ShowActive();
  const QImage before = Picture();
  layout_.notice->setText(kNotice);
  EXPECT_NE(Picture(), before);
  layout_.notice->setText(QString());
  EXPECT_EQ(Picture(), before);
  EXPECT_TRUE(Label()->BoxRect().isEmpty());
}

TEST_F(Notice, NoticeSitsOverThePictureAndFitsItsText) {
  ShowActive();
  layout_.notice->setText(kNotice + kLongPath);
  const QRect box = Label()->BoxRect().translated(InWindow(*Label()).topLeft());
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(window_->rect().contains(box));
  EXPECT_FALSE(box.intersects(InWindow(*Control("Frame1")))) << "covers the panel";
  EXPECT_GT(box.bottom(), 300 - 20) << "not at the bottom of the picture";
  const QFontMetrics metrics(Label()->font());
  EXPECT_GE(box.height(), 4 * metrics.height()) << "the long path was not wrapped";
  EXPECT_LT(box.height(), Label()->height()) << "the text does not fit";
  EXPECT_GE(Label()->font().pixelSize(), 11);

  const QImage image = Picture();
  EXPECT_EQ(image.pixelColor(box.left() + 3, box.top() + 3), QColor(0xFF, 0xF3, 0xCD));
  EXPECT_EQ(Label()->focusPolicy(), Qt::NoFocus);
}

TEST_F(Notice, EachNewlineStartsALine) {
  ShowActive();
  layout_.notice->setText(QStringLiteral("a"));
  const int oneLine = Label()->BoxRect().height();
  layout_.notice->setText(QStringLiteral("a\nb"));
  EXPECT_GE(Label()->BoxRect().height(), oneLine + QFontMetrics(Label()->font()).height() - 1);
}

// The window may give the notice a tooltip with the cause in detail; it
// shows over the box only, not over the rest of the picture.
TEST_F(Notice, TooltipShowsOverTheBoxOnly) {
  ShowActive();
  layout_.notice->setText(kNotice);
  layout_.notice->setToolTip(QStringLiteral("bad page 17"));
  const auto hover = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, Label()->mapToGlobal(at));
    QApplication::sendEvent(Label(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover(QPoint(20, 20)), QString()) << "over the bare picture";
  EXPECT_EQ(hover(Label()->BoxRect().center()), QStringLiteral("bad page 17"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace layout_test
