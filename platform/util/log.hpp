#pragma once
// Information and error log. Lines go to stderr and to every installed sink (tests read them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void info(std::string_view text);
void error(std::string_view text);
// Turns the stderr copy off or on (sinks still receive every line).
void setEchoToStderr(bool echo);
// Whether information lines are copied to stderr too (errors always are while echo is on).
void setEchoInfo(bool echo);
// A sink receives every line of every level while it is installed; returns its id.
int addSink(std::function<void(LogLevel, std::string_view)> sink);
void removeSink(int id);
}  // namespace Log

// Collects every line written while it lives; nests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> errors() const;
  std::vector<std::string> infos() const;
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void logDispatch(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  bool quiet_previous_ = false;
};
