// What a column holds, as the reader's stream names it (the 'C' frame of
// frame_format.h) and the window's table keeps it: a word both processes
// speak, so it lives here, apart from either side.
#pragma once

#include <cstdint>

namespace store::frames {

// The values are the stream's bytes: append only.
enum class ColumnKind : std::uint8_t { Text, Integer, Real, Boolean, DateTime, Other };

}  // namespace store::frames
