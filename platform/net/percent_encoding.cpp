/*
 * Both public functions share one byte-by-byte escaper and differ only in which characters they
 * let through.
 */
#include "platform/net/percent_encoding.hpp"

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

bool reserved(unsigned char c) {
  constexpr std::string_view kGenDelims = ":/?#[]@";
  constexpr std::string_view kSubDelims = "!$&'()*+,;=";
  return kGenDelims.find(static_cast<char>(c)) != std::string_view::npos ||
         kSubDelims.find(static_cast<char>(c)) != std::string_view::npos;
}

template <class Keep>
std::string escape(std::string_view text, Keep keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so the shift gives a table index from 0 to 15. The byte 0xC3 becomes %C3.
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string escapeDataString(std::string_view text) {
  return escape(text, unreserved);
}

// A percent sign is in neither set, so text that is already escaped is escaped again: %20 becomes
// %2520.
std::string escapeUriString(std::string_view text) {
  return escape(text, [](unsigned char c) { return unreserved(c) || reserved(c); });
}
