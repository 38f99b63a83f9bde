#include "store/jet/text_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MARVELAN_SHORT_UNITS_SSSE3 1
#endif

namespace store::jet {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char* WriteUtf8(char32_t c, char* dst) {
  if (c < 0x80) {
    *dst++ = char(c);
  } else if (c < 0x800) {
    *dst++ = char(0xC0 | c >> 6);
    *dst++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *dst++ = char(0xE0 | c >> 12);
    *dst++ = char(0x80 | (c >> 6 & 0x3F));
    *dst++ = char(0x80 | (c & 0x3F));
  } else {
    *dst++ = char(0xF0 | c >> 18);
    *dst++ = char(0x80 | (c >> 12 & 0x3F));
    *dst++ = char(0x80 | (c >> 6 & 0x3F));
    *dst++ = char(0x80 | (c & 0x3F));
  }
  return dst;
}

// UTF-16 units to UTF-8, pairing surrogates; a lone one becomes U+FFFD.
// The destination has room for 3 bytes a unit.
class Utf16Writer {
 public:
  explicit Utf16Writer(char* dst) : dst_(dst) {}

  void Unit(char32_t u) {
    if (high_ != 0) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        dst_ = WriteUtf8(0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00), dst_);
        high_ = 0;
        return;
      }
      high_ = 0;
      dst_ = WriteUtf8(kReplacement, dst_);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      high_ = u;
    } else {
      dst_ = WriteUtf8(u >= 0xDC00 && u <= 0xDFFF ? kReplacement : u, dst_);
    }
  }

  // ASCII needs no pairing: the common case, written as it comes.
  void Ascii(char c) {
    if (high_ != 0)
      Unit(c);
    else
      *dst_++ = c;
  }

  char* Finish() {
    if (high_ != 0) dst_ = WriteUtf8(kReplacement, dst_);
    high_ = 0;
    return dst_;
  }

 private:
  char* dst_;
  char32_t high_ = 0;
};

// Jet's compressed form: after FF FE, one byte a character whose high byte
// is 0, or two; each 00 byte switches between them.
char* WriteCompressed(Bytes stored, char* dst) {
  Utf16Writer writer(dst);
  bool oneByte = true;
  std::size_t i = 2;
  while (i < stored.size()) {
    const std::uint8_t b = stored[i];
    if (b == 0) {
      oneByte = !oneByte;
      ++i;
    } else if (oneByte) {
      if (b < 0x80) {
        writer.Ascii(char(b));
      } else {
        writer.Unit(b);
      }
      ++i;
    } else if (i + 1 < stored.size()) {
      writer.Unit(char32_t(b | stored[i + 1] << 8));
      i += 2;
    } else {
      break;
    }
  }
  return writer.Finish();
}

// One unit below U+0800 as one or two bytes of UTF-8, without a branch:
// the mix of Arabic letters and ASCII spaces and digits in a directory's
// names would make one mispredicted. Always writes two bytes.
char* WriteShortUnit(std::uint32_t u, char* dst) {
  const bool two = u >= 0x80;
  dst[0] = char(two ? 0xC0 | u >> 6 : u);
  dst[1] = char(0x80 | (u & 0x3F));
  return dst + 1 + int(two);
}

#if defined(MARVELAN_SHORT_UNITS_SSSE3)
// Eight units below U+0800 become eight 16-bit lanes holding their UTF-8
// (one byte for ASCII, two for the rest); the ASCII units' empty bytes are
// squeezed out with one shuffle, picked by which of the eight are ASCII.
struct Squeeze {
  std::array<std::array<std::uint8_t, 16>, 256> shuffle{};
  std::array<std::uint8_t, 256> length{};
  constexpr Squeeze() {
    for (int ascii = 0; ascii < 256; ++ascii) {
      int out = 0;
      for (int k = 0; k < 8; ++k) {
        shuffle[ascii][out++] = std::uint8_t(2 * k);
        if (!(ascii >> k & 1)) shuffle[ascii][out++] = std::uint8_t(2 * k + 1);
      }
      length[ascii] = std::uint8_t(out);
      for (; out < 16; ++out) shuffle[ascii][out] = 0x80;
    }
  }
};
constexpr Squeeze kSqueeze;

// `count` (1..8) units, NULs above them. The last few of a value are put
// together in registers from loads that overlap inside it: through a
// padded copy in memory they would stall the load that follows the copy.
__attribute__((target("ssse3"))) __m128i LoadUnits(const std::uint8_t* p, std::size_t count) {
  const std::size_t n = 2 * count;
  if (n == 16) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsic's own type
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  std::uint64_t low = 0, high = 0;
  if (n >= 8) {
    std::memcpy(&low, p, 8);
    if (n > 8) {
      std::memcpy(&high, p + n - 8, 8);
      high >>= 8 * (16 - n);
    }
  } else if (n >= 4) {
    std::uint32_t first = 0, last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    low = first | std::uint64_t(last) << 8 * (n - 4);
  } else {
    std::uint16_t only = 0;
    std::memcpy(&only, p, 2);
    low = only;
  }
  return _mm_set_epi64x(std::int64_t(high), std::int64_t(low));
}

