// main() of the tests that run Qt on their own X server: starts the server,
// points Qt at it on the xcb platform, runs the tests and stops the server
// however they end. Listing the tests (gtest_discover_tests) starts nothing.
#pragma once

#include <functional>
#include <memory>

class QGuiApplication;

namespace keyboard_test {

class TestXServer;

// The server of this test process; valid while the tests run.
TestXServer& Server();

// Waits until every request Qt has made on its X connection has reached the
// server, so that the server's state shows what the program did.
void SyncQtDisplay();

// Makes the application with `makeApp(argc, argv)` (a QGuiApplication or a
// QApplication) on a fresh server and runs every test.
int RunTestsOnOwnServer(
    int argc, char** argv,
    const std::function<std::unique_ptr<QGuiApplication>(int&, char**)>& makeApp);

}  // namespace keyboard_test
