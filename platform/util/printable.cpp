/*
 * Copies text byte by byte, replacing control bytes with a two-digit hex escape: 0x1b becomes
 * \x1b.
 */
#include "platform/util/printable.hpp"

std::string printable(std::string_view text, bool keepLineBreaks) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes,
    // breaking UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 || byte == 0x7f;
    if (!control || (keepLineBreaks && (c == '\n' || c == '\t'))) {
      out += c;
      continue;
    }
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}
