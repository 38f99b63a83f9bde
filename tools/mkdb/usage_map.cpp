#include "tools/mkdb/usage_map.h"

#include <algorithm>
#include <stdexcept>

#include "tools/mkdb/little_endian.h"

namespace mkdb {

namespace {

void setBit(std::uint8_t* bitmap, std::uint32_t bit) {
  bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

bool fitsInline(const JetFormat& format, std::uint32_t count) {
  return count <= static_cast<std::uint32_t>(format.inlineMapBytes * 8);
}

}  // namespace

std::uint32_t usageMapPageCount(const JetFormat& format, std::uint32_t first, std::uint32_t count) {
  if (fitsInline(format, count)) return 0;
  const std::uint32_t span = format.mapPageBits();
  return (first + count - 1) / span - first / span + 1;
}

UsageMap buildUsageMap(const JetFormat& format, std::uint32_t first, std::uint32_t count,
                       std::uint32_t firstMapPage) {
  UsageMap map;
  if (fitsInline(format, count)) {
    map.row.assign(5 + format.inlineMapBytes, 0);
    putU32(map.row.data() + 1, first);
    for (std::uint32_t k = 0; k < count; ++k) setBit(map.row.data() + 5, k);
    return map;
  }
  const std::uint32_t span = format.mapPageBits();
  const std::uint32_t firstEntry = first / span;
  const std::uint32_t lastEntry = (first + count - 1) / span;
  if (lastEntry >= static_cast<std::uint32_t>(format.type1MapEntries))
    throw std::length_error("the table has more pages than a usage map can list");
  map.row.assign(1 + 4 * format.type1MapEntries, 0);
  map.row[0] = 0x01;
  for (std::uint32_t entry = firstEntry; entry <= lastEntry; ++entry) {
    putU32(map.row.data() + 1 + 4 * entry, firstMapPage + (entry - firstEntry));
    std::vector<std::uint8_t> page(format.pageSize, 0);
    page[0] = 0x05;
    page[1] = 0x01;
    const std::uint32_t spanStart = entry * span;
    const std::uint32_t from = std::max(first, spanStart);
    const std::uint32_t to = std::min(first + count, spanStart + span);
    for (std::uint32_t p = from; p < to; ++p) setBit(page.data() + 4, p - spanStart);
    map.pages.push_back(std::move(page));
  }
  return map;
}

}  // namespace mkdb
