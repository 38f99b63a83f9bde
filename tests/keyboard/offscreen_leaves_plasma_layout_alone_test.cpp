// Tests and tools run the window on the offscreen platform, often inside a
// developer's Plasma session: the switch must not reach for that session's
// keyboard, which has nothing to do with a window nobody sees.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <optional>

#include "tests/keyboard/headless_kwin.h"
#include "window/keyboard/arabic_input.h"

namespace keyboard_test {
namespace {

TEST(OffscreenInAPlasmaSession, LeavesPlasmasLayoutAlone) {
  std::unique_ptr<HeadlessKWin> kwin;
  try {
    kwin = std::make_unique<HeadlessKWin>("us,ara");
  } catch (const KWinCannotRun& e) {
    GTEST_SKIP() << "no headless KWin on this machine: " << e.what();
  }
  // The program's own session bus, as if the desktop had started it; Qt
  // connects to it on first use.
  setenv("DBUS_SESSION_BUS_ADDRESS", kwin->BusAddress().c_str(), 1);
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");

  EXPECT_FALSE(window::keyboard::ActivateArabicInput());
  // Anything sent would be answered long before this.
  for (int i = 0; i < 25; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_EQ(kwin->SelectedLayout(), std::optional<unsigned>(0));
}

}  // namespace
}  // namespace keyboard_test
