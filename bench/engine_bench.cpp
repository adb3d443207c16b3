// The engine's own overhead: lookups by name and a frame of many objects with idle and busy
// components.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"

namespace {

// Overrides nothing itself, so FrameOfObjects<Idle> shows what a frame costs when the components
// have no work of their own.
class Idle : public Component {};
class Busy : public Component {
 public:
  float value = 0.0f;
  void update() override { value += engine().clock().deltaTime(); }
};

void FindByName(benchmark::State& state) {
  // Declared before the engine built on it, so it is destroyed after the engine.
  ComponentRegistry registry;
  Engine engine(registry);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine.createObject("object_" + std::to_string(i));
  // A name from the middle that surely exists: with 100 objects, numbered 0 to 99, it is
  // object_50. Built outside the loop, so its construction is not timed.
  const std::string name = "object_" + std::to_string(count / 2);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.find(name));
}
BENCHMARK(FindByName)->Arg(100)->Arg(10000);

template <class C>
void FrameOfObjects(benchmark::State& state) {
  ComponentRegistry registry;
  Engine engine(registry);
  for (int i = 0; i < state.range(0); ++i)
    engine.createObject("o").addComponent<C>();
  // One untimed frame first keeps any first-frame work out of the measurement.
  engine.runFrame(1.0f / 60.0f);
  for (auto _ : state)
    engine.runFrame(1.0f / 60.0f);
  // Counts one item per object per frame, so the reported rate is objects per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameOfObjects<Idle>)->Arg(10000);
BENCHMARK(FrameOfObjects<Busy>)->Arg(10000);

}  // namespace