// Eight units at a time for as long as they are all below U+0800, the last
// few padded with NULs (each of which becomes one byte, cut off again). Writes 16 bytes a step, so
// `dst` needs room for 16 more than it keeps.
__attribute__((target("ssse3"))) char* WriteShortRuns(const std::uint8_t* p, std::size_t units,
                                                      char* dst, std::size_t& i) {
  const __m128i aboveAscii = _mm_set1_epi16(std::int16_t(0xFF80));
  const __m128i aboveShort = _mm_set1_epi16(std::int16_t(0xF800));
  const __m128i zero = _mm_setzero_si128();
  while (i < units) {
    const std::size_t taken = std::min<std::size_t>(8, units - i);
    const __m128i v = LoadUnits(p + 2 * i, taken);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, aboveShort), zero)) != 0xFFFF) break;
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    const __m128i trail =
        _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i two = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    const __m128i isAscii = _mm_cmpeq_epi16(_mm_and_si128(v, aboveAscii), zero);
    const __m128i lanes = _mm_or_si128(_mm_and_si128(isAscii, v), _mm_andnot_si128(isAscii, two));
    const int ascii = _mm_movemask_epi8(_mm_packs_epi16(isAscii, isAscii)) & 0xFF;
    const __m128i order =
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsic's own type
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSqueeze.shuffle[ascii].data()));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsic's own type
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(lanes, order));
    dst += kSqueeze.length[ascii] - (8 - taken);
    i += taken;
  }
  return dst;
}

const bool kHasSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

// Plain UCS-2 straight into `dst`: the bulk of every directory, so units go
// four at a time, ASCII copied down and the rest below U+0800 (Arabic,
// Latin with accents) without a branch; only the rest of the BMP and
// surrogates one at a time.
char* WriteUcs2(const std::uint8_t* p, std::size_t units, char* dst) {
  constexpr std::uint64_t kAboveAscii = 0xFF80FF80FF80FF80ull;
  constexpr std::uint64_t kAboveShort = 0xF800F800F800F800ull;
  std::size_t i = 0;
#if defined(MARVELAN_SHORT_UNITS_SSSE3)
  const bool ssse3 = kHasSsse3;
#endif
  while (i < units) {
#if defined(MARVELAN_SHORT_UNITS_SSSE3)
    if (ssse3) {
      const std::size_t before = i;
      dst = WriteShortRuns(p, units, dst, i);
      if (i != before) continue;
    }
#endif
    if (i + 4 <= units) {
      std::uint64_t four = 0;
      std::memcpy(&four, p + 2 * i, sizeof four);
      if ((four & kAboveAscii) == 0) {
        for (int k = 0; k < 4; ++k) dst[k] = char(four >> (16 * k));
        dst += 4;
        i += 4;
        continue;
      }
      if ((four & kAboveShort) == 0) {
        for (int k = 0; k < 4; ++k)
          dst = WriteShortUnit(std::uint32_t(four >> (16 * k)) & 0xFFFF, dst);
        i += 4;
        continue;
      }
    }
    const char32_t u = char32_t(p[2 * i] | p[2 * i + 1] << 8);
    ++i;
    if (u < 0x800) {
      dst = WriteShortUnit(u, dst);
    } else if (u < 0xD800 || u > 0xDFFF) {
      dst[0] = char(0xE0 | u >> 12);
      dst[1] = char(0x80 | (u >> 6 & 0x3F));
      dst[2] = char(0x80 | (u & 0x3F));
      dst += 3;
    } else {
      const char32_t low = i < units ? char32_t(p[2 * i] | p[2 * i + 1] << 8) : 0;
      const bool paired = u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
      dst = WriteUtf8(paired ? 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00) : kReplacement, dst);
      i += paired ? 1 : 0;
    }
  }
  return dst;
}

// How many of the `length` bytes at `text` stay when at most maxBytes may,
// cut at a character's start.
std::size_t Limited(const char* text, std::size_t length, std::size_t maxBytes) {
  if (length <= maxBytes) return length;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

bool IsCompressed(Bytes stored) {
  return stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
}

}  // namespace

std::size_t Ucs2TextRoom(Bytes stored) {
  // At most 3 bytes of UTF-8 for each stored byte of compressed text, and
  // for each stored unit of plain UCS-2; and one 16-byte step past the end.
  return 3 * (IsCompressed(stored) ? stored.size() : stored.size() / 2) + 16;
}

std::size_t WriteUcs2Text(Bytes stored, char* dst, std::size_t maxBytes) {
  char* const end = IsCompressed(stored) ? WriteCompressed(stored, dst)
                                         : WriteUcs2(stored.data(), stored.size() / 2, dst);
  return Limited(dst, std::size_t(end - dst), maxBytes);
}

