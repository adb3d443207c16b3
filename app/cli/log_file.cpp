#include "app/cli/log_file.hpp"

#include <cerrno>
#include <cstring>

#include "platform/util/log.hpp"

LogFile::~LogFile() {
  if (sink_) Log::removeSink(sink_);
  if (file_) std::fclose(file_);
}

bool LogFile::open(const std::filesystem::path& file, std::string* error) {
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    *error = std::strerror(errno);
    return false;
  }
  sink_ = Log::addSink([out = file_](LogLevel level, std::string_view text) {
    std::fprintf(out, "%s%.*s\n",
                 level == LogLevel::Error ? "error: " : "info: ", static_cast<int>(text.size()),
                 text.data());
    // Each line is on disk at once: a tool may read the file while the game runs, or after
    // it was killed.
    std::fflush(out);
  });
  return true;
}
