/*
 * Turns the text of a telephone number into a country code and a national number, by
 * libphonenumber where a whole number is read and by its own prefix handling where only the start
 * has been typed. The plain-ASCII checks run first, with a slower Unicode path for other digits.
 * The reader for many numbers sits on top of the single parse and remembers per shape what it
 * answered, so its results depend on which number of a shape came first. The tally feeds
 * international numbers through such a reader and turns the most frequent country code into a
 * region for the national ones.
 */
#include "text/telephone_number.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>
#include <iterator>

namespace text {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil& Util() {
  return *PhoneNumberUtil::GetInstance();
}

// The international prefix most of the world dials; a number stored with it
// counts towards its country code whatever the region.
constexpr std::string_view kCommonInternationalPrefix = "00";

// Returns a view into the caller's text, so that text must outlive the result; blank text gives an
// empty view.
std::string_view TrimmedStart(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

std::optional<TelephoneNumber> ParseTelephoneNumber(std::string_view utf8,
                                                    std::string_view region) {
  PhoneNumber parsed;
  if (Util().Parse(std::string(utf8), std::string(region), &parsed) !=
      PhoneNumberUtil::NO_PARSING_ERROR) {
    return std::nullopt;
  }
  TelephoneNumber number;
  number.countryCode = parsed.country_code();
  // Taken as a string rather than from the parsed integer, which would lose the leading zeros some
  // countries' national numbers have.
  Util().GetNationalSignificantNumber(parsed, &number.nationalNumber);
  return number;
}

namespace {

bool IsAscii(std::string_view utf8) {
  return std::all_of(utf8.begin(), utf8.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// QChar::isSpace below U+0080.
bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// LooksLikeTelephoneNumber for a text all in ASCII, byte by byte: most
// stored numbers are, and a million of them are read when a directory's
// keys are made.
bool AsciiLooksLikeTelephoneNumber(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  bool digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '+') {
      // The index counts from the trimmed start, so " +966" passes while "0+5" and "++966" do not.
      if (i != 0) return false;
    } else if (!IsAsciiSpace(c) && c != '-' && c != '.' && c != '(' && c != ')' && c != '/') {
      return false;
    }
  }
  return digit;
}

}  // namespace

// Every decimal digit Unicode knows, as its ASCII digit (libphonenumber's
// NormalizeDigitsOnly does the same through a regular expression, ten times
// slower: a million numbers are read when a directory's keys are made).
std::string DigitsOf(std::string_view utf8) {
  if (IsAscii(utf8)) {
    std::string digits;
    std::copy_if(utf8.begin(), utf8.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    return digits;
  }
  const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  std::string digits;
  digits.reserve(std::size_t(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // A digit beyond U+FFFF takes two UTF-16 units; they are joined into one code point and the
    // second unit is skipped.
    if (text[i].isHighSurrogate() && i + 1 < text.size()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    const int value = QChar::digitValue(c);
    // The category test keeps out characters such as a superscript two, which have a digit value
    // but are not decimal digits.
    if (value >= 0 && QChar::category(c) == QChar::Number_DecimalDigit) {
      digits.push_back(static_cast<char>('0' + value));
    }
  }
  return digits;
}

bool LooksLikeTelephoneNumber(std::string_view utf8) {
  if (IsAscii(utf8)) return AsciiLooksLikeTelephoneNumber(utf8);
  // By code point: a digit may lie beyond U+FFFF.
  const QList<uint> text =
      QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).trimmed().toUcs4();
  bool digit = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (QChar::category(c) == QChar::Number_DecimalDigit) {
      digit = true;
    } else if (c == U'+') {
      if (i != 0) return false;
    } else if (!QChar::isSpace(c) && QChar::category(c) != QChar::Punctuation_Dash && c != U'.' &&
               c != U'(' && c != U')' && c != U'/') {
      return false;
    }
  }
  return digit;
}

std::optional<TelephoneNumber> ParseTelephoneNumberStart(std::string_view utf8,
                                                         std::string_view region) {
  if (!LooksLikeTelephoneNumber(utf8)) return std::nullopt;
  const std::string digits = DigitsOf(utf8);
  const auto byCountryCode =
      [&](const std::string& international) -> std::optional<TelephoneNumber> {
    // The region plays no part here, since the text handed over begins with "+" and its country
    // code.
    auto number = ParseTelephoneNumber(international, kUnknownRegion);
    if (number && number->nationalNumber.empty()) return std::nullopt;
    return number;
  };
  if (TrimmedStart(utf8).starts_with('+')) return byCountryCode("+" + digits);
  // A bare "00" has no country code to read yet and goes on to the national branch. "00966 50" has
  // the digits "0096650" and is read as "+96650".
  if (digits.starts_with(kCommonInternationalPrefix) && digits.size() > 2) {
    return byCountryCode("+" + digits.substr(kCommonInternationalPrefix.size()));
  }
  const int countryCode = CountryCodeForRegion(region);
  if (countryCode == 0) return std::nullopt;
  std::string nationalPrefix;
  // The flag asks for the prefix without its non-digit marks, so that it can be compared with
  // plain digits.
  Util().GetNddPrefixForRegion(std::string(region), true, &nationalPrefix);
  std::string national = digits;
  // With the prefix "0" and country code 966, "05450" becomes 966 and "5450". A number typed
  // without the prefix is kept whole.
  if (!nationalPrefix.empty() && national.starts_with(nationalPrefix)) {
    national.erase(0, nationalPrefix.size());
  }
  // Only the national prefix has been typed so far, as with a lone "0".
  if (national.empty()) return std::nullopt;
  return TelephoneNumber{countryCode, national};
}

std::string E164(const TelephoneNumber& number) {
  return "+" + std::to_string(number.countryCode) + number.nationalNumber;
}

const std::string& NationalSignificantNumber(const TelephoneNumber& number) {
  return number.nationalNumber;
}

// Zero is what the callers here test for to tell that a region is unknown.
int CountryCodeForRegion(std::string_view region) {
  return Util().GetCountryCodeForRegion(std::string(region));
}

std::string SystemRegion() {
  const QLocale::Territory territory = QLocale::system().territory();
  if (territory == QLocale::AnyTerritory) return std::string(kUnknownRegion);
  std::string region = QLocale::territoryToCode(territory).toStdString();
  return CountryCodeForRegion(region) != 0 ? region : std::string(kUnknownRegion);
}

// The shape's name is made in a buffer kept from call to call, and the
// table is searched with it: a million numbers of a few thousand shapes
// then allocate only for the shapes.
std::optional<TelephoneNumber> TelephoneNumberReader::Read(std::string_view utf8) {
  // Text with letters, such as an extension, has no shape that its digits alone could describe, so
  // it bypasses the table.
  if (!LooksLikeTelephoneNumber(utf8)) return ParseTelephoneNumber(utf8, region_);
  std::string digits = DigitsOf(utf8);
  // "0545084150" gets the name "10:054508" and "+966545084150" gets "+12:966545". The sign and the
  // digit count keep numbers apart that merely share their first digits.
  shapeName_.assign(TrimmedStart(utf8).starts_with('+') ? "+" : "");
  // Room for the 20 digits of the largest 64-bit count; no terminator is written, so the append
  // below goes by the end pointer.
  char count[24];
  const auto end = std::to_chars(std::begin(count), std::end(count), digits.size()).ptr;
  shapeName_.append(count, end).append(":").append(digits, 0, kShapeDigits);
  auto place = shapes_.find(shapeName_);
  if (place == shapes_.end()) {
    Shape& shape = shapes_[shapeName_];
    auto number = ParseTelephoneNumber(utf8, region_);
    // A failure is remembered too, so later numbers of the shape are refused without a parse.
    shape.isNumber = number.has_value();
    if (number) {
      shape.countryCode = number->countryCode;
      shape.readsAlike = digits.ends_with(number->nationalNumber);
      // "0545084150" leaves off 10 - 9 = 1 digit, "+966545084150" 12 - 9 = 3. If the national
      // number were longer than the digits the subtraction would wrap, but then readsAlike is
      // false and this value is not used.
      shape.leftOff = digits.size() - number->nationalNumber.size();
    }
    return number;
  }
  const Shape& shape = place->second;
  if (!shape.isNumber) return std::nullopt;
  if (!shape.readsAlike) return ParseTelephoneNumber(utf8, region_);
  // Stays within the digits, because every number of a shape has the same digit count as the one
  // leftOff was worked out from.
  digits.erase(0, shape.leftOff);
  return TelephoneNumber{shape.countryCode, std::move(digits)};
}

// Numbers written nationally, and those that cannot be read, leave the counts unchanged.
void RegionTally::Add(std::string_view storedUtf8) {
  const std::string_view stored = TrimmedStart(storedUtf8);
  std::optional<TelephoneNumber> number;
  if (stored.starts_with('+')) {
    number = international_.Read(stored);
  } else if (stored.starts_with(kCommonInternationalPrefix)) {
    // The reader works in the unknown region, which has no international prefix of its own, so
    // "00966 54" must be rewritten as "+966 54" to be read.
    internationalText_.assign("+").append(stored.substr(kCommonInternationalPrefix.size()));
    number = international_.Read(internationalText_);
  }
  if (number) ++counts_[number->countryCode];
}

// Only the counts are joined; each tally keeps its own reader and the shapes it has learnt.
void RegionTally::Merge(const RegionTally& other) {
  for (const auto& [code, count] : other.counts_) counts_[code] += count;
}

std::string RegionTally::MostCommonRegion(std::string_view fallback) const {
  // The map is ordered by country code and the first maximum wins, so a tie goes to the lowest
  // code: with 5 numbers each for 1 and 966, the answer is the region of 1. That makes the result
  // independent of the order in which tallies are merged.
  const auto most =
      std::max_element(counts_.begin(), counts_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == counts_.end()) return std::string(fallback);
  std::string region;
  Util().GetRegionCodeForCountryCode(most->first, &region);
  return region;
}

}  // namespace text
