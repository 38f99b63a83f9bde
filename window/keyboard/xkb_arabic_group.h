// The XKB side of the Arabic switch on X11, on any open Display.
#pragma once

#include <optional>

// Xlib's own tag, so that this Display is the same type as <X11/Xlib.h>'s.
typedef struct _XDisplay Display;  // NOLINT(bugprone-reserved-identifier)

namespace window::keyboard {

// The index of the Arabic group in the keyboard map of `display`: the locked
// group when that one is Arabic already, else the first Arabic one; nullopt
// when no group is Arabic. A group is Arabic when its name starts with
// "Arabic" ("Arabic", "Arabic (Syria)"), or, for a group the map leaves
// unnamed, when its layout in _XKB_RULES_NAMES is "ara".
std::optional<int> FindArabicGroup(Display* display);

// Locks the core keyboard of `display` to its Arabic group, the way a layout
// switcher does, and flushes the request to the server. Does nothing when
// there is no Arabic group. Returns whether it locked one.
bool LockArabicGroup(Display* display);

// The group the core keyboard of `display` is locked to; nullopt when the
// server does not say.
std::optional<int> LockedGroup(Display* display);
// Locks the core keyboard to `group` and flushes the request.
bool LockGroup(Display* display, int group);

}  // namespace window::keyboard
