/*
 * Reads and drives an X server's keyboard, pointer and focus through one Xlib connection, opened
 * by the constructor and closed by the destructor. Xlib only queues most requests, so the calls
 * that lock a group, fake input or move the focus end in XSync, and a read through any connection
 * afterwards finds them processed. How Qt reacts is another matter: that takes time, so callers
 * poll.
 */
#include "tests/keyboard/server_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace keyboard_test {

ServerKeyboard::ServerKeyboard(const std::string& displayName) {
  display_ = XOpenDisplay(displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open X display " + displayName);
  int opcode, event, error, major = XkbMajorVersion, minor = XkbMinorVersion;
  // major and minor go in as the library's XKB version and come back as the server's, so they must
  // be set before this call.
  if (!XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor))
    throw std::runtime_error("no XKB on " + displayName);
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("no XTest on " + displayName);
}

ServerKeyboard::~ServerKeyboard() {
  for (const XWindowId window : windows_) XDestroyWindow(display_, window);
  XCloseDisplay(display_);
}

int ServerKeyboard::LockedGroup() const {
  XkbStateRec state{};
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success)
    throw std::runtime_error("XkbGetState failed");
  return state.locked_group;
}

bool ServerKeyboard::WaitForLockedGroup(int group) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The group is read before the clock, so a group already in place returns true without sleeping.
  while (LockedGroup() != group) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ServerKeyboard::LockGroup(int group) const {
  XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(group));
  XSync(display_, False);
}

std::vector<std::string> ServerKeyboard::GroupNames() const {
  XkbDescPtr kb = XkbAllocKeyboard();
  std::vector<std::string> names;
  if (XkbGetControls(display_, XkbGroupsWrapMask, kb) == Success &&
      XkbGetNames(display_, XkbGroupNamesMask, kb) == Success) {
    for (int i = 0; i < kb->ctrls->num_groups; ++i) {
      char* name =
          kb->names->groups[i] != None ? XGetAtomName(display_, kb->names->groups[i]) : nullptr;
      // A group without a name still gets an empty entry, so index i in the result stays group i.
      names.emplace_back(name != nullptr ? name : "");
      if (name != nullptr) XFree(name);
    }
  }
  XkbFreeKeyboard(kb, 0, True);
  return names;
}

void ServerKeyboard::TapKey(unsigned long keysym) const {
  // Only the key is chosen here; the locked group decides what it types. With "us,ara", XK_a types
  // "a" under group 0 and sheen under group 1.
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) throw std::runtime_error("no key carries keysym " + std::to_string(keysym));
  // The last argument is a delay in milliseconds, and CurrentTime is 0: press and release follow
  // at once.
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}

void ServerKeyboard::Click(int rootX, int rootY) const {
  XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

namespace {
// Xlib's default handler ends the process on any error; a refused focus
// request should fail the test that made it instead.
int lastError = Success;
int RecordError(Display*, XErrorEvent* error) {
  lastError = error->error_code;
  return 0;
}
}  // namespace

bool ServerKeyboard::Focus(XWindowId window) const {
  // Errors of earlier requests must reach the previous handler, not count against this one.
  XSync(display_, False);
  lastError = Success;
  XErrorHandler previous = XSetErrorHandler(RecordError);
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  // The refusal arrives asynchronously, so it has to be collected before the previous handler
  // returns.
  XSync(display_, False);
  XSetErrorHandler(previous);
  return lastError == Success;
}

XWindowId ServerKeyboard::MakeOtherProgramsWindow() {
  const int screen = DefaultScreen(display_);
  const Window window =
      XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 200, 100, 0,
                          BlackPixel(display_, screen), WhitePixel(display_, screen));
  // Selected before mapping: otherwise MapNotify would not be reported and the loop below would
  // block forever.
  XSelectInput(display_, window, StructureNotifyMask);
  XMapWindow(display_, window);
  XEvent event;
  do {
    XWindowEvent(display_, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  windows_.push_back(window);
  return window;
}

}  // namespace keyboard_test
