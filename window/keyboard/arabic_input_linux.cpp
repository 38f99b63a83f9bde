// Linux and other free desktops. Who owns the keyboard's layout depends on
// the session: KDE Plasma's keyboard-layout service where it runs (under
// Wayland, and under X11 too, where it keeps its own idea of the layout),
// else the X server for a program on X11 (the Qt platform "xcb"). Other
// Wayland desktops offer applications no switch, and the offscreen platform
// has no desktop to switch. The choice is made once, on the first call, which
// the window makes as it loads.
#include <QDBusConnection>
#include <QGuiApplication>
#include <iterator>
#include <optional>

#include "window/keyboard/arabic_input.h"
#include "window/keyboard/plasma_arabic_layout.h"
#include "window/keyboard/xkb_arabic_group.h"
#include "window/x11/qt_x11_display.h"

namespace window::keyboard {
namespace {

using window::x11::QtX11Display;

// A window on a desktop the user sees, where switching the desktop's
// keyboard means something ("wayland", "wayland-egl", "xcb").
bool OnADesktop() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool PlasmaOffersItsLayouts() {
  return OnADesktop() && PlasmaLayoutsOffered(QDBusConnection::sessionBus());
}

bool OnX11() {
  return QtX11Display() != nullptr;
}

bool Always() {
  return true;
}

// The last switch to Arabic that changed the layout, by the layout's (or
// group's) number: what to put back when the user leaves, and what must
// still be selected for that to happen.
struct MadeSwitch {
  unsigned before;
  unsigned arabic;
};
std::optional<MadeSwitch> lastSwitch;  // only ever touched on the UI thread

// Each returns whether Arabic input is active or on its way.
bool SelectThroughPlasma() {
  SelectPlasmaArabicLayout(QDBusConnection::sessionBus(), [](unsigned before, unsigned arabic) {
    lastSwitch = MadeSwitch{before, arabic};
  });
  return true;
}

bool LockTheX11Group() {
  Display* display = QtX11Display();
  const std::optional<int> before = LockedGroup(display);
  if (!LockArabicGroup(display)) return false;
  const std::optional<int> arabic = LockedGroup(display);
  if (before && arabic && *before != *arabic) {
    lastSwitch = MadeSwitch{static_cast<unsigned>(*before), static_cast<unsigned>(*arabic)};
  }
  return true;
}

bool NoSwitch() {
  return false;
}

void GiveBackThroughPlasma() {
  if (!lastSwitch || PlasmaKeepsLayoutPerWindow()) return;
  SelectPlasmaLayoutAgain(QDBusConnection::sessionBus(), lastSwitch->before, lastSwitch->arabic);
}

void GiveBackTheX11Group() {
  Display* display = QtX11Display();
  if (!lastSwitch || LockedGroup(display) != static_cast<int>(lastSwitch->arabic)) return;
  LockGroup(display, static_cast<int>(lastSwitch->before));
}

void NothingToGiveBack() {}

struct Backend {
  bool (*offered)();
  bool (*activate)();
  void (*giveBack)();
};

// In order of preference; the first one the session offers serves the whole
// run.
constexpr Backend kBackends[] = {
    {PlasmaOffersItsLayouts, SelectThroughPlasma, GiveBackThroughPlasma},  // Plasma
    {OnX11, LockTheX11Group, GiveBackTheX11Group},                         // any other X11 desktop
    {Always, NoSwitch, NothingToGiveBack},  // GNOME and others on Wayland, offscreen
};

const Backend& ChosenBackend() {
  static const Backend& chosen = []() -> const Backend& {
    for (const Backend& backend : kBackends)
      if (backend.offered()) return backend;
    return kBackends[std::size(kBackends) - 1];
  }();
  return chosen;
}

}  // namespace

bool ActivateArabicInput() {
  return ChosenBackend().activate();
}

void GiveBackUserInput() {
  ChosenBackend().giveBack();
  lastSwitch.reset();
}

}  // namespace window::keyboard
