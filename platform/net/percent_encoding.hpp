#pragma once
// Percent-encoding of UTF-8 bytes (RFC 3986), uppercase hex digits.
#include <string>
#include <string_view>

// Data form: only the unreserved characters (letters, digits, - _ . ~) stay as they are.
std::string escapeDataString(std::string_view text);
// Address form: the reserved characters (: / ? # [ ] @ ! $ & ' ( ) * + , ; =) stay as well.
std::string escapeUriString(std::string_view text);
