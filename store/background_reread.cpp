#include "store/background_reread.h"

#include <utility>

#include "background/run_in_background.h"
#include "background/worker_pool.h"
#include "store/background_work.h"

namespace store {
std::shared_ptr<BackgroundReread> BackgroundReread::Start(reading::ReadRequest request,
                                                          KeyColumns keys, Known known,
                                                          QObject* receiver,
                                                          std::function<void(bool)> finished) {
  auto job = std::make_shared<BackgroundReread>();
  request.cancelled = &ProgramEnding();
  // The program's end does not wait for the look at the file, which may
  // never return; only for the read after it. The window must not wait for
  // a read it does not need yet: the reader process started from there
  // inherits the thread's lower priority.
  auto work = [job, request = std::move(request), keys = std::move(keys), known] {
    return job->Run(request, keys, known);
  };
  // Never here when no thread can be had: the asker is the UI thread, and
  // the look may not return. The next change seen asks again.
  constexpr auto kPriority = background::Priority::BelowTheWindow;
  constexpr auto kNoThread = background::NoThread::Skip;
  const QFuture<bool> look = receiver ? background::RunThen(
                                            std::move(work), *receiver,
                                            [finished = std::move(finished)](bool hasNews) {
                                              if (finished) finished(hasNews);
                                            },
                                            kPriority, kNoThread)
                                      : background::Run(std::move(work), kPriority, kNoThread);
  if (look.isCanceled()) job->Finish(false);
  return job;
}

bool BackgroundReread::Run(const reading::ReadRequest& request, const KeyColumns& keys,
                           const Known& known) {
  reading::FileStamp stamp;
  // A folder that has stopped answering holds the stat, not the pool.
  background::WhileBlocked([&] { stamp = reading::StampOf(request.filePath); });
  {
    const std::lock_guard lock(mutex_);
    stamp_ = stamp;
  }
  if (stamp == known.inUse || stamp == known.failed) {
    // Nothing to read. The copy in use back in its place ends a failure.
    Finish(false);
    return stamp == known.inUse && known.failing;
  }
  const std::optional<BackgroundWorkScope> work = BackgroundWorkScope::UnlessEnding();
  if (!work) return false;  // the program is ending: it must not find this read under way
  std::shared_ptr<const DirectorySnapshot> snapshot;
  std::optional<StoreError> failure;
  try {
    // The index is built here too, so taking the copy in costs the UI
    // thread nothing but a pointer swap.
    snapshot = DirectorySnapshot::Load(request, keys, IndexBuild::Now, stamp);
    // Taken in before its number keys are made, the copy would hold the
    // first lookup by a number, and the details of every person shown,
    // until they are.
    background::WhileBlocked([&] { snapshot->Index().AwaitNumberKeys(); });
  } catch (const StoreError& e) {
    failure = e;
  } catch (const std::exception& e) {
    failure = StoreError(StoreErrorCause::Unreadable, request.filePath, e.what());
  }
  {
    const std::lock_guard lock(mutex_);
    snapshot_ = std::move(snapshot);
    failure_ = std::move(failure);
  }
  Finish(true);
  return true;
}

void BackgroundReread::Finish(bool read) {
  const std::lock_guard lock(mutex_);
  read_ = read;
  finished_ = true;
}

bool BackgroundReread::WasRead() const {
  const std::lock_guard lock(mutex_);
  return read_;
}

reading::FileStamp BackgroundReread::Stamp() const {
  const std::lock_guard lock(mutex_);
  return stamp_;
}

bool BackgroundReread::IsFinished() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

std::shared_ptr<const DirectorySnapshot> BackgroundReread::TakeSnapshot() {
  const std::lock_guard lock(mutex_);
  return std::move(snapshot_);
}

std::optional<StoreError> BackgroundReread::Failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace store
