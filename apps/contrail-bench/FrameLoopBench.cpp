// Cost of one engine frame over 1,000 live behaviours that each move their object and run a
// routine, and the heap allocations such a frame makes once warm (the goal is 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
class Drifter : public Behaviour {
 public:
  float phase = 0;
  int pulses = 0;
  void Start() override { StartCoroutine(Pulse()); }
  void Update() override {
    phase += Time::deltaTime;
    transform().SetLocalPosition({phase, 0, 0});
  }
  void FixedUpdate() override { transform().Rotate(Vec3::up, 1.0f); }

 private:
  Routine Pulse() {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      ++pulses;
    }
  }
};

void BM_FrameLoop1000Behaviours(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::Create("Drifter")->AddComponent<Drifter>();
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // warm: every Start and wait has run
  uint64_t before = AllocationCounter::Count();
  uint64_t frames = 0;
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  uint64_t allocations = AllocationCounter::Count() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["behaviours"] = 1000;
}
BENCHMARK(BM_FrameLoop1000Behaviours)->Unit(benchmark::kMicrosecond);
}  // namespace
