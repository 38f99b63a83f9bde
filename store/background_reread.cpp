#include "store/background_reread.h"

#include <thread>
#include <utility>

#include "background/thread_priority.h"
#include "store/background_work.h"

namespace store {
std::shared_ptr<BackgroundReread> BackgroundReread::Start(reading::ReadRequest request, Known known,
                                                          std::function<void()> finished) {
  auto job = std::make_shared<BackgroundReread>();
  job->notify_ = std::move(finished);
  request.cancelled = &ProgramEnding();
  // The program's end does not wait for the look at the file, which may
  // never return; only for the read after it.
  std::thread([job, request = std::move(request), known]() mutable {
    const std::shared_ptr<BackgroundReread> self = std::move(job);
    const reading::ReadRequest ownRequest = std::move(request);
    self->Run(ownRequest, known);
  }).detach();
  return job;
}

void BackgroundReread::Run(const reading::ReadRequest& request, const Known& known) {
  const reading::FileStamp stamp = reading::StampOf(request.filePath);
  {
    const std::lock_guard lock(mutex_);
    stamp_ = stamp;
  }
  if (stamp == known.inUse || stamp == known.failed) {
    // Nothing to read. The copy in use back in its place ends a failure.
    Finish(false, stamp == known.inUse && known.failing);
    return;
  }
  const std::optional<BackgroundWorkScope> work = BackgroundWorkScope::UnlessEnding();
  if (!work) return;  // the program is ending: it must not find this read under way
  // The window must not wait for a read it does not need yet. The reader
  // process started from here inherits the priority.
  background::RunBelowTheWindow();
  std::shared_ptr<const DirectorySnapshot> snapshot;
  std::optional<StoreError> failure;
  try {
    // The index is built here too, so taking the copy in costs the UI
    // thread nothing but a pointer swap.
    snapshot = DirectorySnapshot::Load(request, IndexBuild::Now, stamp);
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
  Finish(true, true);
}

void BackgroundReread::Finish(bool read, bool news) {
  const std::lock_guard lock(mutex_);
  read_ = read;
  finished_ = true;
  // Under the lock: Abandon cannot slip in between the test and the call.
  if (news && !abandoned_ && notify_) notify_();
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

void BackgroundReread::Abandon() {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  notify_ = nullptr;
}

}  // namespace store
