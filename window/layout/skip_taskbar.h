// "Not shown in the taskbar" for a window that is otherwise an ordinary
// top-level window. On X11 this is the window manager's
// _NET_WM_STATE_SKIP_TASKBAR state; Qt offers it only together with
// Qt::Tool, which would also make the window a utility window (no taskbar
// entry, but also another decoration, no focus of its own on some window
// managers and staying above others), so the state is set here directly.
#pragma once

class QWidget;

namespace window::layout {

// From now on, whenever `window` is shown, its X11 window carries
// _NET_WM_STATE_SKIP_TASKBAR. Does nothing on other platforms (offscreen,
// Wayland), which have no such hint to give.
void KeepOutOfTaskbar(QWidget& window);

}  // namespace window::layout
