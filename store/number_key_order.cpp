#include "store/number_key_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

#include "background/give_way.h"
#include "parallel/parallel_work.h"

namespace store {
namespace {

// The characters of number keys, numbered in their byte order
// ('+' < '0' … '9' < '<' < '>'); 0 is past the key's end. Any other
// character is kOther: its key is sorted the plain way.
constexpr std::uint8_t kOther = 0xF;

constexpr std::array<std::uint8_t, 256> CharacterCodes() {
  std::array<std::uint8_t, 256> codes{};
  for (auto& code : codes) code = kOther;
  codes['+'] = 1;
  for (char digit = '0'; digit <= '9'; ++digit)
    codes[static_cast<unsigned char>(digit)] = 2 + (digit - '0');
  codes['<'] = 12;
  codes['>'] = 13;
  return codes;
}
constexpr std::array<std::uint8_t, 256> kCodes = CharacterCodes();
constexpr std::size_t kPacked = 16;

// Twelve bytes an entry: a million of them take 12 MB while they sort.
struct PackedKey {
  std::uint32_t high;
  std::uint32_t low;
  std::uint32_t value;
};

// False when the key holds a character the packing has no code for.
bool Pack(std::string_view key, bool backwards, PackedKey& packed) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < kPacked; ++i) {
    std::uint8_t code = 0;
    if (i < key.size()) {
      code = kCodes[static_cast<unsigned char>(backwards ? key[key.size() - 1 - i] : key[i])];
    }
    if (code == kOther) return false;
    head = head << 4 | code;
  }
  for (std::size_t i = kPacked; i < key.size(); ++i) {
    if (kCodes[static_cast<unsigned char>(key[i])] == kOther) return false;
  }
  packed.high = static_cast<std::uint32_t>(head >> 32);
  packed.low = static_cast<std::uint32_t>(head);
  return true;
}

bool ByteLess(char a, char b) {
  return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
}

// The order the packed heads stand in for, on whole keys.
bool KeyLess(std::string_view a, std::string_view b, bool backwards) {
  if (!backwards) return a < b;
  return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend(), ByteLess);
}

}  // namespace

std::vector<std::uint32_t> ValuesByNumberKey(
    std::uint32_t count, const std::function<std::string_view(std::uint32_t)>& keyOf,
    bool backwards) {
  std::vector<std::uint32_t> withKey;
  withKey.reserve(count);
  for (std::uint32_t value = 0; value < count; ++value) {
    if (!keyOf(value).empty()) withKey.push_back(value);
  }
  withKey.shrink_to_fit();
  const auto byKeyThenValue = [&](std::uint32_t a, std::uint32_t b) {
    const std::string_view keyA = keyOf(a);
    const std::string_view keyB = keyOf(b);
    if (keyA == keyB) return a < b;
    return KeyLess(keyA, keyB, backwards);
  };
  std::vector<PackedKey> packed(withKey.size());
  std::atomic<bool> packable = true;
  parallel::RunInChunks(packed.size(), parallel::ChunkCount(packed.size()),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          for (std::size_t i = first; i < last && packable; ++i) {
                            background::GiveWay();
                            packed[i].value = withKey[i];
                            if (!Pack(keyOf(withKey[i]), backwards, packed[i])) packable = false;
                          }
                        });
  if (!packable) {
    packed = std::vector<PackedKey>();  // its room given back (= {} would keep it)
    parallel::ParallelSort(withKey, byKeyThenValue);
    return withKey;
  }
  // Equal heads: the keys agree on their first 16 characters (or are
  // equal and shorter); the whole keys decide.
  parallel::ParallelSort(packed, [&](const PackedKey& a, const PackedKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return byKeyThenValue(a.value, b.value);
  });
  for (std::size_t i = 0; i < packed.size(); ++i) withKey[i] = packed[i].value;
  return withKey;
}

}  // namespace store
