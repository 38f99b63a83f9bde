/*
 * RunChild starts a program through posix_spawn with its stdout and stderr on two pipes, then
 * polls both in one loop until each reaches end of file. Stdout goes piece by piece to the
 * caller's function, while stderr is kept as a bounded tail. A second loop then waits for the exit
 * status under the same deadline and cancel flag. Descriptors and the child belong to owning
 * objects, so that an early return or a throw closes the pipes and reaps the process.
 */
#include "store/reading/reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>

namespace store::reading {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor, or -1 for none; a move leaves -1 behind, so that two owners never close the
// same number.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~Fd() { Reset(); }
  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

[[noreturn]] void SpawnError(const std::string& what, int error) {
  throw SpawnFailed(what + ": " + std::strerror(error));
}

// A descriptor at 10 or above, close-on-exec, so that the dup2 actions
// that put it at 1, 2 or 3 in the child can never be no-ops that keep
// close-on-exec set.
Fd HighCopy(int fd) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  if (copy < 0) SpawnError("cannot duplicate a descriptor", errno);
  return Fd(copy);
}

struct Pipe {
  Fd read, write;
};

// Both ends are moved to 10 or above; the descriptors pipe2 gave are closed on return.
Pipe MakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) SpawnError("cannot make a pipe", errno);
  Fd r(fds[0]), w(fds[1]);
  Pipe p{HighCopy(r.Get()), HighCopy(w.Get())};
  // Only the parent's end is non-blocking, so that a read with nothing to give cannot hold up the
  // watchdog. The child's end still blocks: a full pipe makes the child wait.
  fcntl(p.read.Get(), F_SETFL, O_NONBLOCK);
  return p;
}

bool IsRemoved(std::string_view entry, const std::vector<std::string>& removed) {
  return std::any_of(removed.begin(), removed.end(), [&](const std::string& name) {
    // The "=" must follow the name at once: removing "LANG" drops "LANG=C" but keeps
    // "LANGUAGE=en".
    return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
  });
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& removed) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (!IsRemoved(*e, removed)) env.emplace_back(*e);
  }
  return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used; the
// null at the end closes the list, as argv and envp require.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Kills the child if it is still running and always reaps it, so that no
// path out of RunChild leaves a zombie or a runaway reader.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!reaped_) KillAndReap();
  }

  bool TryReap() {
    if (reaped_) return true;
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    // ECHILD means there is no such child left to wait for; without it the caller's loop would run
    // on to the deadline.
    if (r == pid_ || (r < 0 && errno == ECHILD)) reaped_ = true;
    return reaped_;
  }
  void KillAndReap() {
    // A reaped pid may already belong to another process, so it must not be signalled again.
    if (reaped_) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  int Status() const { return status_; }

 private:
  pid_t pid_;
  int status_ = 0;
  bool reaped_ = false;
};

// Pairs each init with its destroy, also when Spawn leaves by a throw.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

// The fds the child gets beyond 0, 1 and 2.
struct Handed {
  int inherited = -1;  // becomes 3
  int input = -1;      // becomes 4
};

pid_t Spawn(const ChildSpec& launch, int out, int err, Handed handed) {
  SpawnSettings s;
  posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
  // dup2 leaves close-on-exec off on the new number, so 1 to 4 outlive the exec while the high
  // copies close by themselves.
  posix_spawn_file_actions_adddup2(&s.actions, out, 1);
  posix_spawn_file_actions_adddup2(&s.actions, err, 2);
  if (handed.inherited >= 0) posix_spawn_file_actions_adddup2(&s.actions, handed.inherited, 3);
  if (handed.input >= 0) posix_spawn_file_actions_adddup2(&s.actions, handed.input, 4);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors other threads opened without close-on-exec stay out too.
  posix_spawn_file_actions_addclosefrom_np(&s.actions, handed.input >= 0       ? 5
                                                       : handed.inherited >= 0 ? 4
                                                                               : 3);
#endif
  // Default dispositions and an empty mask, whatever the calling thread
  // has blocked or ignored (an ignored SIGPIPE would survive exec).
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&s.attributes, &all);
  posix_spawnattr_setsigmask(&s.attributes, &none);
  // Without these flags posix_spawn ignores the two signal sets given above.
  posix_spawnattr_setflags(&s.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argv{launch.program};
  argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> env = ChildEnvironment(launch.removedVariables);
  std::vector<char*> argp = PointersTo(argv), envp = PointersTo(env);
  pid_t pid = -1;
  // posix_spawn returns its error number rather than setting errno, and takes the program as a
  // path, without searching PATH.
  const int error = posix_spawn(&pid, launch.program.c_str(), &s.actions, &s.attributes,
                                argp.data(), envp.data());
  if (error != 0) SpawnError("cannot start " + launch.program, error);
  return pid;
}

// The read end of a pipe that already holds all of `input`.
Fd PipeHolding(std::string_view input) {
  // Nobody reads the pipe yet, so a write that did not fit would block this thread for good.
  if (input.size() > PIPE_BUF) SpawnError("cannot pipe more than PIPE_BUF bytes", EMSGSIZE);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) SpawnError("cannot make a pipe", errno);
  Fd r(fds[0]), w(fds[1]);
  ssize_t n = 0;
  do {
    n = write(w.Get(), input.data(), input.size());
  } while (n < 0 && errno == EINTR);
  if (n != ssize_t(input.size())) SpawnError("cannot fill a pipe", n < 0 ? errno : EIO);
  // The write end closes on return, before the child is started, so the child meets end of file
  // right after the input.
  return HighCopy(r.Get());
}

