/*
 * Converts a password from UTF-8 to UTF-16 units, and those units to bytes.
 */
#include "store/jet/password_text.h"

#include <cstdint>

#include "store/frames/utf8_check.h"

namespace store::jet {

std::optional<std::u16string> Utf16Of(std::string_view utf8) {
  // The decoding below trusts lead bytes and reads ahead without bounds checks, so malformed text
  // must stop here.
  if (!frames::IsWellFormedUtf8(utf8)) return std::nullopt;
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = std::uint8_t(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    // E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (std::uint8_t(utf8[i + k]) & 0x3F);
    i += length;
    if (c < 0x10000) {
      out.push_back(char16_t(c));
    } else {
      // U+1F600 leaves 0xF600, giving the pair D83D DE00.
      c -= 0x10000;
      out.push_back(char16_t(0xD800 + (c >> 10)));
      out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16LeBytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(2 * text.size());
  for (const char16_t unit : text) {
    // Shifting fixes the byte order on any machine: 0x20AC becomes AC 20.
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes;
}

}  // namespace store::jet
