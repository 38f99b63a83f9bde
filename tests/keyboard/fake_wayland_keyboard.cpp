/*
 * Types keys into a Wayland compositor over a connection of its own. The constructor connects,
 * lets the registry callback bind the fake-input global and authenticates; TapKey then sends a
 * press and a release through the bound object. Roundtrips turn the asynchronous protocol into
 * blocking steps.
 */
#include "tests/keyboard/fake_wayland_keyboard.h"

#include <wayland-client.h>

#include <cstring>
#include <stdexcept>

#include "fake-input-client-protocol.h"

namespace keyboard_test {
namespace {
// keyboard_key came with version 4 of the protocol.
constexpr unsigned kKeyboardKeyVersion = 4;
constexpr unsigned kPressed = 1;
constexpr unsigned kReleased = 0;
}  // namespace

FakeWaylandKeyboard::FakeWaylandKeyboard(const std::string& socketPath) {
  display_ = wl_display_connect(socketPath.c_str());
  if (display_ == nullptr)
    throw std::runtime_error("cannot connect to Wayland socket " + socketPath + ": " +
                             std::strerror(errno));
  // Static because libwayland keeps the pointer to the listener and calls through it later.
  static const wl_registry_listener listener = {&OnGlobal, &OnGlobalRemoved};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
  // When this returns, OnGlobal has run for the globals that exist, so a null fakeInput_ means
  // none was suitable.
  wl_display_roundtrip(display_);
  if (fakeInput_ == nullptr) {
    // The destructor does not run for a constructor that throws, so the connection is closed here.
    Disconnect();
    throw std::runtime_error("the compositor offers no org_kde_kwin_fake_input version " +
                             std::to_string(kKeyboardKeyVersion));
  }
  org_kde_kwin_fake_input_authenticate(fakeInput_, "marvelan tests", "types into the window");
  wl_display_roundtrip(display_);
}

FakeWaylandKeyboard::~FakeWaylandKeyboard() {
  Disconnect();
}

// The proxies go before the display they belong to, and the null checks let this run on a
// half-built object.
void FakeWaylandKeyboard::Disconnect() {
  if (fakeInput_ != nullptr) org_kde_kwin_fake_input_destroy(fakeInput_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) wl_display_disconnect(display_);
  fakeInput_ = nullptr;
  registry_ = nullptr;
  display_ = nullptr;
}

void FakeWaylandKeyboard::OnGlobal(void* self, wl_registry* registry, unsigned name,
                                   const char* interface, unsigned version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 ||
      version < kKeyboardKeyVersion)
    return;
  static_cast<FakeWaylandKeyboard*>(self)->fakeInput_ = static_cast<org_kde_kwin_fake_input*>(
      wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeyboardKeyVersion));
}

void FakeWaylandKeyboard::TapKey(unsigned key) {
  org_kde_kwin_fake_input_keyboard_key(fakeInput_, key, kPressed);
  org_kde_kwin_fake_input_keyboard_key(fakeInput_, key, kReleased);
  if (wl_display_roundtrip(display_) < 0)
    throw std::runtime_error(std::string("lost the Wayland connection: ") + std::strerror(errno));
}

}  // namespace keyboard_test
