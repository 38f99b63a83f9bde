#include "background/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace background {
namespace {

constexpr int kNiceness = 10;

}  // namespace

void RunBelowTheWindow() {
#if defined(__linux__)
  // On Linux a thread's nice value is its own.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
#endif
}

}  // namespace background
