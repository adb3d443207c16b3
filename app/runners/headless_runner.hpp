#pragma once
// Runs a scene for a number of frames with no window, audio device or network: a fixed frame
// delta, a seed, an input script and a trace of chosen fields, one JSON object per frame.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"

struct HeadlessOptions {
  std::string scene;
  long frames = 0;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 0;
  int width = 1280;
  int height = 720;
  float dpi = 160.0f;  // the screen density the scene sees (--dpi)
  std::optional<std::filesystem::path> inputFile;
  std::vector<std::string> trace;
  // Where to write a PNG of the last frame, drawn offscreen after the run.
  std::optional<std::filesystem::path> screenshot;
  // Where to write the run's timing (load, frames, tear-down) as JSON; "-" for the trace's
  // stream, after the trace.
  std::optional<std::filesystem::path> timingFile;
  RuntimeOptions runtime;
};

// Returns the process exit code: 0 after the frames ran, 2 on bad input (after a message), 1
// when the screenshot or the timing could not be written.
int runHeadless(const HeadlessOptions& options, std::ostream& traceOut);
