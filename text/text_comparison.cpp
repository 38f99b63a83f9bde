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

// The key of a stored text that `number` was read from. A text of digits
// that cannot be read as a telephone number of the region (a national
// number where the region is not known, an extension) still ends as a
// caller's number ends: it is keyed by its digits, "<0545084150>", so that
// a tail finds it. With no "+", such a key neither is nor begins the key of
// a number read in full.
std::string StoredKey(const std::optional<TelephoneNumber>& number, std::string_view utf8) {
  if (number) return kNumberStart + E164(*number) + kNumberEnd;
  if (!LooksLikeTelephoneNumber(utf8)) return {};
  const std::string digits = DigitsOf(utf8);
  if (digits.size() < kShortestTail) return {};
  return kNumberStart + digits + kNumberEnd;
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
  std::string key;
  AppendWordsKey(utf8, key);
  return key;
}

std::string WordsKey(QStringView text) {
  return WordsKey(Utf8Of(text));
}

std::string NumberKey(std::string_view utf8, std::string_view region) {
  return StoredKey(ParseTelephoneNumber(utf8, region), utf8);
}

struct NumberKeys::Reader {
  TelephoneNumberReader numbers;
};

NumberKeys::NumberKeys(std::string_view region)
    : reader_(std::make_unique<Reader>(Reader{TelephoneNumberReader(std::string(region))})) {}
NumberKeys::~NumberKeys() = default;

std::string NumberKeys::Key(std::string_view utf8) {
  return StoredKey(reader_->numbers.Read(utf8), utf8);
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

TypedNumberPieces PiecesOfTypedNumber(QStringView typed, std::string_view region) {
  return {TypedNumberKey(typed, region), TypedNumberStartKey(typed, region), TypedTailKey(typed)};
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
