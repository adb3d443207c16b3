// Process start to the first frame of a scene, headless: the game binary run as a child process
// with --frames 1, timed by the CPU time the child used (user + system, from wait4) — the
// figure a busy machine disturbs least — with its wall time beside it. "help" is the floor: the
// process and its libraries with no engine at all.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

void runBinary(benchmark::State& state, std::vector<std::string> args) {
  const auto store = std::filesystem::temp_directory_path() /
                     ("startup-bench-" + std::to_string(::getpid()) + ".db");
  if (args.size() > 1) args.insert(args.end(), {"--no-ads", "--store", store.string()});
  args.insert(args.begin(), PARKING_BINARY);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double wall = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game binary");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game binary failed");
      break;
    }
    state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove(store);
  std::filesystem::remove(store.string() + "-wal");
  std::filesystem::remove(store.string() + "-shm");
  if (state.iterations() > 0)
    state.counters["wall_ms"] = 1e3 * wall / static_cast<double>(state.iterations());
}

void BM_StartToFirstFrame(benchmark::State& state, const char* scene) {
  runBinary(state, {"--headless", "--scene", scene, "--frames", "1"});
}

void BM_StartAndHelp(benchmark::State& state) {
  runBinary(state, {"--help"});
}

BENCHMARK(BM_StartAndHelp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, level_1, "level_1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, level_21, "level_21")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, menu, "menu")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
