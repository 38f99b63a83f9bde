// Whether the reader runs under Valgrind (the memcheck test of
// tests/reader/), whose simulated processor knows neither seccomp nor
// Landlock and keeps the hard limit of open files for itself. Natively this
// is always false: the check is a sequence of instructions that does nothing
// on a real processor, whatever a file makes the reader do.
#pragma once

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace store::reader {

inline bool UnderValgrind() {
#if defined(RUNNING_ON_VALGRIND)
  return RUNNING_ON_VALGRIND != 0;
#else
  return false;
#endif
}

}  // namespace store::reader
