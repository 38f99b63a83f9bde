#include "text/telephone_number.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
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
