/*
 * Runs a program to its end and reports its wall time, its peak memory and, when asked, what it
 * wrote to stdout. RunProgram spawns the child, drains the pipe if there is one, and only then
 * collects the exit status. Any failure on the way becomes a std::runtime_error that begins with
 * the command line.
 */
#include "bench/child_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "bench/timings.h"

namespace bench {
namespace {

std::string Describe(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) text += (text.empty() ? "" : " ") + arg;
  return text;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Waits for `pid` and returns its rusage; throws unless it exited with 0.
rusage WaitForExit(pid_t pid, const std::vector<std::string>& argv) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    // A signal can interrupt the wait while the child still runs, so EINTR only means asking
    // again.
    if (errno != EINTR)
      throw std::runtime_error(Describe(argv) + ": wait: " + std::strerror(errno));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(Describe(argv) + ": failed (status " + std::to_string(status) + ")");
  }
  return usage;
}

}  // namespace

ChildResult RunProgram(const std::vector<std::string>& argv, bool captureOutput) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn; the list must end in a null
  // pointer.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
    throw std::runtime_error(Describe(argv) + ": pipe: " + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (captureOutput) {
    // The copy made on stdout does not inherit O_CLOEXEC, so the child keeps that one and loses
    // both original pipe ends.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }

  Stopwatch clock;
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, ReadAll would never see the end of the output.
  if (captureOutput) close(pipeFds[1]);
  if (failed != 0) {
    if (captureOutput) close(pipeFds[0]);
    throw std::runtime_error(Describe(argv) + ": cannot start: " + std::strerror(failed));
  }
  ChildResult result;
  if (captureOutput) {
    // Read before waiting: a child that fills the pipe blocks until somebody reads, and would
    // never exit.
    result.output = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
  }
  const rusage usage = WaitForExit(pid, argv);
  result.seconds = clock.Seconds();
  result.peakChildKb = usage.ru_maxrss;
  return result;
}

double MdbExportSeconds(const std::string& file) {
  return RunProgram({"mdb-export", file, "tel"}).seconds;
}

}  // namespace bench
