// The KDE Plasma side of the Arabic switch: KWin's (on X11, kded's)
// keyboard-layout service on the session bus, org.kde.keyboard.
#pragma once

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
void SelectPlasmaArabicLayout(const QDBusConnection& bus);

}  // namespace window::keyboard
