#include "text/telephone_number.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
#include <QString>
#include <algorithm>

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
  Util().GetNationalSignificantNumber(parsed, &number.nationalNumber);
  return number;
}

std::string DigitsOf(std::string_view utf8) {
  std::string digits(utf8);
  Util().NormalizeDigitsOnly(&digits);
  return digits;
}

bool LooksLikeTelephoneNumber(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).trimmed();
  bool digit = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit()) {
      digit = true;
    } else if (c == u'+') {
      if (i != 0) return false;
    } else if (!c.isSpace() && c.category() != QChar::Punctuation_Dash && c != u'.' && c != u'(' &&
               c != u')' && c != u'/') {
      return false;
    }
  }
  return digit;
}

std::optional<TelephoneNumber> ParseTelephoneNumberStart(std::string_view utf8,
                                                         std::string_view region) {
  if (!LooksLikeTelephoneNumber(utf8)) return std::nullopt;
  const std::string digits = DigitsOf(utf8);
  const auto byCountryCode = [&](std::string international) -> std::optional<TelephoneNumber> {
    auto number = ParseTelephoneNumber(international, kUnknownRegion);
    if (number && number->nationalNumber.empty()) return std::nullopt;
    return number;
  };
  if (TrimmedStart(utf8).starts_with('+')) return byCountryCode("+" + digits);
  if (digits.starts_with(kCommonInternationalPrefix) && digits.size() > 2) {
    return byCountryCode("+" + digits.substr(kCommonInternationalPrefix.size()));
  }
  const int countryCode = CountryCodeForRegion(region);
  if (countryCode == 0) return std::nullopt;
  std::string nationalPrefix;
  Util().GetNddPrefixForRegion(std::string(region), true, &nationalPrefix);
  std::string national = digits;
  if (!nationalPrefix.empty() && national.starts_with(nationalPrefix)) {
    national.erase(0, nationalPrefix.size());
  }
  if (national.empty()) return std::nullopt;
  return TelephoneNumber{countryCode, national};
}

std::string E164(const TelephoneNumber& number) {
  return "+" + std::to_string(number.countryCode) + number.nationalNumber;
}

const std::string& NationalSignificantNumber(const TelephoneNumber& number) {
  return number.nationalNumber;
}

int CountryCodeForRegion(std::string_view region) {
  return Util().GetCountryCodeForRegion(std::string(region));
}

std::string SystemRegion() {
  const QLocale::Territory territory = QLocale::system().territory();
  if (territory == QLocale::AnyTerritory) return std::string(kUnknownRegion);
  std::string region = QLocale::territoryToCode(territory).toStdString();
  return CountryCodeForRegion(region) != 0 ? region : std::string(kUnknownRegion);
}

void RegionTally::Add(std::string_view storedUtf8) {
  std::string_view stored = TrimmedStart(storedUtf8);
  std::string international;
  if (stored.starts_with('+')) {
    international = stored;
  } else if (stored.starts_with(kCommonInternationalPrefix)) {
    international = "+" + std::string(stored.substr(kCommonInternationalPrefix.size()));
  } else {
    return;
  }
  if (auto number = ParseTelephoneNumber(international, kUnknownRegion))
    ++counts_[number->countryCode];
}

void RegionTally::Merge(const RegionTally& other) {
  for (const auto& [code, count] : other.counts_) counts_[code] += count;
}

std::string RegionTally::MostCommonRegion(std::string_view fallback) const {
  const auto most =
      std::max_element(counts_.begin(), counts_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == counts_.end()) return std::string(fallback);
  std::string region;
  Util().GetRegionCodeForCountryCode(most->first, &region);
  return region;
}

}  // namespace text
