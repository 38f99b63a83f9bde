#include "store/jet/text_decoding.h"

#include <iconv.h>

#include <algorithm>

namespace store::jet {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 of `c` unless it would take the text past maxBytes.
bool AppendUtf8(char32_t c, std::string& out, std::size_t maxBytes) {
  char bytes[4];
  std::size_t n = 0;
  if (c < 0x80) {
    bytes[n++] = char(c);
  } else if (c < 0x800) {
    bytes[n++] = char(0xC0 | c >> 6);
    bytes[n++] = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes[n++] = char(0xE0 | c >> 12);
    bytes[n++] = char(0x80 | (c >> 6 & 0x3F));
    bytes[n++] = char(0x80 | (c & 0x3F));
  } else {
    bytes[n++] = char(0xF0 | c >> 18);
    bytes[n++] = char(0x80 | (c >> 12 & 0x3F));
    bytes[n++] = char(0x80 | (c >> 6 & 0x3F));
    bytes[n++] = char(0x80 | (c & 0x3F));
  }
  if (out.size() + n > maxBytes) return false;
  out.append(bytes, n);
  return true;
}

// UTF-16 units to UTF-8, pairing surrogates across the units it is given.
class Utf16Sink {
 public:
  Utf16Sink(std::string& out, std::size_t maxBytes) : out_(out), maxBytes_(maxBytes) {}
  ~Utf16Sink() { finish(); }
  Utf16Sink(const Utf16Sink&) = delete;
  Utf16Sink& operator=(const Utf16Sink&) = delete;

  bool full() const { return full_; }

  void unit(char16_t u) {
    if (full_) return;
    if (high_ != 0) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        emit(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00));
        high_ = 0;
        return;
      }
      high_ = 0;
      emit(kReplacement);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      high_ = u;
    } else {
      emit(u >= 0xDC00 && u <= 0xDFFF ? kReplacement : char32_t(u));
    }
  }

  void finish() {
    if (high_ != 0) emit(kReplacement);
    high_ = 0;
  }

 private:
  void emit(char32_t c) {
    if (!full_ && !AppendUtf8(c, out_, maxBytes_)) full_ = true;
  }

  std::string& out_;
  std::size_t maxBytes_;
  char16_t high_ = 0;
  bool full_ = false;
};

void AppendCompressed(Bytes stored, Utf16Sink& sink) {
  bool oneByte = true;
  std::size_t i = 2;
  while (i < stored.size() && !sink.full()) {
    if (stored[i] == 0) {
      oneByte = !oneByte;
      ++i;
    } else if (oneByte) {
      sink.unit(stored[i++]);
    } else if (i + 1 < stored.size()) {
      sink.unit(char16_t(stored[i] | stored[i + 1] << 8));
      i += 2;
    } else {
      break;
    }
  }
}

}  // namespace

void AppendUcs2Text(Bytes stored, std::string& out, std::size_t maxBytes) {
  Utf16Sink sink(out, maxBytes);
  if (stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE) {
    AppendCompressed(stored, sink);
    return;
  }
  // The common case, ASCII text, without the surrogate machinery.
  std::size_t i = 0;
  for (; i + 1 < stored.size(); i += 2) {
    const char16_t u = char16_t(stored[i] | stored[i + 1] << 8);
    if (u >= 0x80) break;
    if (out.size() >= maxBytes) return;
    out.push_back(char(u));
  }
  for (; i + 1 < stored.size() && !sink.full(); i += 2) {
    sink.unit(char16_t(stored[i] | stored[i + 1] << 8));
  }
}

namespace {

struct CodePageName {
  int codePage;
  const char* iconvName;
  bool doubleByte;
};
// Windows code pages and the names glibc's iconv knows them by.
constexpr CodePageName kCodePages[] = {
    {437, "CP437", false},   {737, "CP737", false},   {775, "CP775", false},
    {850, "CP850", false},   {852, "CP852", false},   {855, "CP855", false},
    {857, "CP857", false},   {860, "CP860", false},   {861, "CP861", false},
    {862, "CP862", false},   {863, "CP863", false},   {864, "CP864", false},
    {865, "CP865", false},   {866, "CP866", false},   {869, "CP869", false},
    {874, "CP874", false},   {932, "CP932", true},    {936, "CP936", true},
    {949, "CP949", true},    {950, "BIG5", true},     {1250, "CP1250", false},
    {1251, "CP1251", false}, {1252, "CP1252", false}, {1253, "CP1253", false},
    {1254, "CP1254", false}, {1255, "CP1255", false}, {1256, "CP1256", false},
    {1257, "CP1257", false}, {1258, "CP1258", false},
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

CodePageText::CodePageText(int codePage) : codePage_(codePage) {
  const CodePageName* name = NameOf(codePage);
  if (!name) {
    name = NameOf(1252);
    codePage_ = 1252;
  }
  doubleByte_ = name->doubleByte;
  iconv_t cd = iconv_open("UTF-8", name->iconvName);
  if (cd == iconv_t(-1)) {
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
      utf8.clear();
      AppendUtf8(b >= 0x80 && b <= 0x9F ? char32_t(b) : kReplacement, utf8, 4);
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

void CodePageText::append(Bytes stored, std::string& out, std::size_t maxBytes) const {
  if (!doubleByte_) {
    for (std::uint8_t b : stored) {
      const std::string& utf8 = table_[b];
      if (out.size() + utf8.size() > maxBytes) return;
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
    if (out.size() + utf8.size() > maxBytes) return;
    out += utf8;
    i += used;
  }
}

}  // namespace store::jet
