// What the Search window tells an X11 window manager: no taskbar entry, a
// fixed size, an ordinary (not a utility) window with no minimise or maximise
// button. Runs Qt on the xcb platform against a private Xvfb.
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "tests/keyboard/qt_on_test_server.h"
#include "window/layout/search_layout.h"

// Xlib last: its macros (Bool, Status) break Qt headers included after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace layout_test {
namespace {

Display* QtDisplay() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

Atom Intern(const char* name) {
  return XInternAtom(QtDisplay(), name, False);
}

// The 32-bit items of a window property, empty when it is not set.
std::vector<unsigned long> Property(const QWidget& window, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(QtDisplay(), window.winId(), Intern(name), 0, 1024, False, type,
                         &actualType, &format, &count, &remaining, &data) == Success &&
      data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

bool Contains(const std::vector<unsigned long>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), Intern(name)) != atoms.end();
}

class WindowManagerHints : public ::testing::Test {
 protected:
  WindowManagerHints() : layout_(window::layout::BuildSearchLayout(window_)) {}

  void Show() {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    keyboard_test::SyncQtDisplay();
  }

  QWidget window_;
  window::layout::SearchLayout layout_;
};

TEST_F(WindowManagerHints, WindowStaysOutOfTheTaskbarEachTimeItIsShown) {
  Show();
  EXPECT_TRUE(Contains(Property(window_, "_NET_WM_STATE", XA_ATOM), "_NET_WM_STATE_SKIP_TASKBAR"));
  window_.hide();
  keyboard_test::SyncQtDisplay();
  Show();
  const auto states = Property(window_, "_NET_WM_STATE", XA_ATOM);
  EXPECT_TRUE(Contains(states, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_EQ(std::count(states.begin(), states.end(), Intern("_NET_WM_STATE_SKIP_TASKBAR")), 1);
}

TEST_F(WindowManagerHints, WindowIsAnOrdinaryWindowOfFixedSize) {
  Show();
  const auto types = Property(window_, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  EXPECT_TRUE(Contains(types, "_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_FALSE(Contains(types, "_NET_WM_WINDOW_TYPE_UTILITY"));

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(QtDisplay(), window_.winId(), &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize);
  ASSERT_TRUE(hints.flags & PMaxSize);
  const qreal scale = window_.devicePixelRatioF();
  EXPECT_EQ(hints.min_width, int(716 * scale));
  EXPECT_EQ(hints.min_height, int(323 * scale));
  EXPECT_EQ(hints.max_width, hints.min_width);
  EXPECT_EQ(hints.max_height, hints.min_height);
}

// The Motif hints, which window managers read for the buttons of the title
// bar: flags, functions, decorations.
TEST_F(WindowManagerHints, TitleBarHasACloseButtonButNoMinimiseOrMaximise) {
  Show();
  const auto motif = Property(window_, "_MOTIF_WM_HINTS", Intern("_MOTIF_WM_HINTS"));
  ASSERT_GE(motif.size(), 3u) << "no _MOTIF_WM_HINTS";
  constexpr unsigned long kFunctionsGiven = 1, kDecorationsGiven = 2;
  constexpr unsigned long kAll = 1, kMinimize = 8, kMaximize = 16, kClose = 32;
  ASSERT_TRUE(motif[0] & kFunctionsGiven);
  const unsigned long functions = motif[1];
  EXPECT_FALSE(functions & kAll) << "all functions allowed";
  EXPECT_FALSE(functions & kMinimize);
  EXPECT_FALSE(functions & kMaximize);
  EXPECT_TRUE(functions & kClose);
  if (motif[0] & kDecorationsGiven) {
    constexpr unsigned long kDecorMinimize = 32, kDecorMaximize = 64;
    EXPECT_FALSE(motif[2] & (kAll | kDecorMinimize | kDecorMaximize));
  }
}

}  // namespace
}  // namespace layout_test

int main(int argc, char** argv) {
  return keyboard_test::RunTestsOnOwnServer(
      argc, argv, [](int& count, char** args) -> std::unique_ptr<QGuiApplication> {
        return std::make_unique<QApplication>(count, args);
      });
}
