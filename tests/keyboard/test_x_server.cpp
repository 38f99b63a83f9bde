/*
 * Runs Xvfb as a child process for as long as a TestXServer lives, and short-lived keyboard tools
 * against it. Both go through Spawn, which sends a child's output to an unnamed temporary file:
 * nobody has to drain it while the child runs, and its text can be quoted in an exception. The
 * server's display number comes back over a separate pipe.
 */
#include "tests/keyboard/test_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace keyboard_test {
namespace {

constexpr int kStartTimeoutMs = 20000;

// The pointers borrow from `argv`, which must outlive them; execvp needs the closing null. Spawn
// builds the list before it forks because allocating memory is not async-signal-safe.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Everything written to the unnamed temporary file behind `log` so far.
std::string ReadAll(std::FILE* log) {
  std::string text;
  // The child's descriptors share this file's offset, which its writing has left at the end;
  // without the rewind nothing would be read.
  std::rewind(log);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;) text.append(buffer, n);
  return text;
}

// Forks and execs `argv` with stdout and stderr on `log`. `keepFd`, when not
// -1, stays open in the child. The child gets SIGTERM when this process
// dies, so a crashed test leaves no server behind.
pid_t Spawn(const std::vector<std::string>& argv, std::FILE* log, int keepFd) {
  std::vector<char*> pointers = ArgvPointers(argv);
  const int logFd = fileno(log);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  // Returns in the parent, and also when fork failed with -1.
  if (pid != 0) return pid;
  // Child: only async-signal-safe calls from here to exec.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have died before prctl took effect, in which case the signal would never come.
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDONLY);
  dup2(null, 0);
  dup2(logFd, 1);
  dup2(logFd, 2);
  // Clears close-on-exec, so this descriptor alone outlives exec while the pipe's other end
  // closes.
  if (keepFd != -1) fcntl(keepFd, F_SETFD, 0);
  execvp(pointers[0], pointers.data());
  _exit(127);
}

// Reaps the child. Gives its exit code, or -1 when a signal ended it or waitpid failed.
int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == -1)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Xvfb writes its display number, then a newline, to the -displayfd pipe
// once it accepts connections; end of file means it gave up.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  // Reads byte by byte up to the newline: "9", "9", "\n" gives "99", which the constructor turns
  // into ":99". The deadline covers the whole number, not each byte.
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0)
      throw std::runtime_error("Xvfb did not report a display within 20 s");
    char c;
    const ssize_t n = read(fd, &c, 1);
    if (n == 0) throw std::runtime_error("Xvfb exited before reporting a display");
    if (n < 0 && errno != EINTR) throw std::runtime_error(std::strerror(errno));
    if (n == 1) number += c;
  }
  number.pop_back();
  return number;
}

}  // namespace

TestXServer::TestXServer() {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::FILE* log = std::tmpfile();
  if (log == nullptr) throw std::runtime_error(std::string("tmpfile: ") + std::strerror(errno));
  // With -displayfd the server picks a free display itself. Without -noreset it would reset when
  // its last client leaves, losing the layout setxkbmap had just set.
  const std::vector<std::string> argv = {"Xvfb",     "-displayfd", std::to_string(pipeFds[1]),
                                         "-noreset", "-nolisten",  "tcp",
                                         "-screen",  "0",          "1280x1024x24"};
  pid_ = Spawn(argv, log, pipeFds[1]);
  // While the parent held the write end open, an Xvfb that exits early would never show as end of
  // file.
  close(pipeFds[1]);
  try {
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    displayName_ = ":" + ReadDisplayNumber(pipeFds[0]);
  } catch (const std::runtime_error& e) {
    // The destructor does not run when a constructor throws, so the pipe, the log and the child
    // are released here.
    close(pipeFds[0]);
    const std::string output = ReadAll(log);
    std::fclose(log);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      WaitForExit(pid_);
    }
    throw std::runtime_error(std::string(e.what()) + "; Xvfb said:\n" + output);
  }
  close(pipeFds[0]);
  std::fclose(log);
}

TestXServer::~TestXServer() {
  kill(pid_, SIGTERM);
  // Allows 100 waits of 50 ms, about 5 seconds, for an orderly exit before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  WaitForExit(pid_);
}

void TestXServer::SetLayouts(const std::string& layouts) const {
  std::string output;
  if (RunProgram({"setxkbmap", "-display", displayName_, "-layout", layouts}, output) != 0)
    throw std::runtime_error("setxkbmap -layout " + layouts + " failed: " + output);
}

void TestXServer::LoadKeymap(const std::string& keymap) const {
  char path[] = "/tmp/marvelan-keymap-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error(std::string("mkstemp: ") + std::strerror(errno));
  // A short write counts as failure too; xkbcomp is then not run and the status stays -1.
  const bool written = write(fd, keymap.data(), keymap.size()) == ssize_t(keymap.size());
  close(fd);
  std::string output;
  const int status = written ? RunProgram({"xkbcomp", "-w", "0", path, displayName_}, output) : -1;
  // Comes before the throw, so the file goes on either outcome.
  unlink(path);
  if (status != 0) throw std::runtime_error("xkbcomp failed: " + output);
}

// Waits for the program without a time limit. `output` is filled whatever the status, which is 127
// when the program could not be executed.
int RunProgram(const std::vector<std::string>& argv, std::string& output) {
  std::FILE* log = std::tmpfile();
  if (log == nullptr) throw std::runtime_error(std::string("tmpfile: ") + std::strerror(errno));
  const pid_t pid = Spawn(argv, log, -1);
  const int status = pid < 0 ? -1 : WaitForExit(pid);
  output = ReadAll(log);
  std::fclose(log);
  return status;
}

}  // namespace keyboard_test
