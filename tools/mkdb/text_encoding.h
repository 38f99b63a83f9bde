// Stored forms of text: UCS-2LE for Jet 4, a single code page for Jet 3.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/mkdb.h"

namespace tools::mkdb {

// Decodes UTF-8 to UTF-16 code units (non-BMP characters as surrogate
// pairs). Throws ValueError on malformed UTF-8 or a NUL character.
void utf8ToUtf16(std::string_view utf8, std::u16string& out);

// Describes a code point for messages: "U+0643 (ك)".
std::string describeCodePoint(char32_t codePoint);

// Encodes text values and names the way one file version stores them.
class TextEncoder {
 public:
  TextEncoder(JetVersion version, int codePage, bool compress = false);
  ~TextEncoder();
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

  // Appends the stored bytes of `utf8` to `out` and returns the length the
  // column limit counts: UTF-16 units for Jet 4, bytes for Jet 3.
  // Throws ValueError when the text cannot be stored.
  std::size_t append(std::string_view utf8, std::vector<std::uint8_t>& out);

  // Appends a name (table or column) without the special handling of a
  // leading U+FEFF; returns the same length as append().
  std::size_t appendName(std::string_view utf8, std::vector<std::uint8_t>& out);

 private:
  std::size_t appendUcs2(std::string_view utf8, std::vector<std::uint8_t>& out, bool isValue);
  std::size_t appendCodePage(std::string_view utf8, std::vector<std::uint8_t>& out);
  bool appendCompressed(std::size_t start, std::size_t units, std::vector<std::uint8_t>& out);

  JetVersion version_;
  int codePage_;
  bool compress_;
  void* iconv_ = nullptr;  // iconv_t, Jet 3 only
  std::u16string units_;   // reused between calls
};

}  // namespace tools::mkdb
