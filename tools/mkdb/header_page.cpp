#include "tools/mkdb/header_page.h"

#include <array>
#include <cstring>

#include "tools/mkdb/little_endian.h"
#include "tools/mkdb/rc4.h"

namespace mkdb {

namespace {

constexpr std::size_t kRegionStart = 0x18;
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};
constexpr unsigned kGeneralSortOrder = 0x0409;

}  // namespace

// Readers decode the settings region with a fixed RC4 key, so it is
// written encoded even though every setting in it is a default: a region
// left as plain zeros decodes to a non-zero page-encryption key.
std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage) {
  std::vector<std::uint8_t> page(format.pageSize, 0);
  std::uint8_t* at = page.data();
  putU8(at, 0x00);
  putU8(at + 1, 0x01);
  std::memcpy(at + 4, "Standard Jet DB", 16);  // with its NUL
  putU32(at + 0x14, static_cast<std::uint32_t>(format.headerVersionByte));
  putU16(at + 0x3A, kGeneralSortOrder);
  putU16(at + 0x3C, static_cast<unsigned>(codePage));
  putU32(at + 0x3E, 0);  // page-encryption key: none
  if (format.version == JetVersion::Jet4) {
    putU16(at + 0x6E, kGeneralSortOrder);  // then 0x00 and sort version 0
    putF64(at + 0x72, 0.0);                // creation date 0: no password mask
  }
  rc4Xor(kRegionKey, std::span(page).subspan(kRegionStart, format.headerRegionSize));
  return page;
}

}  // namespace mkdb
