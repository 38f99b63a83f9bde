// Whether the desktop has a program for links of a URL scheme ("mailto",
// "tel"): where it has none, the window offers no such link. One source per
// platform (desktop_schemes_xdg.cpp, desktop_schemes_windows.cpp).
#pragma once

#include <string_view>

namespace window::details {

// Blocking, and it may take a moment (it asks the desktop's own lookup):
// call it off the window's thread. False when the answer cannot be had.
bool DesktopHandlesScheme(std::string_view scheme);

}  // namespace window::details
