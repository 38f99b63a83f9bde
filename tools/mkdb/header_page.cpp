#include "tools/mkdb/header_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "tools/mkdb/agile_encryption.h"
#include "tools/mkdb/little_endian.h"
#include "tools/mkdb/rc4.h"
#include "tools/mkdb/text_encoding.h"

namespace tools::mkdb {

namespace {

constexpr std::size_t kRegionStart = 0x18;
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};
constexpr unsigned kGeneralSortOrder = 0x0409;
constexpr std::size_t kPasswordAt = 0x42;
constexpr std::size_t kMaxPasswordChars = 20;
constexpr std::size_t kMaxAcePasswordChars = 255;
// An encrypted ACE file's EncryptionInfo: its length (u16), then itself.
constexpr std::size_t kEncryptionInfoAt = 0x299;
// Every Jet 4 file gets the same creation date (2024-03-15 10:00), as
// Access gives each file its own: its whole days mask the password field,
// so even a file without a password holds the mask there.
constexpr double kCreationDate = 45366.41666;

}  // namespace

void checkPassword(const std::string& password, JetVersion version) {
  if (version == JetVersion::Jet3) {
    if (password.size() > kMaxPasswordChars) {
      throw std::invalid_argument("a database password holds at most 20 characters");
    }
    for (char c : password) {
      if (c < 0x20 || c > 0x7E) {
        throw std::invalid_argument("a Jet 3 database password here is printable ASCII only");
      }
    }
    return;
  }
  std::u16string units;
  try {
    utf8ToUtf16(password, units);
  } catch (const std::exception&) {
    throw std::invalid_argument("a password must be UTF-8 without NUL characters");
  }
  const std::size_t most = version == JetVersion::Ace ? kMaxAcePasswordChars : kMaxPasswordChars;
  if (units.size() > most) {
    throw std::invalid_argument("a password holds at most " + std::to_string(most) +
                                " characters (UTF-16 units)");
  }
}

namespace {

// Jet 3 stores the password's bytes as they are; Jet 4 stores UCS-2 and
// XORs the whole field with the creation date's whole days (4 bytes,
// repeated), so a file without a password holds the mask itself. ACE keeps
// its password in its encryption (agile_encryption.h), the field empty.
void putPassword(const JetFormat& format, const std::string& password, std::uint8_t* at) {
  if (format.version == JetVersion::Jet3) {
    std::copy(password.begin(), password.end(), at + kPasswordAt);
    return;
  }
  std::u16string units;
  if (format.version == JetVersion::Jet4) utf8ToUtf16(password, units);
  const double date = kCreationDate;
  putF64(at + 0x72, date);
  const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(date));
  for (std::size_t i = 0; i < 2 * kMaxPasswordChars; ++i) {
    const char16_t unit = i / 2 < units.size() ? units[i / 2] : u'\0';
    const auto byte = static_cast<std::uint8_t>(i % 2 == 0 ? unit & 0xFF : unit >> 8);
    at[kPasswordAt + i] = static_cast<std::uint8_t>(byte ^ (days >> (8 * (i % 4))));
  }
}

}  // namespace

// Readers decode the settings region with a fixed RC4 key, so it is
// written encoded even though every setting in it is a default: a region
// left as plain zeros decodes to a non-zero page-encryption key.
std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage,
                                          const std::string& password,
                                          const AgileEncryption* encryption) {
  checkPassword(password, format.version);
  std::vector<std::uint8_t> page(format.pageSize, 0);
  std::uint8_t* at = page.data();
  putU8(at, 0x00);
  putU8(at + 1, 0x01);
  std::memcpy(at + 4, format.version == JetVersion::Ace ? "Standard ACE DB" : "Standard Jet DB",
              16);  // with its NUL
  putU32(at + 0x14, static_cast<std::uint32_t>(format.headerVersionByte));
  putU16(at + 0x3A, kGeneralSortOrder);
  putU16(at + 0x3C, static_cast<unsigned>(codePage));
  putU32(at + 0x3E, encryption ? encryption->pageKey() : 0);  // 0: pages not encrypted
  if (encryption) {
    const std::vector<std::uint8_t>& info = encryption->encryptionInfo();
    if (kEncryptionInfoAt + 2 + info.size() > page.size())
      throw std::runtime_error("the encryption header does not fit page 0");
    putU16(at + kEncryptionInfoAt, static_cast<unsigned>(info.size()));
    std::copy(info.begin(), info.end(), at + kEncryptionInfoAt + 2);
  }
  if (format.version != JetVersion::Jet3) {
    putU16(at + 0x6E, kGeneralSortOrder);  // then 0x00 and sort version 0
  }
  putPassword(format, password, at);
  rc4Xor(kRegionKey, std::span(page).subspan(kRegionStart, format.headerRegionSize));
  return page;
}

}  // namespace tools::mkdb
