// A durable write and a read on a real store file: what a settings toggle or a record costs.
#include <benchmark/benchmark.h>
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
}  // namespace
