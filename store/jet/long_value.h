// Memo (and OLE) values: a 12-byte header in the row gives the length and
// where the data is: right after the header, in one row of a long-value
// page, or in a chain of such rows, each starting with the pointer to the
// next. At most maxBytes are gathered, and a chain is followed for at most
// kMaxLongValueRows rows and never through a row twice, so a damaged chain
// cannot loop or grow.
#pragma once

#include <cstdint>
#include <vector>

#include "store/jet/bytes.h"
#include "store/jet/page_file.h"

namespace store::jet {

inline constexpr std::size_t kMaxLongValueRows = 4096;

// The value's bytes, appended to `out`; false when the header or a row it
// points to cannot be read.
bool ReadLongValue(Bytes field, const PageFile& file, PageBuffer& buffer, std::size_t maxBytes,
                   std::vector<std::uint8_t>& out);

}  // namespace store::jet
