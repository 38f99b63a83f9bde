// The threads background work runs on: at most one per core the process
// may use for each priority, made when work is waiting and none is free,
// and kept for the next work (starting a thread per job cost a thread per
// lookup). Work of the lower priority runs on threads of its own, niced
// (thread_priority.h), since a thread's nice value cannot be lowered again
// without privilege.
//
// A pool thread that waits for other work (the shares of a read, a turn, a
// stat on a folder that may not answer) says so with WhileBlocked, so that
// another thread may run meanwhile and waiting work never waits for a
// thread held by its own waiter.
#pragma once

#include <functional>
#include <memory>

#include "background/run_in_background.h"

namespace background {

// Queues `job` on the pool of `priority`. False when no pool thread exists
// for it or can be made: the job is handed back, untouched.
bool Queue(std::unique_ptr<Job>& job, Priority priority);

// Runs wait() on this thread, which does not count as busy meanwhile when it
// is a pool thread.
void WhileBlocked(const std::function<void()>& wait);

// Whether this thread runs work of Priority::BelowTheWindow: the work it
// starts runs below the window as well.
bool OnAThreadBelowTheWindow();

// Threads the pools have made so far (for the benchmarks).
int PoolThreadsMade();

}  // namespace background
