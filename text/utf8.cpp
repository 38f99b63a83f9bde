/*
 * Decodes and encodes single code points of UTF-8. DecodeUtf8At in the header handles ASCII and
 * well-formed two-byte sequences itself and passes everything else to the decoder here, which
 * takes the expected length from the lead byte and then checks the continuation bytes and the
 * resulting value. Malformed input never stops a caller's loop: it yields U+FFFD and moves the
 * position by one byte.
 */
#include "text/utf8.h"

namespace text {
namespace {

struct SequenceShape {
  unsigned char leadMask;  // bits of the lead byte that belong to the value
  int continuationBytes;
  char32_t smallest;  // anything below this is an overlong form
};

// The shape of a sequence from its lead byte; continuationBytes < 0 when the
// byte cannot start one.
SequenceShape ShapeOf(unsigned char lead) {
  if (lead < 0x80) return {0x7F, 0, 0};
  // 0xC0 and 0xC1 pass this test too, but their values stay below 0x80 and are refused later as
  // overlong.
  if ((lead & 0xE0) == 0xC0) return {0x1F, 1, 0x80};
  if ((lead & 0xF0) == 0xE0) return {0x0F, 2, 0x800};
  if ((lead & 0xF8) == 0xF0) return {0x07, 3, 0x10000};
  return {0, -1, 0};
}

bool IsScalarValue(char32_t cp) {
  return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

char32_t DecodeLongUtf8At(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const SequenceShape shape = ShapeOf(lead);
  if (shape.continuationBytes == 0) {
    ++pos;
    return lead;
  }
  if (shape.continuationBytes < 0 ||
      pos + static_cast<std::size_t>(shape.continuationBytes) >= text.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  char32_t cp = lead & shape.leadMask;
  for (int i = 1; i <= shape.continuationBytes; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // Only the lead byte is consumed, so the byte that broke the sequence is read afresh: E2 41 42
    // gives U+FFFD, "A", "B".
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < shape.smallest || !IsScalarValue(cp)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += 1 + static_cast<std::size_t>(shape.continuationBytes);
  return cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
  // Surrogates and values above 0x10FFFF are written as U+FFFD, so the output stays well-formed.
  if (!IsScalarValue(cp)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace text
