#include "text/text_comparison.h"

#include <QChar>

#include "text/case_fold.h"
#include "text/telephone_number.h"

namespace text {
namespace {

constexpr char kNumberStart = '<';
constexpr char kNumberEnd = '>';

std::string Utf8Of(QStringView text) {
  const QByteArray utf8 = text.toUtf8();
  return {utf8.constData(), std::size_t(utf8.size())};
}

// The definite article, as spelling folding leaves it.
const QString& Article() {
  static const QString article = QStringLiteral("ال");
  return article;
}

void AppendWord(QStringView word, std::string& key) {
  // "الخليفي" and "خليفي" are one word; "ال" alone stays itself.
  if (word.startsWith(Article()) && word.size() > Article().size()) {
    word = word.mid(Article().size());
  }
  key.push_back(' ');
  key += Utf8Of(word);
}

}  // namespace

std::string CaseKey(std::string_view utf8) {
  return FoldedUtf8(utf8);
}
std::string CaseKey(QStringView text) {
  return FoldedUtf8(text.toString());
}
std::string SpellingKey(std::string_view utf8, SpellingFold kind) {
  return SpellingFoldedUtf8(utf8, kind);
}
std::string SpellingKey(QStringView text, SpellingFold kind) {
  return SpellingFolded(text, kind);
}

std::string WordsKey(std::string_view utf8) {
  return WordsKey(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// Words are the runs of letters, digits and joining underscores ("Sara_1"
// is one word) between anything else: spaces, punctuation.
std::string WordsKey(QStringView text) {
  const std::string spelled = SpellingFolded(text, SpellingFold::Words);
  const QString folded = QString::fromUtf8(spelled.data(), qsizetype(spelled.size()));
  std::string key;
  qsizetype wordStart = -1;
  for (qsizetype i = 0; i <= folded.size(); ++i) {
    const bool inWord = i < folded.size() && (folded[i].isLetterOrNumber() || folded[i].isMark() ||
                                              folded[i].isSurrogate() ||
                                              folded[i].category() == QChar::Punctuation_Connector);
    if (inWord && wordStart < 0) wordStart = i;
    if (!inWord && wordStart >= 0) {
      AppendWord(QStringView(folded).mid(wordStart, i - wordStart), key);
      wordStart = -1;
    }
  }
  return key;
}

std::string NumberKey(std::string_view utf8, std::string_view region) {
  const auto number = ParseTelephoneNumber(utf8, region);
  if (!number) return {};
  return kNumberStart + E164(*number) + kNumberEnd;
}

std::string TypedNumberKey(QStringView typed, std::string_view region) {
  return NumberKey(Utf8Of(typed), region);
}

std::string TypedNumberStartKey(QStringView typed, std::string_view region) {
  const auto start = ParseTelephoneNumberStart(Utf8Of(typed), region);
  if (!start) return {};
  return kNumberStart + E164(*start);
}

std::string TypedTailKey(QStringView typed) {
  const std::string utf8 = Utf8Of(typed);
  // A run of digits as a caller's number ends: digits and separators only.
  if (!LooksLikeTelephoneNumber(utf8) || typed.trimmed().startsWith(u'+')) {
    return {};
  }
  const std::string digits = DigitsOf(utf8);
  if (digits.size() < kShortestTail) return {};
  return digits + kNumberEnd;
}

qsizetype NumberStartLength(QStringView stored, QStringView typed, std::string_view region) {
  const std::string storedUtf8 = Utf8Of(stored);
  const auto number = ParseTelephoneNumber(storedUtf8, region);
  const auto start = ParseTelephoneNumberStart(Utf8Of(typed), region);
  const std::string digits = DigitsOf(storedUtf8);
  if (!number || !start || !digits.ends_with(number->nationalNumber)) return stored.size();
  // The national number is the stored digits' end: count digits up to the
  // last one typed.
  std::size_t wanted = digits.size() - number->nationalNumber.size() + start->nationalNumber.size();
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i].isDigit() && --wanted == 0) return i + 1;
  }
  return stored.size();
}

}  // namespace text
