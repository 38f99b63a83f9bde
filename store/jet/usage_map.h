// The pages a usage map names, in ascending order. A map is one row: type 0
// holds its bitmap inline after a start page; type 1 lists map pages, each
// a bitmap of its own stretch of the file. Pages past the file's end are
// left out, so the list is never longer than the file has pages.
#pragma once

#include <cstdint>
#include <vector>

#include "store/jet/bytes.h"
#include "store/jet/jet_error.h"
#include "store/jet/page_file.h"

namespace store::jet {

// Throws JetError(fault) for a map of an unknown type.
std::vector<std::uint32_t> PagesOfUsageMap(Bytes mapRow, const PageFile& file, Fault fault);

}  // namespace store::jet
