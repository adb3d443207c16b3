/*
 * Cleans each message with printable, then hands it to the installed sinks, to stderr when the
 * echo switches allow it, and to each live LogCapture, in that order. The lists and switches are
 * function-local statics without a lock. A capture registers in its constructor and leaves in its
 * destructor, so it records what is logged during its life.
 */
#include "platform/util/log.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/util/printable.hpp"

namespace {
// Logging happens on the main thread only; background work hands its messages over.
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool& echo() {
  static bool value = true;
  return value;
}
bool& echoInfo() {
  static bool value = true;
  return value;
}
using Sink = std::function<void(LogLevel, std::string_view)>;
std::vector<std::pair<int, Sink>>& sinks() {
  static std::vector<std::pair<int, Sink>> list;
  return list;
}
}  // namespace

void logDispatch(LogLevel level, std::string_view raw) {
  // Messages quote input; a control byte in it reaches no terminal or log file as it is.
  const std::string shown = printable(raw, true);
  const std::string_view text = shown;
  // The view points into the local `shown`, so a sink that keeps the text must copy it, as the
  // captures do below. The list is walked in place: a sink must not add or remove sinks during its
  // call.
  for (const auto& [id, sink] : sinks())
    sink(level, text);
  if (echo() && (level == LogLevel::Error || echoInfo())) {
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* capture : captures())
    capture->lines_.push_back({level, std::string(text)});
}

namespace Log {
void info(std::string_view text) {
  logDispatch(LogLevel::Info, text);
}
void error(std::string_view text) {
  logDispatch(LogLevel::Error, text);
}
void setEchoToStderr(bool value) {
  echo() = value;
}
void setEchoInfo(bool value) {
  echoInfo() = value;
}
int addSink(Sink sink) {
  // Ids start at 1 and are not handed out again after a removal, so an old id cannot remove a
  // newer sink.
  static int next = 0;
  sinks().emplace_back(++next, std::move(sink));
  return next;
}
void removeSink(int id) {
  auto& list = sinks();
  list.erase(
      std::remove_if(list.begin(), list.end(), [id](const auto& s) { return s.first == id; }),
      list.end());
}
}  // namespace Log

// The saved echo value makes nesting work: the outer capture saves true, the inner saves false,
// and ending them in reverse order restores false, then true. A setEchoToStderr call made in
// between is overwritten at the end.
LogCapture::LogCapture() : quiet_previous_(echo()) {
  captures().push_back(this);
  echo() = false;  // a test that captures the log reads it instead of printing it
}

LogCapture::~LogCapture() {
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  echo() = quiet_previous_;
}

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

std::vector<std::string> LogCapture::infos() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Info) out.push_back(line.text);
  return out;
}

// Searches line by line, so a fragment cannot span two messages; an empty fragment matches as soon
// as one line exists.
bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
