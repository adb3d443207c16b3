// Cost of the per-frame UI work on a menu-sized tree: the layout pass and a pointer hit test.
#include <benchmark/benchmark.h>

#include "tests/support/ui_fixture.hpp"

namespace {

// A canvas with `panels` panels of ten images each, like a level-selection screen.
void buildMenu(UiWorld& w, int panels) {
  GameObject& root = w.canvas();
  for (int p = 0; p < panels; ++p) {
    GameObject& panel = w.element(root, "panel", {p * 10.0f, 0}, {300, 300});
    for (int i = 0; i < 10; ++i)
      w.element(panel, "item", {i * 5.0f, i * 5.0f}, {40, 40});
  }
}

void BM_CanvasLayout(benchmark::State& state) {
  UiWorld w;
  buildMenu(w, static_cast<int>(state.range(0)));
  for (auto _ : state)
    w.layout();
  state.SetItemsProcessed(state.iterations() * state.range(0) * 11);
}
BENCHMARK(BM_CanvasLayout)->Arg(5)->Arg(50);

void BM_Raycast(benchmark::State& state) {
  UiWorld w;
  buildMenu(w, static_cast<int>(state.range(0)));
  w.layout();
  for (auto _ : state)
    benchmark::DoNotOptimize(w.pointers().raycast({1, 1}));  // a miss walks all
}
BENCHMARK(BM_Raycast)->Arg(5)->Arg(50);

}  // namespace
