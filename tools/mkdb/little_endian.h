// Little-endian stores into page buffers: every number in a Jet file is
// little-endian, whatever the machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tools::mkdb {

inline void putU8(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value);
}

inline void putU16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putF64(std::uint8_t* at, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace tools::mkdb
