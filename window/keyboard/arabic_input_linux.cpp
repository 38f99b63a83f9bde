// Linux and other free desktops. Who owns the keyboard's layout depends on
// the session: KDE Plasma's keyboard-layout service where it runs (under
// Wayland, and under X11 too, where it keeps its own idea of the layout),
// else the X server for a program on X11 (the Qt platform "xcb"). Other
// Wayland desktops offer applications no switch, and the offscreen platform
// has no desktop to switch. The choice is made once, on the first call, which
// the window makes as it loads.
#include <QDBusConnection>
#include <QGuiApplication>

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

// Each returns whether Arabic input is active or on its way.
using Switch = bool (*)();

bool SelectThroughPlasma() {
  SelectPlasmaArabicLayout(QDBusConnection::sessionBus());
  return true;
}

bool LockTheX11Group() {
  return LockArabicGroup(QtX11Display());
}

bool NoSwitch() {
  return false;
}

struct Backend {
  bool (*offered)();
  Switch activate;
};

// In order of preference; the first one the session offers serves the whole
// run.
constexpr Backend kBackends[] = {
    {PlasmaOffersItsLayouts, SelectThroughPlasma},  // Plasma: Wayland, X11, Xwayland
    {OnX11, LockTheX11Group},                       // any other X11 desktop
    {Always, NoSwitch},                             // GNOME and others on Wayland, offscreen
};

Switch ChooseSwitch() {
  for (const Backend& backend : kBackends)
    if (backend.offered()) return backend.activate;
  return NoSwitch;
}

}  // namespace

bool ActivateArabicInput() {
  static const Switch activate = ChooseSwitch();
  return activate();
}

}  // namespace window::keyboard
