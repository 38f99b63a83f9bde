// Key presses sent into a KWin session through KWin's fake-input protocol,
// the way a remote-control tool types: KWin delivers them to the window that
// has the keyboard focus, translated with the session's selected layout.
#pragma once

#include <string>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

namespace keyboard_test {

class FakeWaylandKeyboard {
 public:
  // Connects to the compositor's socket (an absolute path) and binds its
  // fake-input global. Throws std::runtime_error when either fails; KWin
  // offers the global only to programs it trusts (or to all with
  // KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
  explicit FakeWaylandKeyboard(const std::string& socketPath);
  ~FakeWaylandKeyboard();
  FakeWaylandKeyboard(const FakeWaylandKeyboard&) = delete;
  FakeWaylandKeyboard& operator=(const FakeWaylandKeyboard&) = delete;

  // Presses and releases the key with the Linux key code `key` (KEY_TAB
  // from <linux/input-event-codes.h>) and waits until KWin has both.
  void TapKey(unsigned key);

 private:
  void Disconnect();
  static void OnGlobal(void* self, wl_registry* registry, unsigned name, const char* interface,
                       unsigned version);
  static void OnGlobalRemoved(void*, wl_registry*, unsigned) {}

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* fakeInput_ = nullptr;
};

}  // namespace keyboard_test
