// On the offscreen platform there is no input language to choose: the call
// does nothing, needs no X display, and leaves an X server that happens to be
// around alone.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "tests/keyboard/server_keyboard.h"
#include "tests/keyboard/test_x_server.h"
#include "window/keyboard/arabic_input.h"

namespace keyboard_test {
namespace {

TEST(ArabicInputOffscreen, DoesNothingWithoutAnyDisplay) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_FALSE(window::keyboard::ActivateArabicInput());
}

TEST(ArabicInputOffscreen, LeavesTheXServerNamedInDisplayAlone) {
  const TestXServer server;
  server.SetLayouts("us,ara");
  const ServerKeyboard keyboard(server.DisplayName());
  keyboard.LockGroup(0);
  setenv("DISPLAY", server.DisplayName().c_str(), 1);

  EXPECT_FALSE(window::keyboard::ActivateArabicInput());
  unsetenv("DISPLAY");
  EXPECT_EQ(keyboard.LockedGroup(), 0);
}

}  // namespace
}  // namespace keyboard_test
