// Linux and other X11 systems. The program may run on X11 (the Qt platform
// "xcb") or not (Wayland, offscreen): only on X11 is there a portable way to
// choose the keyboard's layout, and then only through the X connection Qt
// already holds.
#include <QGuiApplication>

#include "window/keyboard/arabic_input.h"
#include "window/keyboard/xkb_arabic_group.h"

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace keyboard {
namespace {

// Qt's own Xlib display, or nullptr when the program does not run on X11.
Display* QtX11Display() {
#if QT_CONFIG(xcb)
  if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace

bool ActivateArabicInput() {
  return LockArabicGroup(QtX11Display());
}

}  // namespace keyboard
