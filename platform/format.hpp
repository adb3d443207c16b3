#pragma once
// Digit-pattern number formatting as shown on labels: "0", "00", "0000", "0.0s", "00.00", "00.00s".
#include <string>
#include <string_view>

// The zeros before the point give the minimum number of integer digits (padded with leading
// zeros), the zeros after it the exact number of decimals, rounded half away from zero on the
// number's shortest decimal form (so 2.675f shows as "2.68"). Every other character of the
// pattern is printed unchanged where it stands; a negative number gets a leading minus sign
// in front of its digits.
std::string formatNumber(double value, std::string_view pattern);
std::string formatNumber(float value, std::string_view pattern);
std::string formatNumber(int value, std::string_view pattern);
