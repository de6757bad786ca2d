// The main menu's arrival after the intro: from the load of "MainMenu_VR" (the game manager
// and its catalogue already made, as the start-up scene leaves them) to the first frame that
// shows the home page, headless and drawn at 1280x720 off-screen. The first load of a run
// also makes the menu's pictures, meshes and clouds; it is reported as first_load_ms, the
// later loads (everything made already) as the benchmark's time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "contrail/MeasuredBattle.h"
#include "BenchWindow.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/MainMenu.h"

namespace {
// Loads the menu and steps until its home page is up: the frame that builds it, Start runs
// the start sequence and the first frame is drawn.
bool LoadMenu(Engine& engine) {
  if (!SceneManager::LoadSceneNow("MainMenu_VR")) return false;
  for (int i = 0; i < 10; ++i) {
    engine.Step(1.0f / 60.0f);
    const MainMenu* m = MainMenu::mm_instance;
    if (m && m->CG_MainMenu && m->CG_MainMenu->gameObject()->activeSelf()) return true;
  }
  return false;
}

void BM_MainMenuArrival(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  state.SetLabel(drawn ? "drawn at 1280x720" : "headless");
  std::unique_ptr<Window> window;
  if (drawn) {
    window = OpenBenchWindow(state);
    if (!window) return;
  }
  Engine engine;
  AddBattleSystems(engine);
  if (drawn) engine.AddSystem(std::make_unique<Renderer>(*window))->finishEachFrame = true;
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  const auto start = std::chrono::steady_clock::now();
  if (!LoadMenu(engine)) {
    state.SkipWithError("the main menu did not show its home page");
    return;
  }
  const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (auto _ : state)
    if (!LoadMenu(engine)) state.SkipWithError("the main menu did not show its home page");
  state.counters["first_load_ms"] = first;
}
BENCHMARK(BM_MainMenuArrival)->ArgNames({"drawn"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
