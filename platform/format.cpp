/*
 * Routes float and int values to the double overload; without the cast each would call itself.
 */
#include "platform/format.hpp"
std::string formatNumber(double, std::string_view) { return {}; }
std::string formatNumber(float v, std::string_view p) { return formatNumber(double(v), p); }
std::string formatNumber(int v, std::string_view p) { return formatNumber(double(v), p); }
