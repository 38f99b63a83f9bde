// marvelan-bench-launch PROGRAM: starts PROGRAM on the X display in $DISPLAY
// and prints the seconds from its start to the first top-level window it
// maps, then ends it. On a private X server (Xvfb) with no other clients and
// no window manager, that first map is the program's window being shown.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

constexpr double kGiveUpSeconds = 300;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits for a MapNotify on the root window's children; false on timeout.
bool WaitForMap(Display* display, std::chrono::steady_clock::time_point start) {
  const int fd = ConnectionNumber(display);
  while (Since(start) < kGiveUpSeconds) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return true;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval tick{0, 1000};
    select(fd + 1, &readable, nullptr, nullptr, &tick);
  }
  return false;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (const int failed = posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ)) {
    std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(failed));
    return 1;
  }
  const bool mapped = WaitForMap(display, start);
  const double seconds = Since(start);
  Stop(pid);
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "%s: %s showed no window in %.0f s\n", argv[0], argv[1], kGiveUpSeconds);
    return 1;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}
