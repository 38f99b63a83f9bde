/*
 * Fetches Qt's Xlib connection through its native interface, yielding nullptr where there is none.
 */
#include "window/x11/qt_x11_display.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace window::x11 {

Display* QtX11Display() {
#if QT_CONFIG(xcb)
  if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  // Qt keeps ownership of the connection, so callers must not close it.
  const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return native != nullptr ? native->display() : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace window::x11
