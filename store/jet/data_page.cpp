/*
 * Turns a page's slot table into row states and extents without copying: RowCount bounds the
 * slots, and RowAt reads one slot and returns a view into the page. RowAt does not look at the
 * page type or owner; IsDataPageOf is the separate test for those.
 */
#include "store/jet/data_page.h"

#include <algorithm>

namespace store::jet {

namespace {

constexpr std::uint32_t kOffsetMask = 0x1FFF;
constexpr std::uint32_t kGoneFlag = 0x8000;
constexpr std::uint32_t kPointerFlag = 0x4000;

}  // namespace

bool IsDataPageOf(Bytes page, std::uint32_t owner) {
  return page.size() >= 8 && page[0] == kDataPageType && (owner == 0 || U32(page, 4) == owner);
}

std::uint32_t RowCount(Bytes page, const JetFormat& format) {
  const auto count = ReadLe(page, format.dataRowCountAt, 2);
  return count ? std::min<std::uint32_t>(std::uint32_t(*count), kMaxRowsPerPage) : 0;
}

std::optional<RowSlot> RowAt(Bytes page, std::uint32_t row, const JetFormat& format) {
  if (row >= RowCount(page, format)) return std::nullopt;
  const std::size_t slotAt = format.dataSlotsAt + 2 * std::size_t(row);
  const std::size_t slotsEnd = format.dataSlotsAt + 2 * std::size_t(RowCount(page, format));
  if (slotsEnd > page.size()) return std::nullopt;
  const std::uint32_t slot = U16(page, slotAt);
  const std::size_t start = slot & kOffsetMask;
  // The previous slot's flags are masked off too, because even a deleted neighbour bounds this
  // row. On a 4096-byte page, slots 0x0F80 and 0x4F00 put row 1 at 0xF00 up to 0xF80: 128 bytes,
  // state Overflow.
  const std::size_t end = row == 0 ? page.size() : U16(page, slotAt - 2) & kOffsetMask;
  RowSlot result;
  const std::uint32_t flags = slot & (kGoneFlag | kPointerFlag);
  result.state = flags == (kGoneFlag | kPointerFlag) ? RowState::Deleted
                 : flags == kGoneFlag                ? RowState::Moved
                 : flags == kPointerFlag             ? RowState::Overflow
                                                     : RowState::Present;
  if (start < slotsEnd || start > end || end > page.size()) {
    // A row no longer here may have left any offset behind.
    if (result.state == RowState::Deleted || result.state == RowState::Moved) return result;
    return std::nullopt;
  }
  result.bytes = page.subspan(start, end - start);
  return result;
}

}  // namespace store::jet
