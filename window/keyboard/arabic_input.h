// Switches the keyboard to Arabic input where the platform allows it.
#pragma once

namespace window::keyboard {

// Makes Arabic the active input language of the keyboard. On Linux desktops
// it selects the user's Arabic layout: through KDE Plasma's keyboard-layout
// service when the session has it (Wayland, and X11 under Plasma), else on
// X11 (the Qt platform "xcb") by locking the keyboard to the Arabic layout
// group; with no Arabic layout configured it changes nothing. On Windows it
// activates layout 00000401. Elsewhere (other Wayland desktops, offscreen)
// there is no switch and it does nothing. Never adds, removes or reorders the
// user's layouts, and never waits for the desktop: Plasma's switch happens a
// moment after the call returns. Returns whether Arabic input is active or
// on its way; callers may ignore the result.
bool ActivateArabicInput();

// For when the program's windows lose the keyboard to another program (and
// when it ends): puts back the layout the user had before the last switch
// ActivateArabicInput made, if that switch still stands (the user has not
// chosen another layout since). Matters where the layout is the whole
// desktop's: an X server's group lock, and Plasma when its policy is one
// layout for all windows (or per virtual desktop). Nothing where the
// desktop keeps a layout per window or per program itself (Plasma set so),
// on Windows (the layout is the thread's own) and where there is no switch.
void GiveBackUserInput();

}  // namespace window::keyboard
