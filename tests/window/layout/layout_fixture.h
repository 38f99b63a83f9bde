// A window laid out by BuildSearchLayout on a plain QWidget, the way the
// Search window lays itself out, for tests of how it looks.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string_view>

#include "window/layout/notice.h"
#include "window/layout/search_layout.h"

namespace layout_test {

class LaidOutWindow : public ::testing::Test {
 protected:
  LaidOutWindow()
      : window_(std::make_unique<QWidget>()),
        layout_(window::layout::BuildSearchLayout(*window_)) {}

  // The control named `name` ("Label1(3)"); fails the test when it is missing.
  template <typename Widget = QWidget>
  Widget* Control(std::string_view name) const {
    auto* found = window_->findChild<Widget*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
  }

  // Shows the window and waits until it is active, as a user would see it.
  void ShowActive() {
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // The window as drawn, one image pixel per device-independent pixel.
  QImage Picture() const {
    return window_->grab().toImage().scaled(window_->size(), Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
  }

  // `widget`'s rectangle in window coordinates.
  QRect InWindow(const QWidget& widget) const {
    return QRect(widget.mapTo(window_.get(), QPoint(0, 0)), widget.size());
  }

  std::unique_ptr<QWidget> window_;  // before layout_: the layout is built on it
  window::layout::SearchLayout layout_;
};

}  // namespace layout_test
