// The rows of a data page: its slot table, and each row's bytes found from
// its own slot and the one before it (rows lie packed from the page's end).
#pragma once

#include <cstdint>
#include <optional>

#include "store/jet/bytes.h"
#include "store/jet/jet_format.h"

namespace store::jet {

inline constexpr std::uint8_t kDataPageType = 0x01;
inline constexpr std::uint8_t kTableDefinitionPageType = 0x02;
inline constexpr std::uint8_t kUsageMapPageType = 0x05;

// A row pointer: the page in the upper 24 bits, the row in the low byte.
struct RowAddress {
  std::uint32_t page = 0;
  std::uint32_t row = 0;
  static RowAddress From(std::uint32_t pointer) { return {pointer >> 8, pointer & 0xff}; }
  std::uint32_t Pointer() const { return page << 8 | row; }
};

// Jet flags a slot 0xC000 when its row was deleted, 0x4000 when the row was
// moved to another page (the slot keeps a pointer to it), and 0x8000 where
// the moved row now lies: that row is read through the pointer, at its slot.
enum class RowState { Present, Deleted, Overflow, Moved };

struct RowSlot {
  RowState state = RowState::Present;
  Bytes bytes;
};

// Rows a page may list: more would not fit beside their slots.
inline constexpr std::uint32_t kMaxRowsPerPage = 1000;

// Checks the page type and, unless owner is 0, the owning table.
bool IsDataPageOf(Bytes page, std::uint32_t owner);

std::uint32_t RowCount(Bytes page, const JetFormat& format);

// Row `row` of a data page; std::nullopt when its slot or its extent lies
// outside the page.
std::optional<RowSlot> RowAt(Bytes page, std::uint32_t row, const JetFormat& format);

}  // namespace store::jet
