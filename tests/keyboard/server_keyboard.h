// The test's own view of an X server's keyboard, through a connection of its
// own: the locked group as the server holds it, the group names of the map,
// and raw XTest input, which the server translates with the locked group
// just as it does a real key press.
#pragma once

#include <string>
#include <vector>

// Xlib's own tag, so that this Display is the same type as <X11/Xlib.h>'s.
typedef struct _XDisplay Display;  // NOLINT(bugprone-reserved-identifier)

namespace keyboard_test {

using XWindowId = unsigned long;  // an X Window, without pulling Xlib into Qt code

class ServerKeyboard {
 public:
  // Throws std::runtime_error when the display cannot be opened or lacks
  // XKB or XTest.
  explicit ServerKeyboard(const std::string& displayName);
  ~ServerKeyboard();
  ServerKeyboard(const ServerKeyboard&) = delete;
  ServerKeyboard& operator=(const ServerKeyboard&) = delete;

  int LockedGroup() const;
  // Polls the server until its locked group is `group`, for up to two
  // seconds; returns whether it got there. Requests another client has not
  // flushed never arrive.
  bool WaitForLockedGroup(int group) const;
  void LockGroup(int group) const;              // and waits until the server has it
  std::vector<std::string> GroupNames() const;  // one per configured group

  // Presses and releases the key that carries `keysym` in the first group
  // (XK_a, XK_Tab, XK_Return): never leaves a key down.
  void TapKey(unsigned long keysym) const;
  // Moves the pointer to the root position and clicks the first button.
  void Click(int rootX, int rootY) const;
  // Gives the X input focus to `window`, as a window manager would; false
  // when the server refuses (the window is not viewable yet).
  bool Focus(XWindowId window) const;
  // A window of this connection's own, mapped and waited for until it can
  // take the focus: another program's window, as far as Qt can tell. It
  // goes with this object.
  XWindowId MakeOtherProgramsWindow();

 private:
  Display* display_ = nullptr;
  std::vector<XWindowId> windows_;
};

}  // namespace keyboard_test