void KeepTail(std::string& tail, std::string_view more, std::size_t cap) {
  tail.append(more);
  // Cuts only now and then, so that small pieces do not each move the whole tail: with a cap of
  // 65,536 it grows to 135,168 bytes, and the next byte cuts it back to 65,536. RunChild trims the
  // rest at the end.
  if (tail.size() > 2 * cap + 4096) tail.erase(0, tail.size() - cap);
}

// How often a cancellable run looks at its flag while the child is quiet.
constexpr int kCancelCheckMs = 20;

bool IsCancelled(const ChildLimits& limits) {
  return limits.cancelled != nullptr && limits.cancelled->load(std::memory_order_relaxed);
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // 0 means the deadline has passed or is less than a millisecond away. A longer wait is cut to a
  // minute, which fits an int; the caller's loop then simply asks again.
  return int(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

ChildRun RunChild(const ChildSpec& launch, const ChildLimits& limits,
                  const std::function<bool(std::string_view)>& onOutput) {
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  Fd inherited;
  if (launch.inheritedFd >= 0) inherited = HighCopy(launch.inheritedFd);
  Fd input;
  if (launch.pipedInput) input = PipeHolding(*launch.pipedInput);
  // One deadline covers the start, the reading and the wait for the exit.
  const Clock::time_point deadline = Clock::now() + limits.wallTime;
  Child child(Spawn(launch, out.write.Get(), err.write.Get(), {inherited.Get(), input.Get()}));
  // Only the child holds the write ends now: end of file means it is done
  // with them.
  out.write.Reset();
  err.write.Reset();
  // This closes only the copy; the caller's own descriptor stays open.
  inherited.Reset();
  input.Reset();

  ChildRun run;
  std::vector<char> buffer(std::size_t{64} * 1024);
  // Kills first, then trims: the result holds the stderr read so far, not what is still in the
  // pipe.
  const auto stop = [&](ChildRun::End why) {
    child.KillAndReap();
    run.end = why;
    if (run.stderrTail.size() > limits.stderrBytes) {
      run.stderrTail.erase(0, run.stderrTail.size() - limits.stderrBytes);
    }
    return run;
  };

  while (out.read.Open() || err.read.Open()) {
    // A pipe already at its end is passed as -1, an entry poll skips.
    pollfd fds[2] = {{out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
    if (IsCancelled(limits)) return stop(ChildRun::End::Cancelled);
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return stop(ChildRun::End::TimedOut);
    // With a cancel flag, 5,000 ms left means a wait of 20, and 7 ms left a wait of 7.
    const int ready = poll(fds, 2, limits.cancelled ? std::min(left, kCancelCheckMs) : left);
    if (ready < 0 && errno != EINTR) return stop(ChildRun::End::TimedOut);
    for (int i = 0; i < 2 && ready > 0; ++i) {
      // POLLHUP can come with data still in the pipe, so it leads to a read too; only a read of 0
      // bytes or an error closes the end.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Fd& fd = i == 0 ? out.read : err.read;
      const ssize_t n = read(fd.Get(), buffer.data(), buffer.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        fd.Reset();
        continue;
      }
      const std::string_view piece(buffer.data(), std::size_t(n));
      if (i == 1) {
        KeepTail(run.stderrTail, piece, limits.stderrBytes);
        continue;
      }
      // Counted before it is handed on: output of exactly the limit passes, and the piece that
      // crosses it never reaches the consumer.
      run.outputBytes += std::uint64_t(n);
      if (run.outputBytes > limits.outputBytes) return stop(ChildRun::End::OutputTooLarge);
      // A throw kills and reaps the child on the way out.
      if (!onOutput(piece)) return stop(ChildRun::End::Refused);
    }
  }

  // Both pipes are closed; the child is exiting or pretends to.
  auto pause = std::chrono::microseconds(200);
  while (!child.TryReap()) {
    if (IsCancelled(limits)) return stop(ChildRun::End::Cancelled);
    if (MillisecondsLeft(deadline) == 0) return stop(ChildRun::End::TimedOut);
    std::this_thread::sleep_for(pause);
    // Doubles from 200 µs to 12,800 and then stays at 20,000, so a quick exit is noticed soon and
    // a slow one costs little CPU.
    pause = std::min(pause * 2, std::chrono::microseconds(20'000));
  }
  if (run.stderrTail.size() > limits.stderrBytes) {
    run.stderrTail.erase(0, run.stderrTail.size() - limits.stderrBytes);
  }
  const int status = child.Status();
  // waitpid was not asked for stopped children, so a status that is no signal's is an exit.
  if (WIFSIGNALED(status)) {
    run.end = ChildRun::End::Signalled;
    run.signal = WTERMSIG(status);
  } else {
    run.end = ChildRun::End::Exited;
    run.exitCode = WEXITSTATUS(status);
  }
  return run;
}

}  // namespace store::reading
