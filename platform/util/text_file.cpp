/*
 * Checks that a path exists, is a regular file and reports a size within the limit before opening
 * it. The contents gather in a local string that is moved to the caller only at the end, so a
 * failure leaves `out` untouched.
 */
#include "platform/util/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

std::string byteSizeText(std::size_t bytes) {
  // Zero divides evenly too, so it gives "0 MiB".
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool readTextFile(const std::filesystem::path& file, std::string* out, std::string* error,
                  std::size_t maxBytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    *error = "cannot be read (no such file)";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *error = "is not a regular file";
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  const std::string tooLarge = "is larger than " + byteSizeText(maxBytes);
  // If the size cannot be had, this check is skipped and the chunk loop below does all the reading
  // and limiting.
  if (!ec && size > maxBytes) {
    *error = tooLarge;
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // The file may grow while it is read: never take more than the limit.
  std::string text(ec ? 0 : static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  char chunk[65536];
  // A short first read has already set the end-of-file state and skips this loop. Otherwise it
  // stops at most one chunk past the limit, enough to detect the excess.
  while (in && text.size() <= maxBytes) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > maxBytes) {
    *error = tooLarge;
    return false;
  }
  // Reaching the end sets only the eof and fail bits, so bad() singles out real read errors.
  if (in.bad()) {
    *error = "cannot be read (read error)";
    return false;
  }
  *out = std::move(text);
  return true;
}
