// RC4 keystream: Jet hides page 0's settings under it, and an encoded Jet
// file every other page too.
#pragma once

#include <cstdint>
#include <span>

namespace store::jet {

// XORs `data` with the RC4 keystream of `key` (1 to 256 bytes).
void Rc4Xor(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace store::jet
