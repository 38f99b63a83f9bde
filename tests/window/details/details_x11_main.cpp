// main() of the details' tests that need a real X server: the clipboard
// read by another program, links handed to the desktop, a drag.
#include <QApplication>

#include "tests/keyboard/qt_on_test_server.h"

int main(int argc, char** argv) {
  return keyboard_test::RunTestsOnOwnServer(
      argc, argv, [](int& count, char** arguments) -> std::unique_ptr<QGuiApplication> {
        return std::make_unique<QApplication>(count, arguments);
      });
}
