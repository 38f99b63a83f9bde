// Reading and writing UTF-8 one code point at a time. The store keeps all
// text as UTF-8; the matcher walks it by code point so that a character
// outside the Basic Multilingual Plane counts as one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The longer sequences, and the malformed ones; see DecodeUtf8At.
char32_t DecodeLongUtf8At(std::string_view text, std::size_t& pos);

// The code point that starts at `pos`; `pos` moves past it. A byte that does
// not begin a well-formed sequence reads as U+FFFD and moves `pos` by one.
// Requires pos < text.size(). One and two bytes (ASCII, Arabic) are read
// here, in line: a lookup decodes millions of characters.
inline char32_t DecodeUtf8At(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  if (lead >= 0xC2 && lead < 0xE0 && pos + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[pos + 1]);
    if ((next & 0xC0) == 0x80) {
      pos += 2;
      return (char32_t(lead & 0x1F) << 6) | (next & 0x3F);
    }
  }
  return DecodeLongUtf8At(text, pos);
}

void AppendUtf8(char32_t codePoint, std::string& out);

// True for the bytes that start a code point (everything but 10xxxxxx).
inline bool StartsCodePoint(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace text
