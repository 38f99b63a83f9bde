// The notice: nothing while it is empty; otherwise a box over the bottom of
// the picture that fits its text and covers no control.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "tests/window/layout_fixture.h"
#include "window/notice.h"

namespace layout_test {
namespace {

const QString kNotice = QString::fromUtf16(
    u"\u062A\u0639\u0630\u0651\u0631 \u0641\u062A\u062D \u062F\u0644\u064A\u0644 "
    u"\u0627\u0644\u0647\u0627\u062A\u0641: \u0627\u0644\u0645\u0644\u0641 "
    u"\u063A\u064A\u0631 \u0645\u0648\u062C\u0648\u062F ");
// A path longer than a line, with nowhere to break it at a blank.
const QString kLongPath =
    QStringLiteral("/home/someone/a-folder-with-a-rather-long-name/another/dalvorin.mdb");

class Notice : public LaidOutWindow {
 protected:
  window::NoticeLabel* notice() const { return static_cast<window::NoticeLabel*>(layout_.notice); }
};

TEST_F(Notice, EmptyNoticeDrawsNothing) {
  ShowActive();
  const QImage before = Picture();
  layout_.notice->setText(kNotice);
  EXPECT_NE(Picture(), before);
  layout_.notice->setText(QString());
  EXPECT_EQ(Picture(), before);
  EXPECT_TRUE(notice()->boxRect().isEmpty());
}

TEST_F(Notice, NoticeSitsOverThePictureAndFitsItsText) {
  ShowActive();
  layout_.notice->setText(kNotice + kLongPath);
  const QRect box = notice()->boxRect().translated(InWindow(*notice()).topLeft());
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(window_->rect().contains(box));
  EXPECT_FALSE(box.intersects(InWindow(*Control("Frame1")))) << "covers the panel";
  EXPECT_GT(box.bottom(), 300 - 20) << "not at the bottom of the picture";
  const QFontMetrics metrics(notice()->font());
  EXPECT_GE(box.height(), 2 * metrics.height()) << "the long path was not wrapped";
  EXPECT_LT(box.height(), notice()->height()) << "the text does not fit";
  EXPECT_GE(notice()->font().pixelSize(), 11);

  const QImage image = Picture();
  EXPECT_EQ(image.pixelColor(box.left() + 3, box.top() + 3), QColor(0xFF, 0xF3, 0xCD));
  EXPECT_EQ(notice()->focusPolicy(), Qt::NoFocus);
}

TEST_F(Notice, EachNewlineStartsALine) {
  ShowActive();
  layout_.notice->setText(QStringLiteral("a"));
  const int oneLine = notice()->boxRect().height();
  layout_.notice->setText(QStringLiteral("a\nb"));
  EXPECT_GE(notice()->boxRect().height(), oneLine + QFontMetrics(notice()->font()).height() - 1);
}

// The window may give the notice a tooltip with the cause in detail; it
// shows over the box only, not over the rest of the picture.
TEST_F(Notice, TooltipShowsOverTheBoxOnly) {
  ShowActive();
  layout_.notice->setText(kNotice);
  layout_.notice->setToolTip(QStringLiteral("bad page 17"));
  const auto hover = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, notice()->mapToGlobal(at));
    QApplication::sendEvent(notice(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover(QPoint(20, 20)), QString()) << "over the bare picture";
  EXPECT_EQ(hover(notice()->boxRect().center()), QStringLiteral("bad page 17"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace layout_test
