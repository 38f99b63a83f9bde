/*
 * XORs a buffer in place with an RC4 keystream, so the same call with the same key both encodes
 * and decodes.
 */
#include "store/jet/rc4.h"

#include <array>
#include <utility>

namespace store::jet {

void Rc4Xor(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
  // An empty key leaves the data as it is; the modulo by key.size() below would otherwise divide
  // by zero.
  if (key.empty()) return;
  std::array<std::uint8_t, 256> s{};
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  for (std::uint8_t& byte : data) {
    a = static_cast<std::uint8_t>(a + 1);
    b = static_cast<std::uint8_t>(b + s[a]);
    std::swap(s[a], s[b]);
    byte ^= s[static_cast<std::uint8_t>(s[a] + s[b])];
  }
}

}  // namespace store::jet
