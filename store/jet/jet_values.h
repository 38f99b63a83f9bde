// Jet's stored numbers and dates turned into the locale-independent forms
// the reader sends: numbers as C-notation text, dates as calendar fields.
// Shared by the Jet reader and its tests; works on raw values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/frames/frame_format.h"

namespace store::jet {

__extension__ typedef unsigned __int128 Uint128;  // Decimal values take 96 bits

// Jet keeps a date as days since 1899-12-30; before that day the whole part
// counts back and the fraction still runs forward (-1.25 is 1899-12-29
// 06:00). Rounded to the second. std::nullopt outside the years 100..9999
// Jet allows, or for a value that is not a number.
std::optional<frames::DateTimeFields> DateFromDays(double days);

// The shortest text that reads back as the same double, in C notation:
// plain digits below 1e15, an exponent beyond. Empty for NaN and infinities.
std::string RealText(double value);
std::string RealText(float value);

std::string IntegerText(std::int64_t value);

// An integer with `scale` decimal places (Currency: scale 4; Decimal: the
// column's scale), trailing zeros of the fraction dropped: "12.5", "-3".
std::string ScaledText(Uint128 magnitude, bool negative, int scale);

}  // namespace store::jet
