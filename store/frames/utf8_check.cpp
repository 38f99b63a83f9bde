/*
 * Steps through a byte string one character at a time, with WellFormedLength giving the size of
 * the next sequence: the check stops at the first 0, while the repair writes U+FFFD and goes on.
 */
#include "store/frames/utf8_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace store::frames {

std::size_t WellFormedLength(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xbf) {
    return i < s.size() && b(i) >= lo && b(i) <= hi;
  };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) return cont(1) ? 2 : 0;
  // After e0, ed, f0 and f4 the second byte has a narrower range: E0 80 80 would be overlong, ED
  // A0 80 a surrogate and F4 90 80 80 beyond U+10FFFF.
  if (c == 0xe0) return cont(1, 0xa0) && cont(2) ? 3 : 0;
  if (c == 0xed) return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;
  if (c >= 0xe1 && c <= 0xef) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xf0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xf1 && c <= 0xf3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xf4) return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

bool IsWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    // Most directory text is ASCII: skip runs of it eight bytes at a time.
    std::uint64_t eight;
    // The mask tests the top bit of each byte, so byte order does not matter; memcpy allows a
    // start at any alignment.
    if (text.size() >= 8 && (std::memcpy(&eight, text.data(), 8), !(eight & 0x8080808080808080u))) {
      text.remove_prefix(8);
      continue;
    }
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      text.remove_prefix(1);
      continue;
    }
    const std::size_t n = WellFormedLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string SanitizedUtf8(std::string_view bytes, std::size_t maxBytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(std::min(bytes.size(), maxBytes));
  while (!bytes.empty()) {
    const std::size_t n = WellFormedLength(bytes);
    const std::string_view piece = n ? bytes.substr(0, n) : kReplacement;
    if (out.size() + piece.size() > maxBytes) break;
    out.append(piece);
    // An ill-formed start costs one byte, so E2 41 becomes U+FFFD and then "A".
    bytes.remove_prefix(n ? n : 1);
  }
  return out;
}

}  // namespace store::frames
