// Bounds-checked little-endian reads from a page or a row: every offset the
// file gives is checked before it is used, and a read past the end yields
// std::nullopt rather than touching memory outside the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace store::jet {

using Bytes = std::span<const std::uint8_t>;

inline std::optional<std::uint64_t> ReadLe(Bytes bytes, std::size_t at, std::size_t width) {
  if (at > bytes.size() || width > bytes.size() - at) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

// For offsets already checked against the size.
inline std::uint32_t U8(Bytes b, std::size_t at) {
  return b[at];
}
inline std::uint32_t U16(Bytes b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}
inline std::uint32_t U32(Bytes b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
inline std::uint64_t U64(Bytes b, std::size_t at) {
  return std::uint64_t(U32(b, at)) | std::uint64_t(U32(b, at + 4)) << 32;
}

// The part [at, at + length) of `bytes`, or std::nullopt when it does not lie
// inside.
inline std::optional<Bytes> Slice(Bytes bytes, std::size_t at, std::size_t length) {
  if (at > bytes.size() || length > bytes.size() - at) return std::nullopt;
  return bytes.subspan(at, length);
}

}  // namespace store::jet
