/*
 * Encodes an ascending list of page numbers as a usage map, inline when the pages lie close
 * together and otherwise as a row pointing to separate bitmap pages.
 */
#include "tools/mkdb/usage_map.h"

#include <stdexcept>

#include "tools/mkdb/little_endian.h"

namespace tools::mkdb {

namespace {

void setBit(std::uint8_t* bitmap, std::uint32_t bit) {
  // Lowest bit first: bit 10 sets 0x04 in byte 1.
  bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

UsageMap inlineMap(const JetFormat& format, std::span<const std::uint32_t> pages) {
  UsageMap map;
  // Byte 0 stays 0 as the map type, bytes 1 to 4 hold the start page, and the bitmap follows.
  map.row.assign(5 + format.inlineMapBytes, 0);
  const std::uint32_t start = pages.empty() ? 0 : pages.front();
  putU32(map.row.data() + 1, start);
  for (std::uint32_t page : pages) setBit(map.row.data() + 5, page - start);
  return map;
}

}  // namespace

UsageMap buildUsageMap(const JetFormat& format, std::span<const std::uint32_t> pages,
                       std::uint32_t firstMapPage) {
  const auto inlineBits = static_cast<std::uint32_t>(format.inlineMapBytes * 8);
  // The distance between first and last page decides, not their number; unsorted input could wrap
  // this subtraction.
  if (pages.empty() || pages.back() - pages.front() < inlineBits) return inlineMap(format, pages);

  const auto span = static_cast<std::uint32_t>(format.mapPageBits());
  const std::uint32_t firstEntry = pages.front() / span;
  const std::uint32_t lastEntry = pages.back() / span;
  if (lastEntry >= static_cast<std::uint32_t>(format.type1MapEntries))
    throw std::length_error("the table has more pages than a usage map can list");
  UsageMap map;
  map.row.assign(1 + 4 * format.type1MapEntries, 0);
  map.row[0] = 0x01;
  for (std::uint32_t entry = firstEntry; entry <= lastEntry; ++entry) {
    // Slots before firstEntry stay 0, while map pages are numbered consecutively from
    // firstMapPage.
    putU32(map.row.data() + 1 + 4 * std::size_t{entry}, firstMapPage + (entry - firstEntry));
    std::vector<std::uint8_t>& page = map.pages.emplace_back(format.pageSize, 0);
    page[0] = 0x05;
    page[1] = 0x01;
  }
  for (std::uint32_t page : pages)
    setBit(map.pages[page / span - firstEntry].data() + 4, page % span);
  return map;
}

}  // namespace tools::mkdb
