/*
 * Writes the player's input as a text script, one event to a line, each led by the number of its
 * frame. A recording is opened with a heading, gains lines as events arrive, is flushed before
 * each frame and ends with a quit line and the command that repeats it. Floats are written so that
 * they read back unchanged, since a rounded value could send a replay down another course.
 */
#include "app/scripts/input_recorder.hpp"

#include <charconv>

#include "app/scripts/script_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

// The shortest text that reads back as the same float.
std::string exact(float v) {
  // The shortest form of a float fits well within 32 characters, so the conversion cannot run out
  // of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

const char* phaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down:
      return "down";
    case PointerPhase::Drag:
      return "drag";
    case PointerPhase::Up:
      return "up";
  }
  return "up";
}

// Spells out the size, density, time step, seed and store, because a replay with another value for
// one of them may go differently. A negative frame count leaves --frames out.
std::string replayCommand(const RecordingSetup& s, const std::filesystem::path& file, long frames) {
  std::string out = "parking --headless --no-ads --scene " + s.scene + " --size " +
                    std::to_string(s.width) + "x" + std::to_string(s.height) + " --dpi " +
                    exact(s.dpi) + " --dt " + exact(s.dt) + " --seed " + std::to_string(s.seed);
  out += s.store ? " --store " + s.store->string() + " (as it was when the recording began)"
                 : std::string(" --fresh-store");
  if (frames >= 0) out += " --frames " + std::to_string(frames);
  return out + " --input " + file.string();
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine, std::filesystem::path file, RecordingSetup setup)
    : engine_(engine), file_(std::move(file)), setup_(std::move(setup)) {}

// Truncates the file, so an earlier recording at the same path is lost. On failure it returns null
// and writes to error, which must therefore point to a string.
std::unique_ptr<InputRecorder> InputRecorder::open(Engine& engine,
                                                   const std::filesystem::path& file,
                                                   const RecordingSetup& setup,
                                                   std::string* error) {
  std::unique_ptr<InputRecorder> r(new InputRecorder(engine, file, setup));
  r->out_.open(file, std::ios::out | std::ios::trunc);
  if (!r->out_) {
    *error = "cannot write the file";
    return nullptr;
  }
  r->out_ << "# recorded in the game window on " << setup.scene << ", one frame every "
          << exact(setup.dt) << " s\n# to watch it in the window: parking --scene " << setup.scene
          << " --dt " << exact(setup.dt) << " --seed " << setup.seed
          << (setup.store ? " --store " + setup.store->string() : std::string()) << " --replay "
          << file.string() << "\n";
  return r;
}

// frameCount gives the frames already run, so an event is stamped with the one about to run: after
// 41 frames its line starts with 42.
void InputRecorder::line(const std::string& text) {
  out_ << (engine_.frameCount() + 1) << ' ' << text << '\n';
}

// Pointer 0 is written without its id: "pointer down 10 20" is pointer 0, and "pointer down 10 20
// 1" is pointer 1.
void InputRecorder::pointer(int id, PointerPhase phase, float x, float y) {
  line(std::string("pointer ") + phaseName(phase) + " " + exact(x) + " " + exact(y) +
       (id == 0 ? "" : " " + std::to_string(id)));
}

// A key that scriptKeyName has no name for is left out of the recording without a message.
void InputRecorder::key(std::string_view name, bool down) {
  if (const auto script = scriptKeyName(name)) line("key " + *script + (down ? " down" : " up"));
}

// No value means the axis was let go, which is written as "release" and kept apart from a value of
// 0.
void InputRecorder::axis(std::string_view name, std::optional<float> value) {
  line("axis " + std::string(name) + " " + (value ? exact(*value) : std::string("release")));
}

void InputRecorder::beforeFrame() {
  // Flushed each frame so that, if the process dies, the events of earlier frames have already
  // left its buffer.
  out_.flush();
  const Screen& s = engine_.screen();
  if (size_warned_ || (s.width == setup_.width && s.height == setup_.height)) return;
  // Set once and not reset, so one recording warns once however often the window is resized.
  size_warned_ = true;
  Log::error("--record: the window changed size at frame " +
             std::to_string(engine_.frameCount() + 1) +
             "; a replay at the recorded size follows the run only up to there");
}

bool InputRecorder::finish() {
  const long frames = engine_.frameCount();
  // The quit line carries the frame after the last one run: a run of 600 frames ends with "601
  // quit".
  out_ << (frames + 1) << " quit\n"
       << "# ended after frame " << frames << "; replay it headless, frame for frame:\n#   "
       << replayCommand(setup_, file_, frames) << "\n";
  // Closed before the test, so that an error in writing the last buffered bytes is seen too;
  // earlier write errors stay set in the stream's state.
  out_.close();
  if (out_) {
    Log::info("Recorded " + std::to_string(frames) + " frames into " + file_.string());
    return true;
  }
  Log::error("--record " + file_.string() + ": the file could not be written to the end");
  return false;
}
