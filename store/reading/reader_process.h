// Runs marvelan-reader as a child process and hands its stdout to a
// consumer as it arrives, within limits: a wall-time watchdog, a cap on the
// bytes of stdout, the tail of stderr kept up to a byte cap. The child is
// always killed (if still running) and reaped before this returns or throws.
//
// Blocking, and safe to call from any thread: posix_spawn, pipes and poll,
// no signal handlers and no Qt objects.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store::reading {

struct ChildLimits {
  std::chrono::milliseconds wallTime{120'000};
  std::uint64_t outputBytes = 4ull << 30;
  std::size_t stderrBytes = std::size_t{64} * 1024;
  // Looked at every few milliseconds: true stops the child.
  const std::atomic<bool>* cancelled = nullptr;
};

struct ChildRun {
  enum class End {
    Exited,          // exitCode is set
    Signalled,       // signal is set (a crash, or the child's own CPU limit)
    TimedOut,        // killed by the watchdog
    OutputTooLarge,  // killed: more stdout than ChildLimits::outputBytes
    Refused,         // killed: the consumer of its stdout wanted no more
    Cancelled,       // killed: ChildLimits::cancelled turned true
  };
  End end = End::Exited;
  int exitCode = 0;
  int signal = 0;
  std::uint64_t outputBytes = 0;
  std::string stderrTail;
};

// What the child cannot be started for (the program is missing, not
// executable, ...): the reason, as strerror gives it.
class SpawnFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ChildSpec {
  std::string program;
  std::vector<std::string> arguments;  // without argv[0]
  int inheritedFd = -1;                // becomes fd 3 of the child if >= 0
  // When set, written into a pipe whose read end becomes fd 4 of the child,
  // its write end closed: the child reads it to its end. At most PIPE_BUF
  // bytes, so that the write can never wait for the child.
  std::optional<std::string_view> pipedInput;
  // Variables removed from the child's environment.
  std::vector<std::string> removedVariables;
};

// `onOutput` gets stdout in pieces and returns false to stop the child (its
// stderr so far is still in the result); if it throws, the child is killed
// and the exception propagates.
ChildRun RunChild(const ChildSpec& launch, const ChildLimits& limits,
                  const std::function<bool(std::string_view)>& onOutput);

}  // namespace store::reading
