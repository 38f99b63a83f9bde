#include "background/run_in_background.h"

#include <system_error>
#include <thread>

#include "background/thread_priority.h"

namespace background {

void Start(std::unique_ptr<Job> job, Priority priority, NoThread noThread) {
  // The thread is handed the job by its address and owns it from its first
  // line: a thread that cannot be started must leave the job here to run.
  Job* const handed = job.get();
  try {
    std::thread([handed, priority] {
      const std::unique_ptr<Job> own(handed);
      if (priority == Priority::BelowTheWindow) RunBelowTheWindow();
      own->Run();
    }).detach();
  } catch (const std::system_error&) {
    if (noThread == NoThread::Skip) {
      job->Skip();
    } else {
      job->Run();
    }
    return;
  }
  (void)job.release();  // the thread's now, and perhaps already gone
}

}  // namespace background
