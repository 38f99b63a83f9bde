#include "store/jet/database_header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "store/jet/jet_error.h"
#include "store/jet/rc4.h"

namespace store::jet {

namespace {

// These offsets count from the start of page 0, not of the masked region. All of them lie inside
// that region, so they mean something only in the copy UnmaskedRegion returns.
constexpr std::size_t kRegionStart = 0x18;
constexpr std::size_t kCodePageAt = 0x3C;
constexpr std::size_t kPageKeyAt = 0x3E;
constexpr std::size_t kPasswordAt = 0x42;
constexpr std::size_t kCreationDateAt = 0x72;
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};

struct VersionByte {
  std::uint8_t value;
  Engine engine;
};
// 0x02..0x06: ACE of Access 2007, 2010, 2013, 2016 and 2019.
constexpr VersionByte kVersions[] = {
    {0x00, Engine::Jet3}, {0x01, Engine::Jet4}, {0x02, Engine::Ace}, {0x03, Engine::Ace},
    {0x04, Engine::Ace},  {0x05, Engine::Ace},  {0x06, Engine::Ace}};

Engine EngineOf(Bytes page0) {
  constexpr std::string_view kJet = "Standard Jet DB";
  constexpr std::string_view kAce = "Standard ACE DB";
  if (page0.size() < kRegionStart + FormatOf(Engine::Jet4).headerRegionBytes) {
    Fail(Fault::NotADatabase, "it is shorter than a Jet header page");
  }
  const std::string_view name(reinterpret_cast<const char*>(page0.data()) + 4, kJet.size());
  if (page0[0] != 0x00 || page0[1] != 0x01 || (name != kJet && name != kAce)) {
    Fail(Fault::NotADatabase, "its first page is not a Jet header");
  }
  if (const auto engine = EngineOfVersionByte(page0[kVersionByteAt])) return *engine;
  Fail(Fault::NotADatabase, "its header names an unknown Jet version (" +
                                std::to_string(int(page0[kVersionByteAt])) + ")");
}

std::vector<std::uint8_t> UnmaskedRegion(Bytes page0, Engine engine) {
  std::vector<std::uint8_t> page(page0.begin(), page0.begin() + kRegionStart + 128);
  const std::size_t regionBytes = FormatOf(engine).headerRegionBytes;
  Rc4Xor(kRegionKey, std::span(page).subspan(kRegionStart, regionBytes));
  return page;
}

// Jet 4 masks the password with the whole days of the creation date, taken
// as a 32-bit integer; a date that is no such integer masks nothing.
std::array<std::uint8_t, 4> DateMask(const std::vector<std::uint8_t>& page) {
  double date = 0;
  std::memcpy(&date, page.data() + kCreationDateAt, sizeof date);
  std::array<std::uint8_t, 4> mask{};
  // Converting a double that does not fit the integer type is undefined, so the range is tested
  // before the cast. A date of 36526.75 gives 36526, or 0x8EAE, and the mask AE 8E 00 00.
  if (!std::isfinite(date) || date < -2147483648.0 || date >= 2147483648.0) return mask;
  const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(date)));
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = std::uint8_t(days >> (8 * i));
  return mask;
}

}  // namespace

std::optional<Engine> EngineOfVersionByte(std::uint8_t version) {
  for (const VersionByte& v : kVersions) {
    if (v.value == version) return v.engine;
  }
  return std::nullopt;
}

std::array<std::uint8_t, 40> UnmaskedPassword(Bytes page0, Engine engine) {
  const std::vector<std::uint8_t> page = UnmaskedRegion(page0, engine);
  const std::size_t length = FormatOf(engine).passwordBytes;
  std::array<std::uint8_t, 40> password{};
  std::copy_n(page.begin() + kPasswordAt, length, password.begin());
  if (engine != Engine::Jet3) {
    // The date itself lies in the masked region, so it must be read from the unmasked copy. Jet 3
    // has no date mask, and its 20 bytes leave the rest of the array zero, which lets the caller
    // test all 40.
    const std::array<std::uint8_t, 4> mask = DateMask(page);
    for (std::size_t i = 0; i < length; ++i) password[i] ^= mask[i % mask.size()];
  }
  return password;
}

DatabaseHeader ReadDatabaseHeader(Bytes page0) {
  DatabaseHeader header;
  header.engine = EngineOf(page0);
  const std::vector<std::uint8_t> page = UnmaskedRegion(page0, header.engine);
  header.codePage = int(U16(page, kCodePageAt));
  std::copy_n(page.begin() + kPageKeyAt, header.pageKey.size(), header.pageKey.begin());
  return header;
}

}  // namespace store::jet
