// The KDE Plasma side of the Arabic switch: KWin's (on X11, kded's)
// keyboard-layout service on the session bus, org.kde.keyboard.
#pragma once

#include <functional>

class QDBusConnection;

namespace window::keyboard {

// Whether `bus` has the keyboard-layout service now. Plasma registers it only
// while more than one layout is configured. Asks the bus itself, not the
// service, and gives up after a short time.
bool PlasmaLayoutsOffered(const QDBusConnection& bus);

// Asks the service for its layouts and the selected one and, unless that one
// is Arabic already, selects the first Arabic layout. Returns at once: the
// replies are handled in the event loop as they come, each within a short
// time-out, and a failed or late reply ends the switch without a word.
// `switched` (when set) is told, in the event loop, the layout selected
// before and the Arabic one, once it has asked for the switch.
void SelectPlasmaArabicLayout(const QDBusConnection& bus,
                              std::function<void(unsigned before, unsigned arabic)> switched = {});

// Selects `before` again if `arabic` is still the selected layout; returns
// at once, as SelectPlasmaArabicLayout does.
void SelectPlasmaLayoutAgain(const QDBusConnection& bus, unsigned before, unsigned arabic);

// Whether the user's Plasma keeps a layout per window or per program
// (kxkbrc, [Layout] SwitchMode=Window or WinClass): Plasma then gives the
// other programs their own layout back by itself.
bool PlasmaKeepsLayoutPerWindow();

}  // namespace window::keyboard
