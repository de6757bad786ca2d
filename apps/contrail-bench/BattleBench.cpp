// The headline benchmark: a headless 4 v 4 battle in each arena, the game's real templates
// and scenes, every weapon firing. A battle is started as the menus start it (set-up,
// `loadingBattle`, the arena loaded), released, and left to fight for 30 s before frames of
// 1/60 s are measured: game logic and physics, nothing drawn. Reports simulated seconds per
// wall second, the mean and worst frame, and heap allocations per frame once warm (goal 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "contrail/MeasuredBattle.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Battle {
  Engine engine;
  GameManager* gm = nullptr;

  explicit Battle(const char* arena) {
    AddBattleSystems(engine);
    engine.AddSystem(std::make_unique<Renderer>());  // the null renderer, as headless runs have
    gm = StartMeasuredBattle(engine, arena);
    if (gm)
      for (int i = 0; i < 30 * 60; ++i) engine.Step(kFrame);
  }
  ~Battle() { GameManager::ResetStatics(); }
};

void RunBattle(benchmark::State& state, const char* arena) {
  Battle battle(arena);
  if (!battle.gm) {
    state.SkipWithError("the battle did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double worst = 0, total = 0;
  uint64_t frames = 0;
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    battle.engine.Step(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
    ++frames;
  }
  const uint64_t allocations = AllocationCounter::Count() - before;
  state.counters["sim_s_per_wall_s"] = static_cast<double>(frames) * kFrame / (total / 1000.0);
  state.counters["mean_frame_ms"] = total / static_cast<double>(frames);
  state.counters["worst_frame_ms"] = worst;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["kills"] = battle.gm->allyTeam.currentScore + battle.gm->enemyTeam.currentScore;
}

void BM_Battle4v4Altitude(benchmark::State& state) { RunBattle(state, "altitude"); }
void BM_Battle4v4Island(benchmark::State& state) { RunBattle(state, "island"); }
// Two simulated minutes of battle per run.
BENCHMARK(BM_Battle4v4Altitude)->Unit(benchmark::kMillisecond)->Iterations(120 * 60);
BENCHMARK(BM_Battle4v4Island)->Unit(benchmark::kMillisecond)->Iterations(120 * 60);
}  // namespace
