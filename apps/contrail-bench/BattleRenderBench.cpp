// A 4 v 4 battle in each arena drawn at 1280×720 off-screen from the player's chase camera,
// set up as the headless battle benchmark sets it up. The fight runs undrawn through the
// countdown and its opening, as the headless benchmark does; then frames of 1/60 s are drawn
// and measured, waiting for the GPU at the end of each. Reports frames per second, draw calls
// and triangles per frame, and heap allocations per warm frame, the renderer's own (goal 0)
// and the whole frame's: at the renderer's defaults (4x multisampling, everything drawn), at each
// graphics preset, and pass by pass.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "contrail/MeasuredBattle.h"
#include "BenchWindow.h"
#include "game/GameManager.h"
#include "game/GraphicsSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/QualitySettings.h"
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

// CPU time of every thread of the process: with a software renderer, the drawing's work on all cores.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// How a measured run is set up: the arena, and what is drawn.
struct RenderRun {
  const char* arena = kArenas[0];
  bool timePasses = false;
  // A grade too faint to see keeps the grading pass (and the scene target it reads) in the
  // frame, as every frame had it before neutral grades were folded away.
  bool gradedAlways = false;
};

void RunRenderBattle(benchmark::State& state, const RenderRun& run) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  RenderTally tally;
  double renderAllocs = 0, allAllocs = 0, coreMs = 0;
  double passMs[kRenderPassCount] = {}, passCoreMs[kRenderPassCount] = {};
  {
    Engine engine;
    AddBattleSystems(engine);
    auto* renderer = engine.AddSystem(std::make_unique<CountedRenderer>(*window));
    renderer->finishEachFrame = true;
    renderer->BuildAllShaders();  // else the first measured frames would build some
    if (!StartMeasuredBattle(engine, run.arena)) {
      state.SkipWithError("the battle did not start");
      GameManager::ResetStatics();
      QualitySettings::Reset();
      return;
    }
    for (int i = 0; i < static_cast<int>(kOpeningSeconds * 60); ++i) engine.Step(kFrame);
    if (run.gradedAlways) {
      // The renderer grades by the first enabled effect: the camera's own (at 0 unless hit) steps aside.
      const std::vector<ColorGrading*> own = ColorGrading::All();
      for (ColorGrading* g : own) g->SetEnabled(false);
      if (Camera* cam = Camera::main()) cam->gameObject()->AddComponent<ColorGrading>()->blendAmount = 1e-4f;
    }
    renderer->drawing = true;
    for (int i = 0; i < kWarmFrames; ++i) engine.Step(kFrame);

    renderer->timePasses = run.timePasses;
    renderer->allocations = 0;
    const uint64_t before = AllocationCounter::Count();
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
      engine.Step(kFrame);
      tally.Add(*renderer);
      for (int p = 0; p < kRenderPassCount; ++p) {
        passMs[p] += renderer->stats().passMs[p];
        passCoreMs[p] += renderer->stats().passCoreMs[p];
      }
    }
    coreMs = ProcessCpuMs() - cpuBefore;
    allAllocs = static_cast<double>(AllocationCounter::Count() - before);
    renderAllocs = static_cast<double>(renderer->allocations);
    GameManager::ResetStatics();
  }
  QualitySettings::Reset();
  state.counters["core_ms_per_frame"] = coreMs / tally.frames;
  tally.Report(state, allAllocs);
  state.counters["render_allocs_per_frame"] = renderAllocs / tally.frames;
  if (run.timePasses)
    for (int p = 0; p < kRenderPassCount; ++p) {
      const std::string name = RenderPassName(static_cast<RenderPass>(p));
      state.counters["ms_" + name] = passMs[p] / tally.frames;
      state.counters["core_ms_" + name] = passCoreMs[p] / tally.frames;
    }
}

void BM_RenderBattle(benchmark::State& state) {
  RenderRun run;
  run.arena = kArenas[state.range(0)];
  state.SetLabel(std::string(run.arena) + ", 4 v 4, the player's chase camera");
  RunRenderBattle(state, run);
}
// Ten drawn seconds of battle per arena.
BENCHMARK(BM_RenderBattle)->ArgName("arena")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each graphics preset in the altitude arena.
void BM_RenderBattlePreset(benchmark::State& state) {
  const auto preset = static_cast<GraphicsPreset>(state.range(0));
  state.SetLabel(std::string(GraphicsPresetName(preset)) + ", altitude, 4 v 4");
  GraphicsSettings::current = GraphicsOptions::ForPreset(preset);
  GraphicsSettings::Apply();
  RunRenderBattle(state, {});
}
BENCHMARK(BM_RenderBattlePreset)->ArgName("preset")->DenseRange(0, kGraphicsPresetCount - 1)->Iterations(300)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Where a frame goes, pass by pass (wall and CPU milliseconds of each, waiting for the GPU
// after each: the frame rate here is below the others'), with the grading pass kept in every frame
// (argument 1) or folded away when neutral (0: with 4x multisampling, the samples resolve
// straight into the window), at one sample and at 4x multisampling.
void BM_RenderBattlePasses(benchmark::State& state) {
  QualitySettings::msaaSamples = static_cast<int>(state.range(0));
  RenderRun run;
  run.timePasses = true;
  run.gradedAlways = state.range(1) != 0;
  state.SetLabel(std::string("altitude, 4 v 4, msaa ") + std::to_string(state.range(0)) +
                 (run.gradedAlways ? ", graded always" : ""));
  RunRenderBattle(state, run);
}
BENCHMARK(BM_RenderBattlePasses)->ArgNames({"msaa", "graded"})->Args({1, 0})->Args({1, 1})->Args({4, 0})->Args({4, 1})
    ->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
