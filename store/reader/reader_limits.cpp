#include "store/reader/reader_limits.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "store/reader/address_sanitizer.h"
#include "store/reader/under_valgrind.h"

namespace store::reader {

namespace {

// Where soft equals hard, the process cannot raise the limit again without privilege.
bool Cap(int resource, rlim_t soft, rlim_t hard) {
  const rlimit value{soft, hard};
  return setrlimit(resource, &value) == 0;
}

// Valgrind refuses any new hard limit of open files: under it only the soft
// one is set.
bool CapOpenFiles(rlim_t files) {
  rlimit now{};
  if (UnderValgrind() && getrlimit(RLIMIT_NOFILE, &now) == 0)
    return Cap(RLIMIT_NOFILE, files, now.rlim_max);
  return Cap(RLIMIT_NOFILE, files, files);
}

}  // namespace

std::string ApplySelfLimits(const SelfLimits& limits) {
  const rlim_t cpu = limits.cpuSeconds;
  const rlim_t memory = limits.addressSpaceBytes;
  struct Step {
    const char* what;
    bool (*apply)(rlim_t cpu, rlim_t memory);
  };
  static constexpr Step kSteps[] = {
      // SIGXCPU at the soft limit, SIGKILL a second later.
      {"CPU time", [](rlim_t c, rlim_t) { return Cap(RLIMIT_CPU, c, c + 1); }},
      // AddressSanitizer reserves terabytes of address space for its shadow
      // memory: in that build the address space is not capped.
      {"address space", [](rlim_t, rlim_t m) { return kAddressSanitizer || Cap(RLIMIT_AS, m, m); }},
      {"file size", [](rlim_t, rlim_t) { return Cap(RLIMIT_FSIZE, 0, 0); }},
      {"core size", [](rlim_t, rlim_t) { return Cap(RLIMIT_CORE, 0, 0); }},
      {"process count", [](rlim_t, rlim_t) { return Cap(RLIMIT_NPROC, 0, 0); }},
      {"open files", [](rlim_t, rlim_t) { return CapOpenFiles(64); }},
      {"locked memory", [](rlim_t, rlim_t) { return Cap(RLIMIT_MEMLOCK, 0, 0); }},
      {"privileges", [](rlim_t, rlim_t) { return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0; }},
      {"lifetime", [](rlim_t, rlim_t) { return prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) == 0; }},
      {"dumps", [](rlim_t, rlim_t) { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }},
  };
  for (const Step& step : kSteps) {
    if (!step.apply(cpu, memory)) {
      return std::string("cannot limit its ") + step.what + ": " + std::strerror(errno);
    }
  }
  return {};
}

}  // namespace store::reader
