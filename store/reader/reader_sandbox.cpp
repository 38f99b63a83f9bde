#include "store/reader/reader_sandbox.h"

#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "store/reader/address_sanitizer.h"
#include "store/reader/under_valgrind.h"

#if MARVELAN_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace store::reader {

namespace {

// One system call the filter lets through, and why reading needs it. With
// firstArgument set, only with that first argument (a file descriptor, or
// a null pointer).
struct AllowedCall {
  int number;
  std::int64_t firstArgument;
  const char* why;
};

constexpr std::int64_t kAny = -1;

// Over every real Access file and the fuzzers' files, the reader makes
// pread64, write, mmap, munmap, brk, close, futex and exit_group once shut
// in; the others are the few a reader may yet need (a realloc, a clock, a
// signal handler's return) and can do no harm with.
constexpr AllowedCall kAllowed[] = {
    {SCMP_SYS(pread64), kAny, "the file's pages"},
    {SCMP_SYS(read), kAny, "reading what is already open"},
    {SCMP_SYS(write), STDOUT_FILENO, "the frames, to the window's pipe"},
    {SCMP_SYS(write), STDERR_FILENO, "last words, to the window's pipe"},
    {SCMP_SYS(mmap), kAny, "memory: malloc's large blocks"},
    {SCMP_SYS(munmap), kAny, "memory given back"},
    {SCMP_SYS(mremap), kAny, "memory: a large block grown by realloc"},
    {SCMP_SYS(brk), kAny, "memory: malloc's heap"},
    {SCMP_SYS(close), kAny, "the file closed at the end"},
    {SCMP_SYS(exit_group), kAny, "the end"},
    {SCMP_SYS(exit), kAny, "the end of a thread"},
    {SCMP_SYS(clock_gettime), kAny, "the clock, where the vDSO falls back to the kernel"},
    {SCMP_SYS(rt_sigreturn), kAny, "the return from a signal handler"},
    // pthread_once, which the unwinder runs at the first throw, wakes any
    // waiter when it is done.
    {SCMP_SYS(futex), kAny, "glibc's run-once guards"},
};

// What the sanitizers' run times call once the reader is shut in (found the
// same way in the sanitizer build): allowed in that build only.
constexpr AllowedCall kAllowedForSanitizers[] = {
    {SCMP_SYS(sigaltstack), 0, "AddressSanitizer asks, at a throw, which stack it is on"},
    {SCMP_SYS(madvise), kAny, "AddressSanitizer keeps its shadow memory out of huge pages"},
    // UBSan's check of a dynamic type writes the object's memory into a pipe
    // of its own to learn whether it may be read.
    {SCMP_SYS(pipe2), kAny, "UBSan's type check: its pipe"},
    {SCMP_SYS(write), kAny, "UBSan's type check: the memory written into its pipe"},
    {SCMP_SYS(getpid), kAny, "a sanitizer's report, headed by the process's number"},
};

// A sanitizer that finds a fault reports it through calls the sandbox
// forbids (it opens /proc/self/maps, reads /proc/self/exe's name): in that
// build a forbidden call fails with EPERM instead, so that the report still
// comes out, its frames as file and offset.
constexpr std::uint32_t kForbidden =
    kAddressSanitizer ? SCMP_ACT_ERRNO(EPERM) : SCMP_ACT_KILL_PROCESS;

// Every file-system right each Landlock ABI knows of; a kernel refuses a
// right newer than its ABI. Debian 12's headers stop at ABI 2.
constexpr std::uint64_t kTruncate = 1ULL << 14;  // LANDLOCK_ACCESS_FS_TRUNCATE, ABI 3
constexpr std::uint64_t kIoctlDev = 1ULL << 15;  // LANDLOCK_ACCESS_FS_IOCTL_DEV, ABI 5
constexpr struct {
  int abi;
  std::uint64_t rights;
} kRightsSince[] = {
    {1, LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
            LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
            LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
            LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
            LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
            LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM},
    {2, LANDLOCK_ACCESS_FS_REFER},
    {3, kTruncate},
    {5, kIoctlDev},
};

std::string Problem(const char* what, int error) {
  return std::string("cannot ") + what + ": " + std::strerror(error);
}

bool Allow(scmp_filter_ctx filter, const AllowedCall& call) {
  if (call.firstArgument == kAny)
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call.number, 0) == 0;
  return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call.number, 1,
                          SCMP_A0_64(SCMP_CMP_EQ, std::uint64_t(call.firstArgument))) == 0;
}

// Empty when every call is allowed, else the first that could not be.
template <std::size_t N>
std::string AllowAll(scmp_filter_ctx filter, const AllowedCall (&calls)[N]) {
  for (const AllowedCall& call : calls) {
    if (!Allow(filter, call)) return std::string("cannot allow the system call for ") + call.why;
  }
  return {};
}

std::string InstallSystemCallFilter() {
  scmp_filter_ctx filter = seccomp_init(kForbidden);
  if (!filter) return "cannot make its system-call filter";
  std::string problem = AllowAll(filter, kAllowed);
  if (problem.empty() && kAddressSanitizer) problem = AllowAll(filter, kAllowedForSanitizers);
  if (const int loaded = problem.empty() ? seccomp_load(filter) : 0; loaded != 0) {
    problem = Problem("install its system-call filter", -loaded);
  }
  seccomp_release(filter);
  return problem;
}

}  // namespace

int LandlockAbi() {
  const long abi =
      syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi > 0 ? int(abi) : 0;
}

std::string DropFileSystemRights() {
  const int abi = LandlockAbi();
  if (abi == 0) return {};
  landlock_ruleset_attr rules{};
  for (const auto& since : kRightsSince) {
    if (abi >= since.abi) rules.handled_access_fs |= since.rights;
  }
  // Landlock, like seccomp, takes a process that can gain no privileges.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Problem("give up privileges", errno);
  // A ruleset that handles every right and grants none.
  const long ruleset = syscall(SYS_landlock_create_ruleset, &rules, sizeof rules, 0);
  if (ruleset < 0) return Problem("make its Landlock ruleset", errno);
  const long restricted = syscall(SYS_landlock_restrict_self, int(ruleset), 0);
  const int error = errno;
  close(int(ruleset));
  if (restricted != 0) return Problem("drop its file-system rights", error);
  return {};
}

std::string EnterSandbox() {
  // Valgrind's processor would refuse both; memcheck looks at the reading
  // itself, which is the same in or out of the sandbox.
  if (UnderValgrind()) return {};
#if MARVELAN_ADDRESS_SANITIZER
  // The sanitizers keep the process's memory map, by which their reports
  // name the file of each frame.
  __sanitizer_sandbox_on_notify(nullptr);
#endif
  if (std::string problem = DropFileSystemRights(); !problem.empty()) return problem;
  return InstallSystemCallFilter();
}

}  // namespace store::reader
