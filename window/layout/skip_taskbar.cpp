#include "window/layout/skip_taskbar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#ifdef MARVELAN_LAYOUT_X11
#include "window/x11/qt_x11_display.h"
// Xlib last: its macros (Bool, Status) break Qt headers included after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace window::layout {
namespace {

#ifdef MARVELAN_LAYOUT_X11
bool HasAtom(Display* display, ::Window xwindow, Atom property, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xwindow, property, 0, 1024, False, XA_ATOM, &type, &format,
                         &count, &remaining, &data) != Success)
    return false;
  bool found = false;
  if (data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

// The window is created and not yet mapped when its Show event arrives: a
// client may then write _NET_WM_STATE itself, and the window manager reads
// it when the window is mapped. Qt's own xcb code keeps states it finds
// there when it adds its own before mapping.
void MarkSkipTaskbar(QWidget& window) {
  Display* display = x11::QtX11Display();
  if (!display) return;
  const auto xwindow = static_cast<::Window>(window.winId());
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  if (!HasAtom(display, xwindow, state, skip)) {
    XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&skip), 1);
  }
  XFlush(display);
}
#else
void MarkSkipTaskbar(QWidget&) {}
#endif

class SkipTaskbarOnShow : public QObject {
 public:
  explicit SkipTaskbarOnShow(QWidget& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) MarkSkipTaskbar(window_);
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void KeepOutOfTaskbar(QWidget& window) {
  window.installEventFilter(new SkipTaskbarOnShow(window));
}

}  // namespace window::layout
