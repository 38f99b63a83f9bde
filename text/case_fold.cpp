#include "text/case_fold.h"

#include <QChar>
#include <array>

#include "text/utf8.h"

namespace text {

char32_t FoldCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
  }
  return QChar::toCaseFolded(codePoint);
}

namespace {

// The folded form of every character below U+0800, the two-byte ones of
// UTF-8 (Latin, Greek, Cyrillic, Hebrew, Arabic): a table look-up in place
// of Qt's property look-up for the bulk of the directory's text.
struct TwoByteFolds {
  std::array<char32_t, 0x800> folded;
  TwoByteFolds() {
    for (char32_t cp = 0; cp < folded.size(); ++cp) folded[cp] = QChar::toCaseFolded(cp);
  }
};

const TwoByteFolds& Folds() {
  static const TwoByteFolds folds;
  return folds;
}

}  // namespace

void AppendFoldedUtf8(std::string_view text, std::string& out) {
  const TwoByteFolds& folds = Folds();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char byte = text[pos];
    if (static_cast<unsigned char>(byte) < 0x80) {
      // Most directory text is ASCII or Arabic; the ASCII path avoids decoding.
      out.push_back((byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte);
      ++pos;
      continue;
    }
    const char32_t cp = DecodeUtf8At(text, pos);
    AppendUtf8(cp < folds.folded.size() ? folds.folded[cp] : FoldCodePoint(cp), out);
  }
}

std::string FoldedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendFoldedUtf8(text, out);
  return out;
}

std::string FoldedUtf8(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return FoldedUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace text
