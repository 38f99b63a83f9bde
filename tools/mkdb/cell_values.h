// Number and date cells: from their text form to the value stored.
#pragma once

#include <cstdint>
#include <string_view>

namespace tools::mkdb {

// Each throws ValueError naming what was expected.
std::int32_t parseLong(std::string_view text);
std::int16_t parseInteger(std::string_view text);
double parseDouble(std::string_view text);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" to the stored form: days since
// 1899-12-30, the time as the fraction (before that day the whole part is
// negative and the fraction still counts forward, as Access does).
double parseDate(std::string_view text);

}  // namespace tools::mkdb
