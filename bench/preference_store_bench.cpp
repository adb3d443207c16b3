// A durable write and a read on a real store file: what a settings toggle or a record costs.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "platform/store/preference_store.hpp"

namespace fs = std::filesystem;

namespace {
// A store in a folder of its own, removed with it.
struct BenchStore {
  BenchStore() : folder(makeFolder()), store(openSqlitePreferenceBackend(folder / "store.sqlite")) {
    for (int level = 1; level <= 50; ++level) {
      store.setFloat("level_" + std::to_string(level) + "_time", 12.5f + level);
      store.setInt("level_" + std::to_string(level) + "_stars", level % 4);
    }
  }
  ~BenchStore() {
    store.setBackend(nullptr);  // closes the file before its folder goes
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  static fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "parking-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern;
  }

  fs::path folder;
  PreferenceStore store;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore bench;
  std::int32_t coins = 0;
  for (auto _ : state)
    bench.store.setInt("coins", ++coins);
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state)
    benchmark::DoNotOptimize(bench.store.getInt("level_42_stars"));
}
BENCHMARK(BM_GetInt);

// Another process holds the store's write lock for as long as it lives, as a second game
// instance in the middle of a write would.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      sqlite3* db = nullptr;
      char ready = 'x';
      if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
          sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        ready = 'y';
      if (write(fds[1], &ready, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(fds[1]);
    char ready = 0;
    const bool ok = read(fds[0], &ready, 1) == 1 && ready == 'y';
    close(fds[0]);
    if (!ok) throw std::runtime_error("the competing process could not lock the store");
  }
  ~LockHolder() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t pid_ = -1;
};

// What a new best time costs the frame while another process has the store locked.
void BM_SetFloatWhileLocked(benchmark::State& state) {
  BenchStore bench;
  LockHolder holder(bench.folder / "store.sqlite");
  float time = 10.0f;
  for (auto _ : state)
    bench.store.setFloat("level_7_time", time += 0.01f);
}
BENCHMARK(BM_SetFloatWhileLocked)->Unit(benchmark::kMicrosecond)->Iterations(3);
}  // namespace
