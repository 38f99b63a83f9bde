// A directory file that changes while the program runs: the watch on it
// (begun by the first cursor open) sees the change and starts a re-read in
// the background, and lookups go on with the copy they have; the new copy is
// taken in when it has arrived whole, and a failed re-read keeps the old one.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "directory_folder.h"
#include "store/functions.h"

namespace store::testing {
namespace {

using Values = std::vector<std::optional<QString>>;

constexpr int kReloadWaitMs = 60'000;

class RereadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("Name\nAlpha\n");
    // A wrapper around the real reader that counts its runs and, once told
    // to, takes its time or hangs.
    script_ = folder_.Folder() + "/counting-reader";
    QFile file(script_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString dir = folder_.Folder();
    file.write(QString("#!/bin/sh\n"
                       "echo run >> '%1/runs'\n"
                       "if [ -e '%1/hang' ]; then exec /bin/sleep 12; fi\n"
                       "if [ -e '%1/slow' ]; then /bin/sleep 1; fi\n"
                       "exec '%2' \"$@\"\n")
                   .arg(dir, RealReaderProgram())
                   .toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    store_ = folder_.MakeFunctions(script_);
    store_->OpenDirectory();
  }

  Values Names() {
    Cursor& cursor = store_->KeyCursor("Name");
    if (store_->State(cursor) == 1) store_->Close(cursor);
    store_->OpenMatches(cursor, "Name", "%");
    return ReadToEnd(*store_, cursor, "Name");
  }

  int ReaderRuns() const {
    QFile runs(folder_.Folder() + "/runs");
    if (!runs.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(runs.readAll().count('\n'));
  }

  void Touch(const char* name) const {
    QFile marker(folder_.Folder() + "/" + name);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  }

  DirectoryFolder folder_;
  QString script_;
  std::unique_ptr<Functions> store_;
};

TEST_F(RereadTest, ReplacedFileIsReadInTheBackgroundAndTakenIn) {
  Cursor& before = store_->KeyCursor("Place");
  store_->OpenWholeTable(before);
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  folder_.Write("Name\nBeta\nGamma\n");

  EXPECT_EQ(Names(), (Values{QString("Alpha")}));  // the re-read does not hold it up
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_EQ(Names(), (Values{QString("Beta"), QString("Gamma")}));
  EXPECT_FALSE(store_->Problem().has_value());
  // A cursor opened before keeps the rows it was opened on.
  EXPECT_EQ(ReadToEnd(*store_, before, "Name"), (Values{QString("Alpha")}));
  EXPECT_EQ(ReaderRuns(), 2);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(RereadTest, DamagedReplacementKeepsTheLastGoodCopy) {
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  folder_.WriteBytes("Name\nthis is not a database\n");
  EXPECT_EQ(Names(), (Values{QString("Alpha")}));
  ASSERT_TRUE(finished.wait(kReloadWaitMs));

  EXPECT_EQ(Names(), (Values{QString("Alpha")}));
  const std::optional<StoreError> problem = store_->Problem();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->Cause(), StoreErrorCause::NotADatabase);
  EXPECT_NE(problem->Detail().find("re-read"), std::string::npos) << problem->Detail();
  // The same damaged file is not read again at every lookup.
  Names();
  QTest::qWait(300);
  EXPECT_EQ(finished.count(), 1);

  // Once it is whole again, it is read and the problem is gone.
  folder_.Write("Name\nDelta\n");
  Names();
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_EQ(Names(), (Values{QString("Delta")}));
  EXPECT_FALSE(store_->Problem().has_value());
}

// The file in use moved aside, a damaged one in its place, then the first
// moved back: it is the copy in use again, and the problem is gone.
TEST_F(RereadTest, ProblemEndsWhenTheFileInUseIsPutBack) {
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  const std::filesystem::path file = folder_.FilePath();
  const std::filesystem::path aside = file.string() + ".aside";
  std::filesystem::rename(file, aside);
  folder_.WriteBytes("Name\nthis is not a database\n");
  Names();
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  ASSERT_TRUE(store_->Problem().has_value());

  std::filesystem::rename(aside, file);
  EXPECT_EQ(Names(), (Values{QString("Alpha")}));
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_FALSE(store_->Problem().has_value());
  EXPECT_EQ(ReaderRuns(), 1);  // the file put back is not read again
}

TEST_F(RereadTest, RemovedFileKeepsTheLastGoodCopy) {
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  std::filesystem::remove(folder_.FilePath());
  Names();
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_EQ(Names(), (Values{QString("Alpha")}));
  ASSERT_TRUE(store_->Problem().has_value());
  EXPECT_EQ(store_->Problem()->Cause(), StoreErrorCause::NotFound);
}

TEST_F(RereadTest, OnlyOneRereadRunsAtATime) {
  QSignalSpy finished(store_.get(), &Functions::ReloadFinished);
  Touch("slow");
  folder_.Write("Name\nBeta\n");
  Names();  // begins the watch, whose first look starts a re-read
  folder_.Write("Name\nGamma\n");
  Names();  // while one runs, no second one beside it
  ASSERT_TRUE(finished.wait(kReloadWaitMs));
  EXPECT_EQ(ReaderRuns(), 2);
  // The first look at the file, on a pool thread, may have come after the
  // second write and read the newer file already; if not, the change seen
  // while it ran is read once it is over.
  const bool readTheNewerFile = Names() == Values{QString("Gamma")};
  if (!readTheNewerFile) {
    ASSERT_TRUE(finished.wait(kReloadWaitMs));
  }
  EXPECT_EQ(ReaderRuns(), readTheNewerFile ? 2 : 3);
  EXPECT_EQ(Names(), (Values{QString("Gamma")}));
}

// A directory opened in place of this one takes the re-read notices; the
// one let go of, whose look at its changed file is still under way, must not
// hear of that look's end (it came through the first one's event loop, to
// a connection gone: a use after free the sanitizers caught).
TEST_F(RereadTest, ALookEndingAfterItsDirectoryWasLetGoOfReachesNobody) {
  Touch("slow");
  folder_.Write("Name\nBeta\n");
  Names();  // begins the watch, whose first look starts a slow re-read
  QElapsedTimer started;
  started.start();
  while (ReaderRuns() < 2 && started.elapsed() < kReloadWaitMs) QTest::qWait(10);
  ASSERT_EQ(ReaderRuns(), 2);

  DirectoryFolder other;
  other.Write("Name\nZaid\n");
  std::unique_ptr<Functions> opened = other.MakeFunctions();
  opened->OpenDirectory();
  store_->SwapDirectory(*opened);
  opened.reset();      // the first directory, its re-read under way, goes
  QTest::qWait(2000);  // the slow reader's second and more

  EXPECT_EQ(Names(), (Values{QString("Zaid")}));
}

// The window may close while a re-read hangs; Functions must go at once.
// (The bound only tells waiting from not waiting: the reader here hangs for
// longer. The process's own end waits for the read, so that it does not
// find the program's static objects gone; that wait is short here.)
TEST_F(RereadTest, EndingDoesNotWaitForAHangingReread) {
  Touch("hang");
  folder_.Write("Name\nBeta\n");
  EXPECT_EQ(Names(), (Values{QString("Alpha")}));
  QElapsedTimer timer;
  timer.start();
  store_.reset();
  EXPECT_LT(timer.elapsed(), 10'000);
}

}  // namespace
}  // namespace store::testing
