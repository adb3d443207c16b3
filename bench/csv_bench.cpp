// Splitting a shop catalogue: a realistic eight-line file and a large one near the 1 MiB cap.
#include <benchmark/benchmark.h>

#include <string>

#include "game/online/csv_reader.hpp"

namespace {

std::string catalogue(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "Car " + std::to_string(i) + ",https://shop.example/pictures/" + std::to_string(i) +
            ".png,4.99,https://shop.example/buy/" + std::to_string(i) +
            ",\"Roomy, \"\"quick\"\" and calm\"\n";
  return text;
}

void BM_SplitCsvGrid(benchmark::State& state) {
  const std::string text = catalogue(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(CSVReader::SplitCsvGrid(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitCsvGrid)->Arg(8)->Arg(10000);

}  // namespace
