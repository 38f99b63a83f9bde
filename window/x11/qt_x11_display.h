// Qt's own connection to the X server, for the few things the window does
// through Xlib itself (the keyboard's layout group, the taskbar hint).
#pragma once

// Xlib's own tag, so that this Display is the same type as <X11/Xlib.h>'s.
typedef struct _XDisplay Display;  // NOLINT(bugprone-reserved-identifier)

namespace window::x11 {

// Qt's Xlib display while the program runs on X11 (the Qt platform "xcb");
// nullptr on any other platform (Wayland, offscreen, a Qt built without
// xcb) or before the application object exists.
Display* QtX11Display();

}  // namespace window::x11
