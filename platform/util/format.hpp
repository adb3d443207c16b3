#pragma once
// Digit-pattern number formatting as shown on labels: "0", "00", "0000", "0.0s", "00.00", "00.00s".
#include <string>
#include <string_view>

// The zeros before the point give the minimum number of integer digits (padded with leading
// zeros), the zeros after it the exact number of decimals, rounded half away from zero on the
// number's shortest decimal form (so 2.675f shows as "2.68"). Every other character of the
// pattern is printed unchanged where it stands; a negative number gets a leading minus sign
// in front of its digits unless it rounds to zero in the pattern.
//
// Details:
// - Only the first run of placeholders is the number: zeros, optionally followed by a point and
//   more zeros (".00" alone also counts, with no minimum integer digits). Later zeros are
//   ordinary characters, so 5 with "0s0" gives "5s0"; a point not followed by a zero is an
//   ordinary character too ("0." gives "5.").
// - A pattern without a placeholder is printed as it stands and the number is not shown
//   ("s" gives "s", "" gives "").
// - A value that rounds to zero shows no minus, whatever its sign: -0.004 with "0.00" gives
//   "0.00", -0.4 with "0" gives "0", and so does -0.0; -0.005 with "0.00" gives "-0.01".
// - NaN and the infinities print as "NaN", "Infinity" and "-Infinity" instead of the pattern.
// - The float overload rounds the float's own shortest form, not that of the widened double.
std::string formatNumber(double value, std::string_view pattern);
std::string formatNumber(float value, std::string_view pattern);
std::string formatNumber(int value, std::string_view pattern);
