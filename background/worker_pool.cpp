#include "background/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "background/give_way.h"
#include "background/pieces.h"
#include "background/thread_priority.h"

namespace background {

int UsableCores() {
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }();
  return cores;
}

namespace {

// The pool of one priority. Never destroyed: its threads are detached and
// may be blocked on a folder that does not answer when the program ends.
class Pool {
 public:
  explicit Pool(Priority priority) : priority_(priority), bound_(UsableCores()) {}

  bool Queue(std::unique_ptr<Job>& job) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    work_.notify_one();
    if (NeedsAThread() && !MakeThread() && threads_ == blocked_) {
      job = std::move(jobs_.back());  // no thread will ever take it
      jobs_.pop_back();
      return false;
    }
    return true;
  }

  void Block() {
    const std::lock_guard lock(mutex_);
    --busy_;
    ++blocked_;
    work_.notify_one();
    if (NeedsAThread()) MakeThread();  // else one of the others takes the work in time
  }

  void Unblock() {
    const std::lock_guard lock(mutex_);
    ++busy_;  // past the bound for a moment, perhaps: the others wait
    --blocked_;
  }

  int ThreadsMade() const {
    const std::lock_guard lock(mutex_);
    return made_;
  }

 private:
  // Under the lock: more work waits than idle threads will take, and the
  // threads that are not blocked are fewer than the cores.
  bool NeedsAThread() const {
    const int free = idle_ + starting_;
    return static_cast<int>(jobs_.size()) > free && busy_ + free < bound_;
  }

  // Under the lock. False when no thread can be had.
  bool MakeThread() {
    try {
      std::thread([this] { Serve(); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    ++threads_;
    ++starting_;
    ++made_;
    return true;
  }

  void Serve();

  const Priority priority_;
  const int bound_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::unique_ptr<Job>> jobs_;
  int threads_ = 0;
  int idle_ = 0;
  int starting_ = 0;  // made, not yet waiting for work
  int busy_ = 0;
  int blocked_ = 0;
  int made_ = 0;
};

thread_local Pool* tPool = nullptr;
thread_local bool tBelowTheWindow = false;

void Pool::Serve() {
  tPool = this;
  if (priority_ == Priority::BelowTheWindow) {
    RunBelowTheWindow();
    tBelowTheWindow = true;
  }
  std::unique_lock lock(mutex_);
  --starting_;
  for (;;) {
    ++idle_;
    work_.wait(lock, [this] { return !jobs_.empty() && busy_ < bound_; });
    --idle_;
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    lock.unlock();
    job->Run();
    job.reset();
    lock.lock();
    --busy_;
    if (!jobs_.empty()) work_.notify_one();
  }
}

Pool& PoolOf(Priority priority) {
  static Pool* const window = new Pool(Priority::AsTheWindow);
  static Pool* const below = new Pool(Priority::BelowTheWindow);
  return priority == Priority::BelowTheWindow ? *below : *window;
}

// One loop's pieces, shared with the pool jobs that help with them: a job
// that starts once every piece is taken touches nothing of the loop.
struct Pieces {
  Pieces(std::size_t pieces, const std::function<void(std::size_t)>& work)
      : count(pieces), piece(work) {}

  void RunSome() {
    for (;;) {
      GiveWay();
      const std::size_t taken = next.fetch_add(1);
      if (taken >= count) return;
      piece(taken);
      Done();
    }
  }

  void Done() {
    const std::lock_guard lock(mutex);
    if (++finished == count) allDone.notify_all();
  }

  void WaitForAll() {
    std::unique_lock lock(mutex);
    allDone.wait(lock, [this] { return finished == count; });
  }

  const std::size_t count;
  const std::function<void(std::size_t)>& piece;
  std::atomic<std::size_t> next{1};  // piece 0 is the asker's
  std::mutex mutex;
  std::condition_variable allDone;
  std::size_t finished = 0;
};

class PiecesJob final : public Job {
 public:
  explicit PiecesJob(std::shared_ptr<Pieces> pieces) : pieces_(std::move(pieces)) {}
  void Run() override { pieces_->RunSome(); }
  void Skip() override {}

 private:
  std::shared_ptr<Pieces> pieces_;
};

// A helper for the loop's pieces on the pool; false when none can be had.
bool QueueAHelper(const std::shared_ptr<Pieces>& pieces) {
  try {
    std::unique_ptr<Job> job = std::make_unique<PiecesJob>(pieces);
    return Queue(job, tBelowTheWindow ? Priority::BelowTheWindow : Priority::AsTheWindow);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void RunPieces(std::size_t count, const std::function<void(std::size_t)>& piece) {
  if (count == 0) return;
  std::shared_ptr<Pieces> pieces;
  try {
    pieces = std::make_shared<Pieces>(count, piece);
  } catch (const std::bad_alloc&) {
    for (std::size_t i = 0; i < count; ++i) piece(i);  // no room for helpers: all here
    return;
  }
  // Each helper takes piece after piece: more helpers than cores would only
  // find nothing left.
  const std::size_t helpers = std::min(count, static_cast<std::size_t>(UsableCores())) - 1;
  for (std::size_t helper = 0; helper < helpers; ++helper) {
    if (!QueueAHelper(pieces)) break;
  }
  GiveWay();
  piece(0);
  pieces->Done();
  pieces->RunSome();
  WhileBlocked([&] { pieces->WaitForAll(); });
}

bool Queue(std::unique_ptr<Job>& job, Priority priority) {
  if (tBelowTheWindow) priority = Priority::BelowTheWindow;
  return PoolOf(priority).Queue(job);
}

void WhileBlocked(const std::function<void()>& wait) {
  Pool* const pool = tPool;
  if (!pool) {
    wait();
    return;
  }
  pool->Block();
  struct Unblock {
    Pool* pool;
    ~Unblock() { pool->Unblock(); }
  } const unblock{pool};
  wait();
}

bool OnAThreadBelowTheWindow() {
  return tBelowTheWindow;
}

int PoolThreadsMade() {
  return PoolOf(Priority::AsTheWindow).ThreadsMade() +
         PoolOf(Priority::BelowTheWindow).ThreadsMade();
}

}  // namespace background
