// UTF-8 well-formedness, shared by the reader (which repairs the names a
// file holds) and the window's decoder (which rejects what is ill-formed).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store::frames {

// Length of the well-formed UTF-8 sequence that starts `text` (1 to 4), or
// 0 when it starts with an ill-formed one (overlong forms, surrogates and
// values beyond U+10FFFF included). `text` must not be empty.
std::size_t WellFormedLength(std::string_view text);

bool IsWellFormedUtf8(std::string_view text);

// Valid UTF-8 of at most maxBytes: ill-formed sequences become U+FFFD and a
// character that would cross the limit is dropped whole.
std::string SanitizedUtf8(std::string_view bytes, std::size_t maxBytes);

}  // namespace store::frames
