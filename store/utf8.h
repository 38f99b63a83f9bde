// Reading and writing UTF-8 one code point at a time. The store keeps all
// text as UTF-8; the matcher walks it by code point so that a character
// outside the Basic Multilingual Plane counts as one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `pos`; `pos` moves past it. A byte that does
// not begin a well-formed sequence reads as U+FFFD and moves `pos` by one.
// Requires pos < text.size().
char32_t DecodeUtf8At(std::string_view text, std::size_t& pos);

void AppendUtf8(char32_t codePoint, std::string& out);

// True for the bytes that start a code point (everything but 10xxxxxx).
inline bool StartsCodePoint(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace store
