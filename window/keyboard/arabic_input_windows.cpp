// Windows: load the Arabic (Saudi Arabia) keyboard layout if need be and make
// it the active input language of this thread.
#include <windows.h>

#include "window/keyboard/arabic_input.h"

namespace window::keyboard {

bool ActivateArabicInput() {
  return LoadKeyboardLayoutW(L"00000401", KLF_ACTIVATE) != nullptr;
}

void GiveBackUserInput() {}

}  // namespace window::keyboard
