/*
 * Keeps one copy of the directory in use while newer reads are made to take its place. Open reads
 * on the calling thread; once SnapshotForOpen has started the watch, a change to the file leads to
 * a look on a pool thread, whose end comes back through LookFinished, and TakeFinishedReread then
 * swaps the new copy in or notes why there is none. reread_ holds one look at a time, and
 * changeSeen_ remembers changes met meanwhile. openFailure_ speaks for a closed connection,
 * rereadFailure_ for an open one.
 */
#include "store/connection.h"

#include <QFile>
#include <utility>

namespace store {
namespace {

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

Connection::Connection(QString filePath, QString readerProgram, KeyColumns keys)
    : filePath_(std::move(filePath)),
      readerProgram_(std::move(readerProgram)),
      keys_(std::move(keys)) {}

Connection::~Connection() {
  ReleaseSnapshot(current_);
}

reading::ReadRequest Connection::RequestFor(const ReadProgress& progress) const {
  reading::ReadRequest request;
  request.progress = progress;
  request.filePath = LocalPath(filePath_);
  request.readerProgram = LocalPath(readerProgram_);
  request.password = password_;
  return request;
}

void Connection::Open(const ReadProgress& progress, const std::atomic<bool>* cancelled) {
  if (IsOpen()) return;
  try {
    reading::ReadRequest request = RequestFor(progress);
    request.cancelled = cancelled;
    // Can return before the index is ready, so a failure to build it does not show here but at
    // AwaitLookups or the first lookup.
    current_ = DirectorySnapshot::Load(request, keys_, IndexBuild::Alongside);
    openFailure_.reset();
  } catch (const StoreError& e) {
    openFailure_ = e;
    throw;
  } catch (const std::exception& e) {
    // Out of memory for a huge table, mostly: still a failed open.
    openFailure_ = StoreError(StoreErrorCause::Unreadable, LocalPath(filePath_), e.what());
    throw *openFailure_;
  }
}

void Connection::AwaitLookups() const {
  if (current_) current_->Index();
}

std::shared_ptr<const DirectorySnapshot> Connection::SnapshotForOpen() {
  if (!watch_ && noticeReceiver_) StartWatching();
  TakeFinishedReread();  // a first read, perhaps
  if (!IsOpen()) {
    const std::string path = LocalPath(filePath_);
    // Empty while no open or first read has failed: the two messages tell "not tried yet" from
    // "tried, and why it failed".
    if (!openFailure_) {
      throw StoreError(StoreErrorCause::NotOpen, path, "the directory has not been opened");
    }
    throw StoreError(StoreErrorCause::NotOpen, path,
                     "the directory could not be opened (" + openFailure_->Detail() + ")");
  }
  return current_;
}

void Connection::StartWatching() {
  watch_ = std::make_unique<background::FileWatch>(filePath_, *noticeReceiver_,
                                                   [this] { FileMayHaveChanged(); });
}

void Connection::FileMayHaveChanged() {
  // Changes during a look fold into one flag: three of them lead to one further look, started by
  // LookFinished.
  if (reread_ && !reread_->IsFinished()) {
    changeSeen_ = true;  // one look at a time
    return;
  }
  // StartLook overwrites reread_, so a finished look still waiting there has to be taken in first
  // or its result would be lost.
  TakeFinishedReread();
  StartLook();
}

// Only a pool thread looks at the file: on a network folder that has
// stopped answering, even a stat would hold up the window.
void Connection::StartLook() {
  // With no copy in use, any file there is new (a missing one is not read).
  const BackgroundReread::Known known =
      IsOpen()
          ? BackgroundReread::Known{current_->Stamp(), failedStamp_, rereadFailure_.has_value()}
          : BackgroundReread::Known{};
  reread_ = BackgroundReread::Start(RequestFor(), keys_, known, noticeReceiver_,
                                    [this, alive = std::weak_ptr<const bool>(alive_)](bool news) {
                                      if (!alive.expired()) LookFinished(news);
                                    });
}

void Connection::LookFinished(bool news) {
  if (news && notice_) {
    notice_();  // takes the read in
  } else {
    // A look without news can still matter: it may have found the copy in use back in its place,
    // which clears rereadFailure_.
    TakeFinishedReread();
  }
  // If another look is already running, changeSeen_ stays set and that look's end deals with it.
  if (!changeSeen_ || (reread_ && !reread_->IsFinished())) return;
  changeSeen_ = false;
  StartLook();
}

bool Connection::TakeFinishedFirstRead(BackgroundReread& finished) {
  if (!finished.WasRead()) return false;  // still missing
  if (auto fresh = finished.TakeSnapshot()) {
    current_ = std::move(fresh);
    openFailure_.reset();
    return true;
  }
  const std::optional<StoreError> failure = finished.Failure();
  openFailure_ =
      failure ? *failure
              : StoreError(StoreErrorCause::Unreadable, LocalPath(filePath_), "no reason given");
  return true;
}

bool Connection::TakeFinishedReread() {
  if (!reread_ || !reread_->IsFinished()) return false;
  // Moving it out leaves reread_ null, so a result is taken in once and a second call returns
  // false.
  const std::shared_ptr<BackgroundReread> finished = std::move(reread_);
  if (!IsOpen()) return TakeFinishedFirstRead(*finished);
  if (!finished->WasRead()) {
    // The copy in use is back in its place: nothing is wrong any more.
    if (finished->Stamp() == current_->Stamp()) {
      rereadFailure_.reset();
      failedStamp_.reset();
    }
    return false;
  }
  if (auto fresh = finished->TakeSnapshot()) {
    // Drops this connection's hold only; cursors open on the old copy keep it alive.
    ReleaseSnapshot(current_);
    current_ = std::move(fresh);
    rereadFailure_.reset();
    failedStamp_.reset();
    return true;
  }
  const std::optional<StoreError> failure = finished->Failure();
  const std::string reason = failure ? failure->Detail() : "no reason given";
  rereadFailure_ =
      StoreError(failure ? failure->Cause() : StoreErrorCause::Unreadable, current_->FilePath(),
                 "the changed directory file could not be re-read, so the copy read "
                 "before is in use (" +
                     reason + ")");
  // Goes to the next look through Known, beside the stamp of the copy in use.
  failedStamp_ = finished->Stamp();
  return true;
}

std::optional<StoreError> Connection::Problem() const {
  if (!IsOpen()) return openFailure_;
  return rereadFailure_;
}

}  // namespace store
