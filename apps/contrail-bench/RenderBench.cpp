// The Sandbox drawn at 1280×720 off-screen on the GL renderer, waiting for the GPU at the end
// of every frame so that the software rasteriser cannot skip work. Reports frames per second
// and draw calls per frame, with 4× multisampling and without (the argument), and the heap
// allocations our code makes per warm frame (the goal is 0; the GL driver's own are not seen).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {
void BM_RenderSandbox(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  RenderTally tally;
  double allocations = 0;
  {
    Engine engine;
    auto* renderer = engine.AddSystem(std::make_unique<Renderer>(*window));
    renderer->finishEachFrame = true;
    QualitySettings::msaaSamples = static_cast<int>(state.range(0));
    RegisterContent();
    if (!SceneManager::LoadSceneNow("Sandbox")) {
      state.SkipWithError("no Sandbox scene");
      return;
    }
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);  // the fountain and trail fill up
    uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
      engine.Step(1.0f / 60.0f);
      tally.Add(*renderer);
    }
    allocations = static_cast<double>(AllocationCounter::Count() - before);
    QualitySettings::Reset();
  }
  tally.Report(state, allocations);
}
BENCHMARK(BM_RenderSandbox)->ArgName("msaa")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
