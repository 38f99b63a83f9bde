#include "store/background_reread.h"

#include <thread>
#include <utility>

#include "store/background_work.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace store {
namespace {

constexpr int kRereadNiceness = 10;

}  // namespace

std::shared_ptr<BackgroundReread> BackgroundReread::Start(ReadRequest request, FileStamp stamp,
                                                          std::function<void()> finished) {
  auto job = std::make_shared<BackgroundReread>();
  job->notify_ = std::move(finished);
  request.cancelled = &ProgramEnding();
  std::thread([job, request = std::move(request), stamp, work = BackgroundWorkScope()]() mutable {
    // Declared first, so let go of last: the program's end waits for it.
    const BackgroundWorkScope held = std::move(work);
    const std::shared_ptr<BackgroundReread> self = std::move(job);
    const ReadRequest ownRequest = std::move(request);
    self->Run(ownRequest, stamp);
  }).detach();
  return job;
}

void BackgroundReread::Run(const ReadRequest& request, const FileStamp& stamp) {
#if defined(__linux__)
  // Below the UI thread: the window must not wait for a read it does not
  // need yet. The reader process started from here inherits the priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kRereadNiceness);
#endif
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
  const std::lock_guard lock(mutex_);
  snapshot_ = std::move(snapshot);
  failure_ = std::move(failure);
  finished_ = true;
  // Under the lock: Abandon cannot slip in between the test and the call.
  if (!abandoned_ && notify_) notify_();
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
