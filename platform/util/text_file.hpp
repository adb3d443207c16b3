#pragma once
// Reading the text files the game takes from outside (scenes, prefabs, input scripts): only
// regular files, and only up to a size no real one comes near, so that a device, a pipe or an
// endless file named by mistake gets a message instead of eating the memory.
#include <cstddef>
#include <filesystem>
#include <string>

inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;  // 64 MiB

// "64 MiB" for whole mebibytes, else "1000 bytes": sizes in messages.
std::string byteSizeText(std::size_t bytes);

// Reads the whole file into `out`. On failure returns false with `error` saying why, e.g.
// "is not a regular file" or "is larger than 64 MiB"; the caller adds the file name.
bool readTextFile(const std::filesystem::path& file, std::string* out, std::string* error,
                  std::size_t maxBytes = kMaxTextFileBytes);
