#include "tools/mkdb/header_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "tools/mkdb/little_endian.h"
#include "tools/mkdb/rc4.h"

namespace tools::mkdb {

namespace {

constexpr std::size_t kRegionStart = 0x18;
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};
constexpr unsigned kGeneralSortOrder = 0x0409;
constexpr std::size_t kPasswordAt = 0x42;
constexpr std::size_t kMaxPasswordChars = 20;
// Every Jet 4 file gets the same creation date (2024-03-15 10:00), as
// Access gives each file its own: its whole days mask the password field,
// so even a file without a password holds the mask there.
constexpr double kCreationDate = 45366.41666;

}  // namespace

void checkPassword(const std::string& password) {
  if (password.size() > kMaxPasswordChars) {
    throw std::invalid_argument("a database password holds at most 20 characters");
  }
  for (char c : password) {
    if (c < 0x20 || c > 0x7E) {
      throw std::invalid_argument("a database password here is printable ASCII only");
    }
  }
}

namespace {

// Jet 3 stores the password's bytes as they are; Jet 4 stores UCS-2 and
// XORs the whole field with the creation date's whole days (4 bytes,
// repeated), so a file without a password holds the mask itself.
void putPassword(const JetFormat& format, const std::string& password, std::uint8_t* at) {
  if (format.version == JetVersion::Jet3) {
    std::copy(password.begin(), password.end(), at + kPasswordAt);
    return;
  }
  const double date = kCreationDate;
  putF64(at + 0x72, date);
  const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(date));
  for (std::size_t i = 0; i < 2 * kMaxPasswordChars; ++i) {
    const std::uint8_t unit =
        i % 2 == 0 && i / 2 < password.size() ? static_cast<std::uint8_t>(password[i / 2]) : 0;
    at[kPasswordAt + i] = static_cast<std::uint8_t>(unit ^ (days >> (8 * (i % 4))));
  }
}

}  // namespace

// Readers decode the settings region with a fixed RC4 key, so it is
// written encoded even though every setting in it is a default: a region
// left as plain zeros decodes to a non-zero page-encryption key.
std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage,
                                          const std::string& password) {
  checkPassword(password);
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
  }
  putPassword(format, password, at);
  rc4Xor(kRegionKey, std::span(page).subspan(kRegionStart, format.headerRegionSize));
  return page;
}

}  // namespace tools::mkdb
