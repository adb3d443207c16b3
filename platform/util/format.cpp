#include "platform/util/format.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A number's magnitude as decimal digits: value = 0.<digits> x 10^point, i.e. `point` digits
// stand before the decimal point (it may be negative or beyond the digit count).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Where the number goes in a pattern and how it is shaped. `found` is false for a pattern
// without any digit placeholder.
struct Placeholder {
  bool found = false;
  std::size_t begin = 0;
  std::size_t end = 0;
  int minIntegerDigits = 0;
  int decimals = 0;
};

std::size_t countZeros(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && text[i] == '0')
    ++i;
  return i - from;
}

bool startsDecimals(std::string_view pattern, std::size_t i) {
  return i + 1 < pattern.size() && pattern[i] == '.' && pattern[i + 1] == '0';
}

// The first run of zeros, optionally followed by a point and more zeros, is the number. A
// point not followed by a zero is an ordinary character.
Placeholder findPlaceholder(std::string_view pattern) {
  Placeholder p;
  std::size_t i = 0;
  while (i < pattern.size() && pattern[i] != '0' && !startsDecimals(pattern, i))
    ++i;
  if (i == pattern.size()) return p;
  p.found = true;
  p.begin = i;
  const std::size_t integerZeros = countZeros(pattern, i);
  p.minIntegerDigits = static_cast<int>(integerZeros);
  i += integerZeros;
  if (startsDecimals(pattern, i)) {
    const std::size_t decimalZeros = countZeros(pattern, i + 1);
    p.decimals = static_cast<int>(decimalZeros);
    i += 1 + decimalZeros;
  }
  p.end = i;
  return p;
}

// Reads the output of std::to_chars: an optional minus, digits with an optional point, and an
// optional exponent ("1e+20", "2.675", "5e-324").
Decimal parseShortest(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  int integerDigits = 0;
  bool afterPoint = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    d.digits.push_back(text[i]);
    if (!afterPoint) ++integerDigits;
  }
  int exponent = 0;
  if (i < text.size()) {
    const char* first = text.data() + i + 1;
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
  }
  d.point = integerDigits + exponent;
  return d;
}

template <class T>
Decimal toDecimal(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return parseShortest(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                       value < 0);
}

// Adds one unit in the last place of a digit string; returns false when it carried out of
// the first digit (all nines became zeros).
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return true;
    }
    digits[i] = '0';
  }
  return false;
}

std::string render(const Decimal& d, std::string_view pattern) {
  const Placeholder p = findPlaceholder(pattern);
  if (!p.found) return std::string(pattern);

  // Lay the digits out as integer and fraction parts.
  const int count = static_cast<int>(d.digits.size());
  std::string integer;
  std::string fraction;
  if (d.point <= 0) {
    fraction = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= count) {
    integer = d.digits + std::string(static_cast<std::size_t>(d.point - count), '0');
  } else {
    integer = d.digits.substr(0, static_cast<std::size_t>(d.point));
    fraction = d.digits.substr(static_cast<std::size_t>(d.point));
  }

  // Round half away from zero: the sign is kept apart, so the magnitude rounds up on a
  // first dropped digit of 5 or more.
  const auto decimals = static_cast<std::size_t>(p.decimals);
  bool roundUp = false;
  if (fraction.size() > decimals) {
    roundUp = fraction[decimals] >= '5';
    fraction.resize(decimals);
  } else {
    fraction.append(decimals - fraction.size(), '0');
  }
  std::string all = integer + fraction;
  if (roundUp && !incrementDigits(all)) all.insert(all.begin(), '1');
  integer = all.substr(0, all.size() - decimals);
  fraction = all.substr(all.size() - decimals);

  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
  const auto minDigits = static_cast<std::size_t>(p.minIntegerDigits);
  if (integer.size() < minDigits) integer.insert(0, minDigits - integer.size(), '0');

  // A value that rounds to zero in the pattern shows no sign: "-0" or "-00.00s" is not a number
  // a player should see.
  const bool showsZero = all.find_first_not_of('0') == std::string::npos;
  std::string out(pattern.substr(0, p.begin));
  if (d.negative && !showsZero) out.push_back('-');
  out += integer;
  if (decimals > 0) {
    out.push_back('.');
    out += fraction;
  }
  out += pattern.substr(p.end);
  return out;
}

template <class T>
std::string formatFloating(T value, std::string_view pattern) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return render(toDecimal(value), pattern);
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern) {
  return formatFloating(value, pattern);
}

std::string formatNumber(float value, std::string_view pattern) {
  return formatFloating(value, pattern);
}

std::string formatNumber(int value, std::string_view pattern) {
  return render(toDecimal(value), pattern);
}
