#include "background/run_in_background.h"

#include "background/worker_pool.h"

namespace background {

QThreadPool* PoolForWaits() {
  static QThreadPool* const pool = new QThreadPool;
  return pool;
}

void Start(std::unique_ptr<Job> job, Priority priority, NoThread noThread) {
  if (Queue(job, priority)) return;
  // No pool thread exists or can be made: the job is still here.
  if (noThread == NoThread::Skip) {
    job->Skip();
  } else {
    job->Run();
  }
}

}  // namespace background
