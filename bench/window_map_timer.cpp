// marvelan-bench-launch PROGRAM: starts PROGRAM on the X display in $DISPLAY
// and prints two times in seconds from its start: to the first top-level
// window it maps that is not a splash screen (the progress window of a long
// read is one), and to that window's first drawn pixels; then ends it.
// On a private X server (Xvfb -br: a black root, no window manager, no other
// clients) that first map is the program's window being shown, and a window
// stays black until the program has drawn into it, which it does once its
// event loop runs (after its start-up work, the lists sorted included).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kGiveUpSeconds = 300;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether `window` says it is a splash screen (_NET_WM_WINDOW_TYPE).
bool IsSplash(Display* display, Window window) {
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actualType, &format, &count,
                         &after, &data) != Success ||
      !data) {
    return false;
  }
  const auto* types = reinterpret_cast<const Atom*>(data);
  const bool found = format == 32 && std::find(types, types + count, splash) != types + count;
  XFree(data);
  return found;
}

// Waits for a MapNotify of a window other than a splash screen on the root
// window's children and returns the window mapped; None on timeout.
Window WaitForMap(Display* display, std::chrono::steady_clock::time_point start) {
  const int fd = ConnectionNumber(display);
  while (Since(start) < kGiveUpSeconds) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !IsSplash(display, event.xmap.window)) {
        return event.xmap.window;
      }
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval tick{0, 1000};
    select(fd + 1, &readable, nullptr, nullptr, &tick);
  }
  return None;
}

// A window that goes away while it is looked at is not an error here.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// Whether a 64 x 64 patch in the middle of `window` holds a pixel that is
// not black.
bool HasDrawn(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  const int size = std::min({64, attributes.width, attributes.height});
  if (size <= 0) return false;
  XImage* image =
      XGetImage(display, window, (attributes.width - size) / 2, (attributes.height - size) / 2,
                static_cast<unsigned>(size), static_cast<unsigned>(size), AllPlanes, ZPixmap);
  if (!image) return false;
  bool drawn = false;
  for (int y = 0; y < size && !drawn; ++y) {
    for (int x = 0; x < size && !drawn; ++x) drawn = XGetPixel(image, x, y) != 0;
  }
  XDestroyImage(image);
  return drawn;
}

bool WaitForDrawing(Display* display, Window window, std::chrono::steady_clock::time_point start) {
  while (Since(start) < kGiveUpSeconds) {
    if (HasDrawn(display, window)) return true;
    timeval tick{0, 1000};
    select(0, nullptr, nullptr, nullptr, &tick);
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
  XSetErrorHandler(IgnoreXErrors);
  const Window window = WaitForMap(display, start);
  const double mapped = Since(start);
  const bool drawn = window != None && WaitForDrawing(display, window, start);
  const double painted = Since(start);
  Stop(pid);
  XCloseDisplay(display);
  if (!drawn) {
    std::fprintf(stderr, "%s: %s showed no window in %.0f s\n", argv[0], argv[1], kGiveUpSeconds);
    return 1;
  }
  std::printf("%.6f %.6f\n", mapped, painted);
  return 0;
}
