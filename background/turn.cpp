/*
 * Starts queued jobs one at a time, in order, while no urgent work is counted. Queueing a job,
 * ending a turn and releasing a held Turn each try to start the next, so no thread waits for it.
 */
#include "background/turn.h"

#include <deque>
#include <mutex>

namespace background {
namespace {

struct Turns {
  std::mutex mutex;
  bool taken = false;  // a turn's work is under way
  int urgent = 0;      // UserWaits work under way
  std::deque<std::unique_ptr<Job>> waiting;
};

Turns& TheTurns() {
  static Turns turns;
  return turns;
}

void StartNextTurnIfFree();

// A turn's work, which hands the turn on when it is over.
class TurnJob final : public Job {
 public:
  explicit TurnJob(std::unique_ptr<Job> work) : work_(std::move(work)) {}
  void Run() override {
    work_->Run();
    EndTurn();
  }
  void Skip() override {
    work_->Skip();
    EndTurn();
  }

 private:
  static void EndTurn() {
    {
      const std::lock_guard lock(TheTurns().mutex);
      TheTurns().taken = false;
    }
    StartNextTurnIfFree();
  }

  std::unique_ptr<Job> work_;
};

void StartNextTurnIfFree() {
  Turns& turns = TheTurns();
  std::unique_ptr<Job> next;
  {
    const std::lock_guard lock(turns.mutex);
    if (turns.taken || turns.urgent > 0 || turns.waiting.empty()) return;
    // Set under the same lock as the check, so two callers cannot both start a job.
    turns.taken = true;
    next = std::move(turns.waiting.front());
    turns.waiting.pop_front();
  }
  // Outside the lock: when no pool thread can be had, Start runs the job here, and its EndTurn
  // locks the mutex again.
  Start(std::make_unique<TurnJob>(std::move(next)), Priority::BelowTheWindow, NoThread::RunHere);
}

}  // namespace

Turn::Turn(Urgency /*urgency*/, std::size_t items) {
  if (items < kItemsNeedingATurn) return;
  const std::lock_guard lock(TheTurns().mutex);
  // A count, as several Turns may overlap; a turn already under way is not stopped.
  ++TheTurns().urgent;
  held_ = true;
}

Turn::~Turn() {
  if (!held_) return;
  {
    const std::lock_guard lock(TheTurns().mutex);
    --TheTurns().urgent;
  }
  StartNextTurnIfFree();
}

void QueueForATurn(std::unique_ptr<Job> job) {
  {
    const std::lock_guard lock(TheTurns().mutex);
    TheTurns().waiting.push_back(std::move(job));
  }
  StartNextTurnIfFree();
}

}  // namespace background
