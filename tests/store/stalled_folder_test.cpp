// The directory file on a folder whose server has stopped answering: every
// stat, open and read of it waits. Lookups must not: the window's thread
// never touches the file, and goes on with the copy it has; once the folder
// answers again, a changed file is read as usual.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "directory_folder.h"
#include "store/functions.h"
#include "tests/store/stalling_file_system.h"
#include "tests/support/temporary_folder.h"
#include "window/directory_setup.h"

namespace store::testing {
namespace {

constexpr int kReloadWaitMs = 60'000;
// Tells waiting from not waiting: a stalled call would wait for ever.
constexpr qint64 kNoWaitMs = 2'000;

class StalledFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backing_.Write("Name\nAlpha\n");
    folder_ =
        std::make_unique<StallingFileSystem>(backing_.FilePath().parent_path(), mountPoint_.Path());
    if (!folder_->IsMounted()) GTEST_SKIP() << "no FUSE file system here: " << folder_->WhyNot();
    store_ = std::make_unique<Functions>(
        window::DirectorySetup(QString::fromStdString(mountPoint_.Path()), RealReaderProgram()));
    store_->OpenDirectory();
  }

  void TearDown() override {
    if (folder_) folder_->Answer();
    store_.reset();
  }

  std::vector<std::optional<QString>> Names() {
    Cursor& cursor = store_->KeyCursor("Name");
    if (store_->State(cursor) == 1) store_->Close(cursor);
    store_->OpenMatches(cursor, "Name", "%");
    return ReadToEnd(*store_, cursor, "Name");
  }

  DirectoryFolder backing_;  // where the file really is
  testsupport::TemporaryFolder mountPoint_;
  std::unique_ptr<StallingFileSystem> folder_;
  std::unique_ptr<Functions> store_;
};

TEST_F(StalledFolderTest, LookupsGoOnWithTheCopyTheyHave) {
  EXPECT_EQ(Names(), (std::vector<std::optional<QString>>{QString("Alpha")}));
  folder_->Stall();
  // Until a look at the file is stuck in the folder.
  QElapsedTimer stuck;
  stuck.start();
  while (folder_->StalledCalls() == 0 && stuck.elapsed() < kReloadWaitMs) {
    Names();
    QTest::qWait(10);
  }
  ASSERT_GE(folder_->StalledCalls(), 1) << "nothing looked at the file while it was stalled";
  QElapsedTimer timer;
  timer.start();
  for (int lookup = 0; lookup < 20; ++lookup) {
    EXPECT_EQ(Names(), (std::vector<std::optional<QString>>{QString("Alpha")}));
  }
  EXPECT_LT(timer.elapsed(), kNoWaitMs);
  EXPECT_FALSE(store_->Problem().has_value());
}

TEST_F(StalledFolderTest, AChangeIsReadOnceTheFolderAnswersAgain) {
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  folder_->Stall();
  backing_.Write("Name\nBeta\n");
  Names();  // the look at the file waits in the background
  folder_->Answer();
  Names();
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_EQ(Names(), (std::vector<std::optional<QString>>{QString("Beta")}));
  EXPECT_FALSE(store_->Problem().has_value());
}

// A network folder sends no events: a file put there while it could not be
// opened is found by the look every few seconds, and read.
TEST_F(StalledFolderTest, AFileThatAppearsOnItIsRead) {
  std::filesystem::remove(backing_.FilePath());
  Functions store(
      window::DirectorySetup(QString::fromStdString(mountPoint_.Path()), RealReaderProgram()));
  EXPECT_THROW(store.OpenDirectory(), StoreError);
  Cursor& cursor = store.KeyCursor("Name");
  EXPECT_THROW(store.OpenWholeTable(cursor), StoreError);  // and the watch begins
  QSignalSpy finished(&store, &Functions::ReloadFinished);
  QTest::qWait(500);  // the watch's first look is over: the next is a timed one
  backing_.Write("Name\nBeta\n");
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_FALSE(store.Problem().has_value());
  store.OpenMatches(cursor, "Name", "%");
  EXPECT_EQ(ReadToEnd(store, cursor, "Name"),
            (std::vector<std::optional<QString>>{QString("Beta")}));
}

}  // namespace
}  // namespace store::testing
