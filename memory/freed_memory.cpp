#include "memory/freed_memory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace memory {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  static std::once_flag once;
  // A fixed threshold: glibc otherwise raises it after each large free,
  // and the next large vectors then stay in the heap for good.
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  });
#endif
}

}  // namespace memory