void AppendUcs2Text(Bytes stored, std::string& out, std::size_t maxBytes) {
  const std::size_t start = out.size();
  out.resize(start + Ucs2TextRoom(stored));
  out.resize(start + WriteUcs2Text(stored, out.data() + start, maxBytes));
}

namespace {

struct CodePageName {
  const char* iconvName;
  int codePage;
  bool doubleByte;
};
// Windows code pages and the names glibc's iconv knows them by.
constexpr CodePageName kCodePages[] = {
    {"CP437", 437, false},   {"CP737", 737, false},   {"CP775", 775, false},
    {"CP850", 850, false},   {"CP852", 852, false},   {"CP855", 855, false},
    {"CP857", 857, false},   {"CP860", 860, false},   {"CP861", 861, false},
    {"CP862", 862, false},   {"CP863", 863, false},   {"CP864", 864, false},
    {"CP865", 865, false},   {"CP866", 866, false},   {"CP869", 869, false},
    {"CP874", 874, false},   {"CP932", 932, true},    {"CP936", 936, true},
    {"CP949", 949, true},    {"BIG5", 950, true},     {"CP1250", 1250, false},
    {"CP1251", 1251, false}, {"CP1252", 1252, false}, {"CP1253", 1253, false},
    {"CP1254", 1254, false}, {"CP1255", 1255, false}, {"CP1256", 1256, false},
    {"CP1257", 1257, false}, {"CP1258", 1258, false},
};

const CodePageName* NameOf(int codePage) {
  for (const CodePageName& name : kCodePages) {
    if (name.codePage == codePage) return &name;
  }
  return nullptr;
}

// iconv's whole output for `in`, or empty when it refuses the bytes.
std::string Convert(iconv_t cd, const char* in, std::size_t length) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(length * 4 + 8, '\0');
  char* src = const_cast<char*>(in);
  char* dst = out.data();
  std::size_t srcLeft = length, dstLeft = out.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1)) return {};
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

void LoadCodePageConverters() {
  // Held open for the life of the process: glibc unloads a module nobody
  // holds.
  static const std::vector<iconv_t> kHeld = [] {
    std::vector<iconv_t> held;
    for (const CodePageName& name : kCodePages) held.push_back(iconv_open("UTF-8", name.iconvName));
    return held;
  }();
}

CodePageText::CodePageText(int codePage) : codePage_(codePage) {
  const CodePageName* name = NameOf(codePage);
  if (!name) {
    name = NameOf(1252);
    codePage_ = 1252;
  }
  iconvName_ = name->iconvName;
  doubleByte_ = name->doubleByte;
}

void CodePageText::BuildTable() const {
  built_ = true;
  iconv_t cd = iconv_open("UTF-8", iconvName_);
  // iconv_open reports failure as (iconv_t)-1; there is no other way to test it.
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    // No converter: ASCII as it is, the rest as U+FFFD.
    for (int b = 0; b < 256; ++b) table_[b] = b < 0x80 ? std::string(1, char(b)) : "\xEF\xBF\xBD";
    doubleByte_ = false;
    return;
  }
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    std::string utf8 = Convert(cd, &byte, 1);
    // Bytes a code page leaves undefined: Windows maps 0x80..0x9F to the C1
    // controls of the same number, and anything else to U+FFFD.
    if (utf8.empty()) {
      char bytes[4];
      char* end = WriteUtf8(b >= 0x80 && b <= 0x9F ? char32_t(b) : kReplacement, bytes);
      utf8.assign(bytes, std::size_t(end - bytes));
    }
    table_[b] = std::move(utf8);
  }
  if (doubleByte_) {
    iconv_ = cd;
  } else {
    iconv_close(cd);
  }
}

CodePageText::~CodePageText() {
  if (iconv_) iconv_close(iconv_t(iconv_));
}

void CodePageText::Append(Bytes stored, std::string& out, std::size_t maxBytes) const {
  if (!built_) BuildTable();
  const std::size_t limit = out.size() + maxBytes;
  if (!doubleByte_) {
    for (std::uint8_t b : stored) {
      const std::string& utf8 = table_[b];
      if (out.size() + utf8.size() > limit) return;
      out += utf8;
    }
    return;
  }
  // Double-byte text one character at a time: a lead byte and the byte after
  // it, or a single byte; what iconv refuses becomes U+FFFD.
  std::size_t i = 0;
  while (i < stored.size()) {
    std::string utf8;
    std::size_t used = 1;
    if (stored[i] >= 0x80 && i + 1 < stored.size()) {
      utf8 = Convert(iconv_t(iconv_), reinterpret_cast<const char*>(stored.data() + i), 2);
      used = 2;
    }
    if (utf8.empty()) {
      used = 1;
      utf8 = stored[i] < 0x80 ? std::string(1, char(stored[i])) : table_[stored[i]];
    }
    if (out.size() + utf8.size() > limit) return;
    out += utf8;
    i += used;
  }
}

}  // namespace store::jet
