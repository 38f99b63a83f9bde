// Jet's stored text as UTF-8. Jet 4 and ACE keep UCS-2 (surrogate pairs for
// characters beyond U+FFFF), often in Jet's compressed form: FF FE, then one
// byte per character whose high byte is 0, each 00 byte switching between
// one and two bytes a character. Jet 3 keeps text in a Windows code page.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "store/jet/bytes.h"

namespace store::jet {

// Appends at most maxBytes of UTF-8 to `out`; a character that would cross
// the limit ends the text. Lone surrogates become U+FFFD.
void AppendUcs2Text(Bytes stored, std::string& out, std::size_t maxBytes);

// The same straight into memory the caller holds: WriteUcs2Text needs
// Ucs2TextRoom(stored) bytes at `dst` and returns how many of them it kept.
std::size_t Ucs2TextRoom(Bytes stored);
std::size_t WriteUcs2Text(Bytes stored, char* dst, std::size_t maxBytes);

// iconv's converters are modules it loads from files the first time a code
// page is asked for. A process that can no longer open files
// (store/reader/reader_sandbox.h) loads all of them first; they then stay
// loaded, and a CodePageText made later opens nothing.
void LoadCodePageConverters();

// A Windows code page's bytes to UTF-8, from a table built with iconv on the
// first Append (a Jet 4 file never asks for one). Double-byte code pages
// (932, 936, 949, 950) go through iconv per value.
class CodePageText {
 public:
  // 0 or a code page iconv does not know: Windows-1252, as Jet 3 files
  // written by Access in Western Europe have it.
  explicit CodePageText(int codePage);
  ~CodePageText();
  CodePageText(const CodePageText&) = delete;
  CodePageText& operator=(const CodePageText&) = delete;

  int CodePage() const { return codePage_; }
  // Appends at most maxBytes of UTF-8, ending before a character that
  // would cross the limit.
  void Append(Bytes stored, std::string& out, std::size_t maxBytes) const;

 private:
  void BuildTable() const;

  int codePage_;
  const char* iconvName_;
  mutable bool built_ = false;
  mutable bool doubleByte_ = false;
  mutable void* iconv_ = nullptr;  // iconv_t, for double-byte code pages
  mutable std::array<std::string, 256> table_;
};

}  // namespace store::jet
