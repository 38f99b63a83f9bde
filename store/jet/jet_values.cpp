/*
 * Turns raw Jet values into calendar fields and text without consulting the locale. Dates go from
 * a day count through CivilFromDays, with the time of day split off first and rounded to seconds.
 * Floating-point numbers go through one template for both widths, while integers and scaled
 * decimals are written digit by digit or by to_chars.
 */
#include "store/jet/jet_values.h"

#include <charconv>
#include <cmath>

namespace store::jet {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian), after
// H. Hinnant's days_from_civil inverse.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Moves day 0 to 0000-03-01, so that a leap day is the last day of its year.
  z += 719468;
  // Rounds down for negative days too, which keeps doe within 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil one. Day
  // -25569 gives yoe 299 in era 4 and month 12: 1899-12-30.
  year = static_cast<int>(std::int64_t(yoe) + era * 400 + (month <= 2));
}

constexpr std::int64_t kJetEpochFrom1970 = -25569;  // 1899-12-30
constexpr double kFirstJetDay = -657434.0;          // 0100-01-01
constexpr double kLastJetDay = 2958466.0;           // 10000-01-01

}  // namespace

std::optional<frames::DateTimeFields> DateFromDays(double days) {
  // Written as a negation so that NaN fails as well. The extra day below admits -657434.5, which
  // is noon on the first day allowed.
  if (!(days > kFirstJetDay - 1.0 && days < kLastJetDay)) return std::nullopt;
  const double whole = std::trunc(days);
  std::int64_t day = static_cast<std::int64_t>(whole);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
  // A fraction of 0.999999 is 86399.9 seconds and rounds to 86400, which must become 00:00:00 of
  // the following day.
  if (seconds >= 86400) {  // rounded up to the next midnight
    seconds -= 86400;
    ++day;
  }
  frames::DateTimeFields f;
  CivilFromDays(day + kJetEpochFrom1970, f.year, f.month, f.day);
  // Checked again after rounding, which can carry the last day of 9999 into 10000.
  if (f.year < 100 || f.year > 9999) return std::nullopt;
  f.hour = static_cast<int>(seconds / 3600);
  f.minute = static_cast<int>(seconds / 60 % 60);
  f.second = static_cast<int>(seconds % 60);
  return f;
}

namespace {

// A tiny number's plain digits run to hundreds of places (5e-324 has 324):
// past what the buffer holds it takes an exponent too.
template <typename Real>
std::string ShortestText(Real value) {
  if (!std::isfinite(value)) return {};
  char buffer[64];
  char* const end = buffer + sizeof buffer;
  const bool plain = std::fabs(value) < Real(1e15);
  auto result = std::to_chars(buffer, end, value,
                              plain ? std::chars_format::fixed : std::chars_format::scientific);
  if (plain && result.ec != std::errc()) {
    result = std::to_chars(buffer, end, value, std::chars_format::scientific);
  }
  if (result.ec != std::errc()) return {};
  std::string text(buffer, result.ptr);
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string RealText(double value) {
  return ShortestText(value);
}
std::string RealText(float value) {
  return ShortestText(value);
}

std::string IntegerText(std::int64_t value) {
  // An int64 takes at most 20 characters, sign included, so the conversion cannot run out of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ScaledText(Uint128 magnitude, bool negative, int scale) {
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (scale > 0) {
    // Pads so that a digit stands before the point: 5 at scale 4 becomes "00005", then "0.0005".
    if (digits.size() <= std::size_t(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    // The point stops the zero trimming, so 300000 at scale 4 ends as "30", not "3".
    if (digits.back() == '.') digits.pop_back();
  }
  if (negative && digits != "0") digits.insert(0, 1, '-');
  return digits;
}

}  // namespace store::jet
