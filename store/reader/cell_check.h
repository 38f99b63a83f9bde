// The reader's last look at each cell before it goes out: a cell is checked
// as the window's decoder will check it (store/reading/frame_decoder.h), so
// that what the reader could not make from the file is a failure with its
// cause rather than bytes the window rejects, or takes, in its place.
#pragma once

#include <string_view>

namespace store::reader {

// `cell` is one whole cell as encoded (store/frames/frame_format.h): its
// tag, then its value. Empty when the window would take it, else what is
// wrong with it.
std::string_view CellFault(std::string_view cell);

}  // namespace store::reader
