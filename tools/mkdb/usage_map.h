// Usage maps: which pages belong to a table. Small tables get an inline
// bitmap (type 0); larger ones a list of map pages (type 1), each a bitmap
// over a fixed span of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace mkdb {

struct UsageMap {
  std::vector<std::uint8_t> row;                 // the map row itself
  std::vector<std::vector<std::uint8_t>> pages;  // map pages (type 1 only)
};

// Map pages a table whose pages are first..first+count-1 needs.
std::uint32_t usageMapPageCount(const JetFormat& format, std::uint32_t first, std::uint32_t count);

// The map of pages first..first+count-1 (count may be 0); its map pages,
// if any, are to be stored at firstMapPage, firstMapPage+1, ...
UsageMap buildUsageMap(const JetFormat& format, std::uint32_t first, std::uint32_t count,
                       std::uint32_t firstMapPage);

}  // namespace mkdb
