#pragma once
// --log FILE and --verbose: every log line of every level goes to the file, for tests and
// tools; the console shows errors, and information lines only when verbose.
#include <cstdio>
#include <filesystem>
#include <string>

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Starts writing to `file` (truncated); false with `error` set when it cannot be opened.
  bool open(const std::filesystem::path& file, std::string* error);

 private:
  std::FILE* file_ = nullptr;
  int sink_ = 0;
};
