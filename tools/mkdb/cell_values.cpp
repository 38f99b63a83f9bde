/*
 * Turns the text of a cell into the number stored for its column type. Each parser accepts the
 * whole text or throws a ValueError that quotes it, so blanks around a number or trailing
 * characters are refused. Dates become a count of days from 1899-12-30 with the time of day as a
 * fraction, after every field has been checked.
 */
#include "tools/mkdb/cell_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

template <typename Int>
Int parseWhole(std::string_view text, const char* what) {
  Int value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    throw ValueError("\"" + std::string(text) + "\" is out of range for " + what);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 without an error
  // and only the check of `end` catches it.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw ValueError("\"" + std::string(text) + "\" is not " + what);
  return value;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long daysFromCivil(long year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before.
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // March counts as month 0, so 1 March gives day 0 and 30 December gives (153 * 9 + 2) / 5 + 29 =
  // 304.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

bool isLeap(long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Requires a month from 1 to 12, as it indexes the table; parseDate tests the month first in the
// same condition.
unsigned daysInMonth(long year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at `at`.
bool readDigits(std::string_view text, std::size_t at, std::size_t digits, unsigned& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return true;
}

}  // namespace

std::int32_t parseLong(std::string_view text) {
  return parseWhole<std::int32_t>(text, "a whole number from -2147483648 to 2147483647");
}

std::int16_t parseInteger(std::string_view text) {
  return parseWhole<std::int16_t>(text, "a whole number from -32768 to 32767");
}

double parseDouble(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      !std::isfinite(value))
    throw ValueError("\"" + std::string(text) + "\" is not a finite number");
  return value;
}

double parseDate(std::string_view text) {
  const auto fail = [&]() -> double {
    throw ValueError("\"" + std::string(text) + "\" is not a date YYYY-MM-DD [HH:MM:SS]");
  };
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Only these two lengths go on, which keeps the fixed positions read below inside the text.
  if (text.size() != 10 && text.size() != 19) return fail();
  if (!readDigits(text, 0, 4, year) || text[4] != '-' || !readDigits(text, 5, 2, month) ||
      text[7] != '-' || !readDigits(text, 8, 2, day))
    return fail();
  if (text.size() == 19 &&
      (text[10] != ' ' || !readDigits(text, 11, 2, hour) || text[13] != ':' ||
       !readDigits(text, 14, 2, minute) || text[16] != ':' || !readDigits(text, 17, 2, second)))
    return fail();
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59)
    return fail();
  // 1899-12-30 is day 0, so 1970-01-01 becomes 25569.
  const long days = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
  const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  const auto whole = static_cast<double>(days);
  // The time of day counts away from zero on both sides: 1900-01-01 12:00:00 is 2.5, and
  // 1899-12-29 06:00:00 is -1.25, not -0.75.
  return days >= 0 ? whole + fraction : whole - fraction;
}

}  // namespace tools::mkdb
