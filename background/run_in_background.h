// The one way the program runs work off the thread that asks for it: the
// work on a thread of the pool of its priority (worker_pool.h), its result
// in a QFuture the asker may wait on
// when it needs it, and, for RunThen, a continuation on a QObject's thread
// through that thread's event loop.
//
// When no pool thread exists or can be made, the work runs on the calling thread before
// Run or RunThen returns (at the caller's priority), and everything after
// goes as it would have: the future is ready, the continuation still comes
// through the event loop. Work that must never run on the asking thread (a
// look at a folder that may not answer, from the UI thread) says
// NoThread::Skip instead: it is then not run at all, its future is
// cancelled and the continuation never comes. Callers have no fallback of
// their own to write.
//
// The pool's threads are never joined: whatever the work needs it must own
// or share (a shared_ptr), and the program's end does not wait for it by
// itself.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace background {

// Work started by work below the window runs below it too.
enum class Priority {
  AsTheWindow,     // the user is waiting for it
  BelowTheWindow,  // the user is not waiting for it yet (thread_priority.h)
};

// What becomes of the work when no thread can be had.
enum class NoThread {
  RunHere,  // on the asking thread, before Run returns
  Skip,     // not at all: the future is cancelled
};

// One piece of work, whatever its type.
class Job {
 public:
  virtual ~Job() = default;
  virtual void Run() = 0;
  virtual void Skip() = 0;
};

// Runs `job` on a pool thread, which then destroys it; or, when no pool
// thread can be had, here or not at all as `noThread` says.
void Start(std::unique_ptr<Job> job, Priority priority, NoThread noThread);

template <typename Work>
using ResultOf = std::invoke_result_t<Work&>;

// The thread pool a QFuture asks for whenever it is waited on (to run the
// work itself if it has not begun, which ours never lets it): one that is
// never destroyed, as Qt's global one is at the program's end, when the last
// copies of the directory may still be let go of on a pool thread.
QThreadPool* PoolForWaits();

template <typename Result>
QFutureInterface<Result> InterfaceForWork() {
  QFutureInterface<Result> interface;
  interface.setThreadPool(PoolForWaits());
  return interface;
}

template <typename Work>
class WorkJob final : public Job {
 public:
  explicit WorkJob(Work work)
      : work_(std::move(work)), promise_(InterfaceForWork<ResultOf<Work>>()) {
    promise_.start();
  }
  QFuture<ResultOf<Work>> Future() { return promise_.future(); }

  void Run() override {
    try {
      if constexpr (std::is_void_v<ResultOf<Work>>) {
        work_();
      } else {
        promise_.addResult(work_());
      }
    } catch (...) {
      promise_.setException(std::current_exception());
    }
    promise_.finish();
  }

  void Skip() override {
    promise_.future().cancel();
    promise_.finish();
  }

 private:
  Work work_;
  QPromise<ResultOf<Work>> promise_;
};

// Runs work() off this thread. The future holds its result, or the
// exception it threw (rethrown by QFuture::result).
template <typename Work>
QFuture<ResultOf<Work>> Run(Work work, Priority priority = Priority::AsTheWindow,
                            NoThread noThread = NoThread::RunHere) {
  auto job = std::make_unique<WorkJob<Work>>(std::move(work));
  QFuture<ResultOf<Work>> future = job->Future();
  Start(std::move(job), priority, noThread);
  return future;
}

// Waits until the work is over, however it ended: its failure, if any, is
// for whoever takes its result.
template <typename Result>
void WaitUntilOver(QFuture<Result> future) noexcept {
  try {
    future.waitForFinished();
  } catch (...) {  // NOLINT(bugprone-empty-catch): the failure is the result's, taken elsewhere
  }
}

// As Run, then then(result) (then() for work that returns nothing) on
// `receiver`'s thread once the work is done; never once `receiver` has been
// destroyed. Call it on `receiver`'s thread. The work must not throw: there
// is nobody on the event loop to catch it.
template <typename Work, typename Then>
QFuture<ResultOf<Work>> RunThen(Work work, QObject& receiver, Then then,
                                Priority priority = Priority::AsTheWindow,
                                NoThread noThread = NoThread::RunHere) {
  using Result = ResultOf<Work>;
  Q_ASSERT(QThread::currentThread() == receiver.thread());
  // A child of the receiver, so that it goes with it; QFutureWatcher lets go
  // of the future safely whichever thread finishes it meanwhile.
  auto* watcher = new QFutureWatcher<Result>(&receiver);
  QObject::connect(watcher, &QFutureWatcherBase::finished, &receiver,
                   [watcher, then = std::move(then)]() mutable {
                     watcher->deleteLater();
                     if (watcher->isCanceled()) return;  // skipped
                     if constexpr (std::is_void_v<Result>) {
                       then();
                     } else {
                       then(watcher->result());
                     }
                   });
  QFuture<Result> future = Run(std::move(work), priority, noThread);
  watcher->setFuture(future);
  return future;
}

}  // namespace background
