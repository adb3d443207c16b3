// Percent-encoding in its data and address forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/percent_encoding.hpp"

namespace {

// Checks two escaping functions against fixed texts and then against each single byte value. Both
// work on bytes, not characters, and write an escaped byte as a percent sign and two uppercase hex
// digits. The address form also keeps the reserved punctuation. Neither keeps the percent sign, so
// escaping twice changes the text again.
TEST(PercentEncoding, EncodesEachFormAsItsTableSays) {
  struct Case {
    std::string text;
    std::string data;
    std::string address;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"AZaz09-_.~", "AZaz09-_.~", "AZaz09-_.~"},
      {"Super Score: 5", "Super%20Score%3A%205", "Super%20Score:%205"},
      {"#quillmarsh", "%23quillmarsh", "#quillmarsh"},
      {":/?#[]@", "%3A%2F%3F%23%5B%5D%40", ":/?#[]@"},
      {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D", "!$&'()*+,;="},
      {"100%", "100%25", "100%25"},
      {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"a\nb\tc\x7f", "a%0Ab%09c%7F", "a%0Ab%09c%7F"},
      {std::string("nul\0x", 5), "nul%00x", "nul%00x"},
      // UTF-8 bytes one by one: é, €, and a character outside the basic plane.
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
      {"\xE2\x82\xAC", "%E2%82%AC", "%E2%82%AC"},
      {"\xF0\x9F\x9A\x97", "%F0%9F%9A%97", "%F0%9F%9A%97"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeDataString(c.text), c.data) << "text: " << c.text;
    EXPECT_EQ(escapeUriString(c.text), c.address) << "text: " << c.text;
  }
}

TEST(PercentEncoding, EncodesEveryByteOutsideItsKeptSetAndNothingElse) {
  const std::string kept = "-_.~:/?#[]@!$&'()*+,;=";
  // The first four characters of kept stay in both forms, the other 18 in the address form only.
  // With 62 letters and digits, 66 byte values keep length 1 as data and 84 as an address; the
  // rest grow to 3.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const bool alnum = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
    const bool unreserved =
        alnum || (b < 128 && kept.substr(0, 4).find(static_cast<char>(b)) != std::string::npos);
    const bool reserved = b < 128 && kept.substr(4).find(static_cast<char>(b)) != std::string::npos;
    EXPECT_EQ(escapeDataString(one).size(), unreserved ? 1u : 3u) << b;
    EXPECT_EQ(escapeUriString(one).size(), unreserved || reserved ? 1u : 3u) << b;
  }
}

}  // namespace
