#pragma once
// zlib-wrapped deflate decompression (RFC 1950/1951), enough for PNG image data.
#include <cstdint>
#include <string>
#include <vector>

bool zlibInflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                 std::string& error);
