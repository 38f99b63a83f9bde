/*
 * Rewrites a database file in place so that its header, or its pages too, look encrypted. Both
 * public functions load the whole file, change page 0 through EditHeader and save the result.
 * EditHeader relies on RC4 being an XOR stream: the same key unmasks the region and masks it
 * again. One function changes the header alone; the other also encodes the later pages.
 */
#include "tests/jet/header_fixtures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/mkdb/rc4.h"

namespace jettest {

namespace {

constexpr std::size_t kRegionAt = 0x18;
constexpr std::size_t kRegionBytes = 128;  // Jet 4 and ACE
constexpr std::size_t kPageBytes = 4096;
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};

std::vector<std::uint8_t> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `edit` on page 0 with its settings region unmasked.
template <typename Edit>
void EditHeader(std::vector<std::uint8_t>& file, Edit edit) {
  // A path that can't be opened loads as an empty vector and is refused here too, before Save
  // could truncate anything.
  if (file.size() < kPageBytes) throw std::runtime_error("not a Jet 4 file");
  const std::span region(file.data() + kRegionAt, kRegionBytes);
  tools::mkdb::rc4Xor(kRegionKey, region);
  edit(file.data());
  tools::mkdb::rc4Xor(kRegionKey, region);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace

void MakeEncryptedAceHeader(const std::string& path) {
  std::vector<std::uint8_t> file = Load(path);
  EditHeader(file, [](std::uint8_t* page) {
    constexpr std::string_view kAce = "Standard ACE DB";
    std::copy(kAce.begin(), kAce.end(), page + 4);
    // This byte and the name at offset 4 lie before the masked region at 0x18; the value at 0x3E
    // lies inside it.
    page[0x14] = 0x03;
    PutU32(page + 0x3E, 0x6B39DAC7);
  });
  Save(path, file);
}

void EncodePages(const std::string& path, std::uint32_t key) {
  std::vector<std::uint8_t> file = Load(path);
  EditHeader(file, [key](std::uint8_t* page) { PutU32(page + 0x3E, key); });
  // Page 0 stays out, as it carries the key. The division drops an incomplete last page: 10000
  // bytes give 2, so just page 1 is encoded.
  for (std::size_t page = 1; page < file.size() / kPageBytes; ++page) {
    std::array<std::uint8_t, 4> pageKey{};
    PutU32(pageKey.data(), key ^ std::uint32_t(page));
    tools::mkdb::rc4Xor(pageKey, std::span(file.data() + page * kPageBytes, kPageBytes));
  }
  Save(path, file);
}

}  // namespace jettest
