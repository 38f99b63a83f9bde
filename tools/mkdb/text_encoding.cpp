#include "tools/mkdb/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

// One UTF-8 sequence: its code point and length; length 0 when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

Decoded decodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (at + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    value = (value << 6) | (next & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < minimum || value > 0x10FFFF || surrogate) return {0, 0};
  return {value, length};
}

std::string iconvNameOf(int codePage) {
  const bool windows = codePage >= 1250 && codePage <= 1258;
  return (windows ? "WINDOWS-" : "CP") + std::to_string(codePage);
}

// Decodes UTF-8 and hands each UTF-16 unit to `emit`; inlined into both
// users so the common one- and two-byte characters stay cheap.
template <typename Emit>
inline void decodeToUtf16(std::string_view utf8, Emit&& emit) {
  const std::size_t size = utf8.size();
  for (std::size_t at = 0; at < size;) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead != 0 && lead < 0x80) {  // the common cases (ASCII, Arabic) kept short
      emit(static_cast<char16_t>(lead));
      ++at;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < size) {
      const auto next = static_cast<unsigned char>(utf8[at + 1]);
      if ((next & 0xC0) == 0x80) {
        emit(static_cast<char16_t>((lead & 0x1F) << 6 | (next & 0x3F)));
        at += 2;
        continue;
      }
    }
    const Decoded decoded = decodeUtf8(utf8, at);
    if (decoded.length == 0) throw ValueError("malformed UTF-8 at byte " + std::to_string(at + 1));
    if (decoded.codePoint == 0) throw ValueError("a NUL character cannot be stored");
    if (decoded.codePoint < 0x10000) {
      emit(static_cast<char16_t>(decoded.codePoint));
    } else {
      const char32_t offset = decoded.codePoint - 0x10000;
      emit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
    at += decoded.length;
  }
}

}  // namespace

void utf8ToUtf16(std::string_view utf8, std::u16string& out) {
  out.clear();
  decodeToUtf16(utf8, [&](char16_t unit) { out.push_back(unit); });
}

std::string describeCodePoint(char32_t codePoint) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
  std::string text = hex;
  if (codePoint >= 0x20 && codePoint != 0x7F) {
    // Re-encode to UTF-8 for display.
    std::string utf8;
    if (codePoint < 0x80) {
      utf8 += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
      utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (codePoint >> 18));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    text += " (" + utf8 + ")";
  }
  return text;
}

TextEncoder::TextEncoder(JetVersion version, int codePage, bool compress)
    : version_(version), codePage_(codePage), compress_(compress) {
  if (version_ != JetVersion::Jet3) return;
  const std::string name = iconvNameOf(codePage);
  iconv_t handle = iconv_open(name.c_str(), "UTF-8");
  // iconv_open reports failure as (iconv_t)-1; there is no other way to test it.
  if (handle == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
    throw std::invalid_argument("code page " + std::to_string(codePage) +
                                " is not supported (no iconv converter " + name + ")");
  iconv_ = handle;
}

TextEncoder::~TextEncoder() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

std::size_t TextEncoder::append(std::string_view utf8, std::vector<std::uint8_t>& out) {
  if (version_ == JetVersion::Jet3) return appendCodePage(utf8, out);
  return appendUcs2(utf8, out, true);
}

std::size_t TextEncoder::appendName(std::string_view utf8, std::vector<std::uint8_t>& out) {
  if (version_ == JetVersion::Jet3) return appendCodePage(utf8, out);
  return appendUcs2(utf8, out, false);
}

// Plain UCS-2LE, except for a value that starts with U+FEFF: its bytes would
// begin FF FE, which readers take for the compressed-text marker, and they
// would drop the character. Such a value is written in the compressed form
// instead: the FF FE marker, one 00 byte that switches to two-byte mode,
// then the plain units. In two-byte mode a unit whose low byte is 00 reads
// as another switch, so those characters cannot follow.
std::size_t TextEncoder::appendUcs2(std::string_view utf8, std::vector<std::uint8_t>& out,
                                    bool isValue) {
  // Room for the worst case, one unit per byte.
  const std::size_t start = out.size();
  out.resize(start + 2 * utf8.size());
  std::uint8_t* const first = out.data() + start;
  std::uint8_t* at = first;
  decodeToUtf16(utf8, [&](char16_t unit) {
    *at++ = static_cast<std::uint8_t>(unit);
    *at++ = static_cast<std::uint8_t>(unit >> 8);
  });
  const std::size_t units = static_cast<std::size_t>(at - first) / 2;
  if (isValue && compress_ && appendCompressed(start, units, out)) return units;
  const bool compressed = isValue && units > 0 && first[0] == 0xFF && first[1] == 0xFE;
  if (compressed) {
    for (const std::uint8_t* unit = first; unit < at; unit += 2) {
      if (unit[0] == 0) {
        out.resize(start);
        throw ValueError("a text that starts with U+FEFF cannot also hold " +
                         describeCodePoint(static_cast<char32_t>(unit[1] << 8)));
      }
    }
  }
  out.resize(start + 2 * units);
  if (compressed) {
    const std::uint8_t marker[] = {0xFF, 0xFE, 0x00};
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), marker, marker + 3);
  }
  return units;
}

// Jet's compressed form of the plain units at `start`, in their place: FF
// FE, then one byte a character whose high byte is 0, two bytes for the
// others, a 00 byte at each switch. A unit whose low byte is 0 would read as
// a switch; a text holding one stays plain (false).
bool TextEncoder::appendCompressed(std::size_t start, std::size_t units,
                                   std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> packed = {0xFF, 0xFE};
  bool oneByte = true;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint8_t low = out[start + 2 * i];
    const std::uint8_t high = out[start + 2 * i + 1];
    if (low == 0) return false;
    if ((high == 0) != oneByte) {
      packed.push_back(0x00);
      oneByte = !oneByte;
    }
    packed.push_back(low);
    if (!oneByte) packed.push_back(high);
  }
  out.resize(start);
  out.insert(out.end(), packed.begin(), packed.end());
  return true;
}

std::size_t TextEncoder::appendCodePage(std::string_view utf8, std::vector<std::uint8_t>& out) {
  utf8ToUtf16(utf8, units_);  // validates the UTF-8 and rejects NUL
  const std::size_t start = out.size();
  out.resize(start + 4 * utf8.size() + 4);
  auto handle = static_cast<iconv_t>(iconv_);
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* dest = reinterpret_cast<char*>(out.data() + start);
  std::size_t destLeft = out.size() - start;
  const std::size_t result = iconv(handle, &in, &inLeft, &dest, &destLeft);
  if (result == static_cast<std::size_t>(-1)) {
    out.resize(start);
    const auto at = static_cast<std::size_t>(in - utf8.data());
    const Decoded bad = at < utf8.size() ? decodeUtf8(utf8, at) : Decoded{0, 0};
    throw ValueError(describeCodePoint(bad.codePoint) + " has no character in code page " +
                     std::to_string(codePage_));
  }
  // glibc converts characters it cannot map exactly into nothing only with
  // //TRANSLIT or //IGNORE, which are not asked for; a non-zero result
  // still means an inexact conversion.
  if (result != 0) {
    out.resize(start);
    throw ValueError("the text has characters code page " + std::to_string(codePage_) +
                     " cannot hold exactly");
  }
  const std::size_t written = (out.size() - start) - destLeft;
  out.resize(start + written);
  return written;
}

}  // namespace tools::mkdb
