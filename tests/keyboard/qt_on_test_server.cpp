#include "tests/keyboard/qt_on_test_server.h"

#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "tests/keyboard/test_x_server.h"

// Xlib last: its macros (Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>

namespace keyboard_test {
namespace {
TestXServer* server = nullptr;
}

TestXServer& Server() {
  return *server;
}

void SyncQtDisplay() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  ASSERT_NE(x11->display(), nullptr);
  XSync(x11->display(), False);
}

int RunTestsOnOwnServer(
    int argc, char** argv,
    const std::function<std::unique_ptr<QGuiApplication>(int&, char**)>& makeApp) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  std::optional<TestXServer> ownServer;
  try {
    ownServer.emplace();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "cannot start the test X server: %s\n", e.what());
    return 1;
  }
  server = &*ownServer;
  setenv("DISPLAY", ownServer->DisplayName().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // A desktop session's bus (Plasma's layout service on it) would take the
  // switch away from the test's X server, and change the desktop's layout.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/marvelan-tests-have-no-bus", 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  int result = 1;
  {
    const std::unique_ptr<QGuiApplication> app = makeApp(argc, argv);
    result = RUN_ALL_TESTS();
  }
  server = nullptr;
  return result;
}

}  // namespace keyboard_test
