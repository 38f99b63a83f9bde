/*
 * Folds letter case in UTF-8 text, one code point to one code point, so that texts differing only
 * in case can be compared byte for byte.
 */
#include "store/case_fold.h"

#include <QChar>

#include "store/utf8.h"

namespace store {

char32_t FoldCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
  }
  return QChar::toCaseFolded(codePoint);
}

void AppendFoldedUtf8(std::string_view text, std::string& out) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char byte = text[pos];
    if (static_cast<unsigned char>(byte) < 0x80) {
      // Most directory text is ASCII or Arabic; the ASCII path avoids decoding.
      out.push_back((byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte);
      ++pos;
      continue;
    }
    // The loop moves on only because decoding advances pos past the character it read.
    AppendUtf8(FoldCodePoint(DecodeUtf8At(text, pos)), out);
  }
}

std::string FoldedUtf8(std::string_view text) {
  std::string out;
  // Only a starting size: folding can change the byte length, as when the three-byte Kelvin sign
  // becomes a one-byte k.
  out.reserve(text.size());
  AppendFoldedUtf8(text, out);
  return out;
}

std::string FoldedUtf8(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return FoldedUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace store
