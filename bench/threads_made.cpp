#include "bench/threads_made.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {

std::atomic<long> made{0};

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// Defined in the program, so it stands in for the C library's in every
// library the program loads; it counts, then hands the call on.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const int result = real(thread, attributes, start, argument);
  if (result == 0) made.fetch_add(1, std::memory_order_relaxed);
  return result;
}

namespace bench {

long ThreadsMade() {
  return made.load(std::memory_order_relaxed);
}

}  // namespace bench
