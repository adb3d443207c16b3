/*
 * Runs raw bytes through the scene loader and the headless runner inside the calling process.
 * Scene bytes are first parsed by both readers against one engine and the results compared; when
 * they agree, a second engine loads the text and steps a few frames. Script bytes take a detour
 * through a temporary file, since the runner is given a path.
 */
#include "fuzz/fuzz_harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runners/headless_runner.hpp"
#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"

namespace {
constexpr int kFrames = 3;
constexpr int kScriptFrames = 30;

EngineConfig headlessConfig() {
  EngineConfig config;
  config.headless = true;
  return config;
}

// Equal values of equal types all the way down (nlohmann's == takes 1 and 1u, or 1 and 1.0, alike).
bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
  // Equal sizes let the loops below use the bounds of a for b as well. Scalars of one type pass
  // here and reach the last comparison.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    // Objects keep their members sorted by key, so walking both in step meets equal keys together
    // whatever order the text had.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !sameJson(*i, *j)) return false;
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

bool sameVec(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Names the first difference found, or returns an empty text when there is none. Counts are
// compared before the loops index b by the sizes of a.
std::string planDifference(const ScenePlan& a, const ScenePlan& b) {
  if (a.label != b.label) return "labels";
  if (a.objects.size() != b.objects.size()) return "object counts";
  if (a.byPath != b.byPath) return "paths";
  if (a.byId != b.byId) return "ids";
  for (std::size_t i = 0; i < a.objects.size(); ++i) {
    const ObjectPlan &x = a.objects[i], &y = b.objects[i];
    const std::string at = "object " + std::to_string(i) + " (" + x.path + "): ";
    if (x.name != y.name || x.tag != y.tag || x.id != y.id || x.path != y.path ||
        x.active != y.active || x.parent != y.parent)
      return at + "name, tag, id, path, active or parent";
    if (!sameVec(x.position, y.position) || x.rotation != y.rotation || !sameVec(x.scale, y.scale))
      return at + "transform";
    if (x.components.size() != y.components.size()) return at + "component counts";
    for (std::size_t c = 0; c < x.components.size(); ++c)
      if (x.components[c].kind != y.components[c].kind ||
          x.components[c].enabled != y.components[c].enabled ||
          !sameJson(*x.components[c].fields, *y.components[c].fields))
        return at + "component " + std::to_string(c);
  }
  return "";
}
}  // namespace

std::string readersDisagree(std::string_view bytes) {
  LogCapture quiet;
  Engine engine(gameRegistry(), headlessConfig());
  const PrefabReader prefabs = engine.scenes().prefabs();
  const ParsedScene quick = parseScene("fuzz.json", bytes, engine.scenes().registry(), prefabs);
  const ParsedScene full =
      parseSceneThroughDocument("fuzz.json", bytes, engine.scenes().registry(), prefabs);
  if (quick.errors != full.errors) return "the messages";
  // Negating turns each plan into a bool, so only presence is compared here. Past this line both
  // plans exist or neither does, and testing one is enough.
  if (!quick.plan != !full.plan) return "whether the scene is refused";
  return quick.plan ? planDifference(*quick.plan, *full.plan) : "";
}

bool loadSceneInput(std::string_view bytes) {
  // The abort turns a disagreement into a crash that the fuzzer reports, with the differing part
  // printed first.
  if (const std::string part = readersDisagree(bytes); !part.empty()) {
    std::fprintf(stderr, "the scene readers disagree on %s\n", part.c_str());
    std::abort();
  }
  LogCapture quiet;
  Engine engine(gameRegistry(), headlessConfig());
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(engine, runtime);
  if (!engine.scenes().loadSceneFromText("fuzz.json", bytes)) return false;
  for (int i = 0; i < kFrames; ++i)
    engine.runFrame(1.0f / 60.0f);
  return true;
}

bool playScriptInput(std::string_view bytes) {
  LogCapture quiet;
  // The runner reads scripts from files, as a designer gives them.
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("parking-fuzz-" + std::to_string(getpid()) + ".txt");
  // The stream is a temporary, so the file is closed at the end of this statement, before the
  // runner opens it. Truncating drops the rest of a longer earlier input, and the process id in
  // the name keeps parallel processes apart.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << std::string(bytes.data(), bytes.size());
  HeadlessOptions options;
  options.scene = "demo";
  options.frames = kScriptFrames;
  options.inputFile = file;
  options.trace = {"/world/box", "/world:GameObject.active"};
  options.runtime.memoryStore = true;
  options.runtime.adsDisabled = true;
  std::ostringstream trace;
  return runHeadless(options, trace) == 0;
}
