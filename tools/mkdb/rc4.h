// RC4 keystream. Page 0 of every Jet file hides its settings under the
// keystream of a fixed key; readers undo it before reading them.
#pragma once

#include <cstdint>
#include <span>

namespace tools::mkdb {

// XORs `data` with the RC4 keystream of `key`.
void rc4Xor(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace tools::mkdb
