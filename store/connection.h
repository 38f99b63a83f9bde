// Connection: the program's one connection to the directory file.
//
// Opening it reads the whole table `tel` into memory; cursors work on that
// copy. The file is watched (background/file_watch.h): when it changes on
// disk, a fresh read starts in the background and the cursors go on with
// the copy they have; the new copy is taken in once it has arrived whole,
// and a read that fails keeps the last good one. A file that could not be
// opened is read in the same way once it changes (put in place, mended or
// made readable), and the connection is then open.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "background/file_watch.h"
#include "store/background_reread.h"
#include "store/directory_snapshot.h"
#include "store/key_column.h"
#include "store/read_progress.h"
#include "store/reading/read_directory.h"
#include "store/store_error.h"

namespace store {

class Connection {
 public:
  // Each read builds the lookup index for `keys`.
  Connection(QString filePath, QString readerProgram, KeyColumns keys);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool IsOpen() const { return current_ != nullptr; }
  const QString& FilePath() const { return filePath_; }

  // Reads the file; throws StoreError and stays closed when that fails.
  // An open connection stays as it is. `progress` (when set) is called on
  // this thread as rows arrive (reading::ReadRequest::progress); `cancelled`
  // stops the read (reading::ReadRequest::cancelled).
  void Open(const ReadProgress& progress = {}, const std::atomic<bool>* cancelled = nullptr);

  // The copy a cursor open works on. Takes in a finished re-read, and starts
  // the watch on the file the first time. Never touches the file. Throws
  // StoreError (NotOpen, with the reason the open failed) when closed.
  std::shared_ptr<const DirectorySnapshot> SnapshotForOpen();

  // Waits until lookups on the copy in use are ready (its search index is
  // built); throws StoreError when building it failed. Nothing when closed.
  void AwaitLookups() const;

  // Takes in a finished look at the file, if there is one; true when it
  // read the file (well or not).
  bool TakeFinishedReread();

  // Why the open failed, or why the latest re-read failed.
  std::optional<StoreError> Problem() const;

  // The password every later read pipes to its readers (nullptr: none). A
  // re-read already under way keeps the one it started with until it ends.
  void UsePassword(reading::SharedPassword password) { password_ = std::move(password); }

  // Runs on `receiver`'s thread when a re-read has finished (and never once
  // `receiver` is gone). The watch on the file starts at the first cursor
  // open after this, on the receiver's thread, once the start-up's read is
  // over.
  void SetRereadFinishedNotice(QObject& receiver, std::function<void()> notice) {
    noticeReceiver_ = &receiver;
    notice_ = std::move(notice);
  }

 private:
  reading::ReadRequest RequestFor(const ReadProgress& progress = {}) const;
  void StartWatching();
  void FileMayHaveChanged();
  void StartLook();
  void LookFinished(bool news);
  bool TakeFinishedFirstRead(BackgroundReread& finished);

  QString filePath_;
  QString readerProgram_;
  KeyColumns keys_;
  std::shared_ptr<const DirectorySnapshot> current_;
  std::optional<StoreError> openFailure_;
  std::optional<StoreError> rereadFailure_;
  std::optional<reading::FileStamp> failedStamp_;  // the file as it was when a re-read failed
  std::shared_ptr<BackgroundReread> reread_;       // a look at the file, and its read
  reading::SharedPassword password_;
  QObject* noticeReceiver_ = nullptr;
  std::function<void()> notice_;
  std::unique_ptr<background::FileWatch> watch_;
  bool changeSeen_ = false;  // while a look runs: look again once it is over
  // A look's end reaches this connection only while it lives: it comes
  // through the receiver's event loop, and the receiver may outlive the
  // connection (a directory opened in its place, this one let go of).
  // Both go on the receiver's thread.
  const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace store
