// Where Jet 3 (Access 97) and Jet 4 / ACE (Access 2000 and later) files keep
// what the reader needs. Everything else about the layout is shared.
#pragma once

#include <cstddef>
#include <cstdint>

namespace store::jet {

enum class Engine { Jet3, Jet4, Ace };

struct JetFormat {
  Engine engine;
  std::uint32_t pageBytes;
  std::size_t headerRegionBytes;  // page 0 bytes hidden under RC4, from 0x18
  std::size_t passwordBytes;      // at 0x42

  // Data pages.
  std::size_t dataRowCountAt;
  std::size_t dataSlotsAt;

  // Table definitions.
  std::size_t tdefRowCountAt;
  std::size_t tdefVariableColumnsAt;
  std::size_t tdefColumnsCountAt;
  std::size_t tdefRealIndexesAt;
  std::size_t tdefUsageMapAt;
  std::size_t tdefFirstIndexAt;
  std::size_t realIndexBytes;
  std::size_t nameLengthBytes;

  // Column descriptors.
  std::size_t columnBytes;
  std::size_t columnNumberAt;
  std::size_t columnVariableIndexAt;
  std::size_t columnCodePageAt;  // Jet 3 only; 0 = none
  std::size_t columnFlagsAt;
  std::size_t columnExtraFlagsAt;  // Jet 4 / ACE only; 0 = none
  std::size_t columnFixedOffsetAt;
  std::size_t columnLengthAt;

  // Rows: the column count, the variable count and each variable offset
  // take this many bytes (Jet 3 rows add a jump table for offsets > 255).
  std::size_t rowCountBytes;
};

const JetFormat& FormatOf(Engine engine);

}  // namespace store::jet
