// Telephone numbers as libphonenumber reads them: "0545084150",
// "+966 54 508 4150", "00966545084150" and "٠٥٤٥٠٨٤١٥٠" are one number,
// told apart from others by its country code and its national significant
// number. A number written nationally needs a region to be read in; a
// directory's region is the country code most of its international numbers
// carry, else the system locale's territory.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace text {

// A region is a two-letter CLDR code ("SA"). In the unknown region only a
// number written with its country code ("+966…") can be read.
inline constexpr std::string_view kUnknownRegion = "ZZ";

struct TelephoneNumber {
  int countryCode = 0;         // 966
  std::string nationalNumber;  // the national significant number in ASCII digits: "545084150"

  bool operator==(const TelephoneNumber&) const = default;
};

// The number a stored or typed UTF-8 text stands for, read in `region`;
// nothing when libphonenumber reads no number in it (letters, a lone "+",
// too few or too many digits).
std::optional<TelephoneNumber> ParseTelephoneNumber(std::string_view utf8, std::string_view region);

// What the start of a number typed so far ("05450", "+9665030",
// "00966 50") stands for: its country code and the first digits of its
// national significant number, the national or international prefix taken
// off as libphonenumber's metadata for `region` says. Nothing when the text
// holds anything but digits, separators and a leading "+", or no digit of
// the national number yet.
std::optional<TelephoneNumber> ParseTelephoneNumberStart(std::string_view utf8,
                                                         std::string_view region);

// Whether the text holds only digits (at least one), the separators numbers
// are written with (spaces, dashes, dots, brackets, slashes) and one "+"
// before them all.
bool LooksLikeTelephoneNumber(std::string_view utf8);

// The text's digits in ASCII (Arabic-Indic ones too), all else left out.
std::string DigitsOf(std::string_view utf8);

// "+966545084150".
std::string E164(const TelephoneNumber& number);

// "545084150": the number without its country code and national prefix.
const std::string& NationalSignificantNumber(const TelephoneNumber& number);

// The country code of `region` (966 for "SA"), 0 for an unknown region.
int CountryCodeForRegion(std::string_view region);

// The system locale's territory as a region, kUnknownRegion when the locale
// names none (the "C" locale) or libphonenumber does not know it.
std::string SystemRegion();

// Reads many stored numbers in one region, each as ParseTelephoneNumber
// reads it, asking libphonenumber once per shape of number: numbers written
// alike (the same first kShapeDigits digits, as many digits, with "+" or
// without) read alike, as the country code and the digits the national
// number leaves off its start. A text that is not plainly a number, or whose
// national number is not the end of its digits, is parsed on its own. A
// million numbers then take some thousand parses, not a million. One
// reader per thread.
class TelephoneNumberReader {
 public:
  static constexpr std::size_t kShapeDigits = 6;

  explicit TelephoneNumberReader(std::string region) : region_(std::move(region)) {}
  std::optional<TelephoneNumber> Read(std::string_view utf8);

 private:
  struct Shape {
    bool isNumber = false;   // libphonenumber reads the shape's numbers
    bool readsAlike = true;  // false: each is parsed on its own
    int countryCode = 0;
    std::size_t leftOff = 0;  // leading digits that are not the national number
  };
  std::string region_;
  std::unordered_map<std::string, Shape> shapes_;
  std::string shapeName_;
};

// Counts the country codes of a directory's numbers written internationally
// ("+966…", "00966…") to choose the region its national numbers are read in.
class RegionTally {
 public:
  void Add(std::string_view storedUtf8);
  // Joins another tally: a column counted in pieces on several threads.
  void Merge(const RegionTally& other);
  // The main region of the most common country code, or `fallback` when
  // no number was written internationally.
  std::string MostCommonRegion(std::string_view fallback) const;

 private:
  std::map<int, std::size_t> counts_;
  TelephoneNumberReader international_{std::string(kUnknownRegion)};
  std::string internationalText_;  // a number written with "00", as "+…"
};

}  // namespace text
