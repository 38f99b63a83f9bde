// Usage maps: which pages belong to a table. Small tables get an inline
// bitmap (type 0); larger ones a list of map pages (type 1), each a bitmap
// over a fixed span of the file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

struct UsageMap {
  std::vector<std::uint8_t> row;                 // the map row itself
  std::vector<std::vector<std::uint8_t>> pages;  // map pages (type 1 only)
};

// The map of `pages` (ascending, possibly none); its map pages, if any, are
// to be stored at firstMapPage, firstMapPage+1, ...
UsageMap buildUsageMap(const JetFormat& format, std::span<const std::uint32_t> pages,
                       std::uint32_t firstMapPage);

}  // namespace tools::mkdb
