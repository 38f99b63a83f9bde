// Switches the keyboard to Arabic input where the platform allows it.
#pragma once

namespace keyboard {

// Makes Arabic the active input language of the keyboard: on X11 (the Qt
// platform "xcb") locks the keyboard to the user's Arabic layout group, when
// one is configured; on Windows activates layout 00000401. Elsewhere
// (Wayland, offscreen) there is no portable way and it does nothing. Never
// adds, removes or reorders the user's layouts. Returns whether Arabic input
// is active afterwards; callers may ignore the result.
bool ActivateArabicInput();

}  // namespace keyboard
