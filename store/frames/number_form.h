// The text of a number cell, as the reader must send it and the window's
// decoder accepts it: 1 to kMaxNumberBytes of C notation,
// -?[0-9]+(\.[0-9]+)?(e[+-][0-9]+)?, whatever the locale.
#pragma once

#include <string_view>

namespace store::frames {

bool IsNumberInCForm(std::string_view text);

}  // namespace store::frames
