// Platforms with no portable way to choose the input language (Wayland, the
// offscreen platform, anything without X11 or Win32): nothing to do.
#include "window/keyboard/arabic_input.h"

namespace window::keyboard {

bool ActivateArabicInput() {
  return false;
}

void GiveBackUserInput() {}

}  // namespace window::keyboard
