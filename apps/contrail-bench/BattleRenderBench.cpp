// A 4 v 4 battle in each arena drawn at 1280×720 off-screen from the player's chase camera,
// set up as the headless battle benchmark sets it up. The fight runs undrawn through the
// countdown and its opening, as the headless benchmark does; then frames of 1/60 s are drawn
// and measured, waiting for the GPU at the end of each. Reports frames per second, draw calls
// and triangles per frame, and heap allocations per warm frame, the renderer's own (goal 0)
// and the whole frame's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchBattle.h"
#include "BenchWindow.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Window.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kOpeningSeconds = 20;  // undrawn fighting after the countdown: tracers and trails are out
constexpr int kWarmFrames = 30;       // drawn before measuring: meshes and pictures uploaded

const char* const kArenas[] = {"altitude", "island"};

// The GL renderer, idle until asked to draw, counting the allocations of its own passes.
class CountedRenderer : public Renderer {
 public:
  using Renderer::Renderer;
  bool drawing = false;
  uint64_t allocations = 0;

  void Render() override {
    if (!drawing) return;
    const uint64_t before = AllocationCounter::Count();
    Renderer::Render();
    allocations += AllocationCounter::Count() - before;
  }
  void Gui() override {
    if (!drawing) {
      UiDraw::Clear();  // an idle renderer must not let the UI list grow
      return;
    }
    const uint64_t before = AllocationCounter::Count();
    Renderer::Gui();
    allocations += AllocationCounter::Count() - before;
  }
};

void BM_RenderBattle(benchmark::State& state) {
  const char* arena = kArenas[state.range(0)];
  state.SetLabel(std::string(arena) + ", 4 v 4, the player's chase camera");
  auto window = OpenBenchWindow(state);
  if (!window) return;
  RenderTally tally;
  double renderAllocs = 0, allAllocs = 0;
  {
    Engine engine;
    AddBattleSystems(engine);
    auto* renderer = engine.AddSystem(std::make_unique<CountedRenderer>(*window));
    renderer->finishEachFrame = true;
    if (!StartBenchBattle(engine, arena)) {
      state.SkipWithError("the battle did not start");
      GameManager::ResetStatics();
      return;
    }
    for (int i = 0; i < static_cast<int>(kOpeningSeconds * 60); ++i) engine.Step(kFrame);
    renderer->drawing = true;
    for (int i = 0; i < kWarmFrames; ++i) engine.Step(kFrame);

    renderer->allocations = 0;
    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
      engine.Step(kFrame);
      tally.Add(*renderer);
    }
    allAllocs = static_cast<double>(AllocationCounter::Count() - before);
    renderAllocs = static_cast<double>(renderer->allocations);
    GameManager::ResetStatics();
  }
  tally.Report(state, allAllocs);
  state.counters["render_allocs_per_frame"] = renderAllocs / tally.frames;
}
// Ten drawn seconds of battle per arena.
BENCHMARK(BM_RenderBattle)->ArgName("arena")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
