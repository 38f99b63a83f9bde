// The details could not be taken out of the window. On an X server of the
// test's own, with the real pointer moved through XTest: a drag from the
// details frame drops the person, as text and as a vCard, on another
// window; a drag over a value still selects in it and drops nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/details/contact_card.h"
#include "window/details/details_actions.h"
#include "window/layout/caption_label.h"

// Xlib last: its macros (Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;

// Another window taking drops of anything, as a contacts program would.
class DropTarget : public QWidget {
 public:
  DropTarget() {
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("drop target"));
    setGeometry(40, 560, 320, 200);
  }
  std::optional<QByteArray> card;
  std::optional<QString> text;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override {
    card = event->mimeData()->data(QString::fromLatin1(window::details::kContactCardType));
    text = event->mimeData()->text();
    event->acceptProposedAction();
  }
};

// The real pointer, on a connection of its own to the test's X server.
class Pointer {
 public:
  Pointer() : display_(XOpenDisplay(nullptr)) {}
  ~Pointer() {
    if (display_) XCloseDisplay(display_);
  }
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  bool Works() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }
  void MoveTo(QPoint global) {
    XTestFakeMotionEvent(display_, -1, global.x(), global.y(), CurrentTime);
    XFlush(display_);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
};

class DetailsDrag : public ::testing::Test {
 protected:
  DetailsDrag() {
    target_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&target_));
    directory_.Window().activateWindow();
    directory_.Type("{PASTE هند}");
  }

  // Presses at `from`, moves in steps to the target's middle and lets go
  // there. The moves after the first few run as timers inside the drag's
  // own event loop, which the first of them starts.
  void DragTo(QPoint from) {
    const QPoint to = target_.mapToGlobal(target_.rect().center());
    pointer_.MoveTo(from);
    QTest::qWait(100);
    pointer_.Button(true);
    QTest::qWait(100);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
      const QPoint at = from + (to - from) * step / kSteps;
      QTimer::singleShot(100 * step, [this, at] { pointer_.MoveTo(at); });
    }
    QTimer::singleShot(100 * (kSteps + 2), [this] { pointer_.Button(false); });
    // Until the drop, or long after it should have come.
    (void)QTest::qWaitFor([this] { return target_.card.has_value(); }, 100 * kSteps + 10'000);
  }

  static QPoint MiddleOf(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
  }

  Pointer pointer_;
  DropTarget target_;
  WindowOnDirectory directory_{
      Csv("Name,Work,Place,Email,Mobile\n"
          "هند,ممرضة,مستوصف الحي,hind@clinic.example,+966 50 123 4567\n")};
};

TEST_F(DetailsDrag, TheDetailsDropAsAContactCard) {
  ASSERT_TRUE(pointer_.Works()) << "no XTest on the test's X server";
  // From the name's field caption, off every value.
  const auto* caption = directory_.Window().findChild<QWidget*>(QStringLiteral("Label1(1)"));
  ASSERT_NE(caption, nullptr);
  DragTo(MiddleOf(*caption));
  ASSERT_TRUE(target_.card.has_value()) << "nothing was dropped";
  const auto actions = directory_.Window().Details().PersonAsContact();
  EXPECT_EQ(*target_.card, actions->data(QString::fromLatin1(window::details::kContactCardType)));
  EXPECT_TRUE(target_.card->contains("FN:هند")) << target_.card->toStdString();
  EXPECT_EQ(target_.text, actions->text());
}

TEST_F(DetailsDrag, ADragOverAValueSelectsInItInstead) {
  ASSERT_TRUE(pointer_.Works()) << "no XTest on the test's X server";
  window::layout::CaptionLabel& name = directory_.Window().ValueLabel(0);
  const QPoint from = name.mapToGlobal(QPoint(name.width() - 1, name.height() / 2));
  pointer_.MoveTo(from);
  QTest::qWait(100);
  pointer_.Button(true);
  QTest::qWait(100);
  pointer_.MoveTo(name.mapToGlobal(QPoint(0, name.height() / 2)));
  QTest::qWait(100);
  pointer_.Button(false);
  QTest::qWait(200);
  EXPECT_EQ(name.selectedText(), QStringLiteral("هند"));
  EXPECT_FALSE(target_.card.has_value());
}

}  // namespace
