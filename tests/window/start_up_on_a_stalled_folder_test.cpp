// The directory file on a folder that has stopped answering when the
// program starts: the read waits on the folder, the window must not. The
// progress window shows and paints, the window's thread runs its events,
// and closing the progress window ends the start-up at once, without the
// Search window. Once the folder answers again, a start-up goes on as
// usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "store/functions.h"
#include "tests/store/stalling_file_system.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace {

using store::testing::StallingFileSystem;

QWidget* ProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == u"ReadProgress" && widget->isVisible()) return widget;
  }
  return nullptr;
}

// Paint events of the progress window (and its bar and labels).
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (QObject* o = watched; o; o = o->parent()) {
        if (o->objectName() == u"ReadProgress") {
          ++paints;
          break;
        }
      }
    }
    return false;
  }
};

class StartUpOnAStalledFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folders_ / "backing");
    std::filesystem::create_directory(folders_ / "mounted");
    const QString backing = QString::fromStdString((folders_ / "backing").string());
    const QString mounted = QString::fromStdString((folders_ / "mounted").string());
    tools::mkdb::TableData table = tools::mkdb::parseCsv("Name\nAlpha\nBeta\n");
    table.name = "tel";
    tools::mkdb::writeMdb(table, store::DirectoryFilePath(backing).toStdString());
    folder_ = std::make_unique<StallingFileSystem>(folders_ / "backing", folders_ / "mounted");
    if (!folder_->IsMounted()) GTEST_SKIP() << "no FUSE file system here: " << folder_->WhyNot();
    functions_ = std::make_unique<store::Functions>(
        window::DirectorySetup(mounted, QString(MARVELAN_READER_PATH)));
    qApp->installEventFilter(&paints_);
  }

  void TearDown() override {
    qApp->removeEventFilter(&paints_);
    if (folder_) folder_->Answer();
    if (answering_.joinable()) answering_.join();
  }

  testsupport::TemporaryFolder folders_;  // the real folder, and where it is mounted
  std::unique_ptr<StallingFileSystem> folder_;
  std::unique_ptr<store::Functions> functions_;
  PaintCounter paints_;
  std::thread answering_;
};

TEST_F(StartUpOnAStalledFolder, TheProgressWindowPaintsAndClosingItEndsTheStartUp) {
  window::SearchWindow search(*functions_);
  folder_->Stall();
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
  tick.start(10);
  int paintsBeforeClose = 0;
  QElapsedTimer sinceClose;
  // Two seconds into a start-up that waits on the folder: then the user
  // closes the progress window. The folder answers again a little later,
  // as it may or may not; the start-up is over either way.
  QTimer::singleShot(2000, [&] {
    paintsBeforeClose = paints_.paints;
    EXPECT_GE(folder_->StalledCalls(), 1) << "nothing waited on the folder";
    QWidget* progress = ProgressWindow();
    ASSERT_NE(progress, nullptr) << "no progress window while the read waits";
    answering_ = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      folder_->Answer();
    });
    sinceClose.start();
    progress->close();
  });
  search.show();
  tick.stop();

  EXPECT_GT(paintsBeforeClose, 0);
  // 10 ms ticks for two seconds: the window's thread ran its events.
  EXPECT_GT(ticks, 100);
  EXPECT_TRUE(search.StartUpAbandoned());
  EXPECT_FALSE(search.isVisible());
  EXPECT_EQ(ProgressWindow(), nullptr);
  EXPECT_LT(sinceClose.elapsed(), 2000);
}

TEST_F(StartUpOnAStalledFolder, OnceTheFolderAnswersTheStartUpGoesOn) {
  window::SearchWindow search(*functions_);
  folder_->Stall();
  QTimer::singleShot(1000, [this] {
    EXPECT_GE(folder_->StalledCalls(), 1) << "nothing waited on the folder";
    EXPECT_NE(ProgressWindow(), nullptr);
    folder_->Answer();
  });
  search.show();
  EXPECT_FALSE(search.StartUpAbandoned());
  EXPECT_TRUE(search.isVisible());
  EXPECT_EQ(search.Box(0).Combo().count(), 2);
  EXPECT_FALSE(functions_->Problem().has_value());
  EXPECT_EQ(ProgressWindow(), nullptr);
}

}  // namespace
