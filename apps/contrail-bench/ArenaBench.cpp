// Each battle arena drawn at 1280×720 off-screen from one side's spawn point towards the
// centre, as the players first see it, waiting for the GPU at the end of every frame. Reports
// frames per second, draw calls and triangles per frame, and the heap allocations our code
// makes per warm frame (the goal is 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "content/Content.h"
#include "game/ArenaManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {
const char* const kArenas[] = {"altitude", "island"};

// A camera of our own, so that the figures do not depend on which camera the scene brings.
void LookFromSpawn(const ArenaManager& arena, bool ally) {
  for (Camera* c : Camera::allCameras()) c->SetEnabled(false);
  GameObject* go = GameObject::Create("Bench Camera");
  go->tag = "MainCamera";  // terrain detail follows the main camera
  const Transform* spawn = ally ? arena.allyRespawnPoint : arena.enemyRespawnPoint;
  go->transform().SetPosition(spawn->position());
  go->transform().LookAt(arena.centerPosition);
  auto* camera = go->AddComponent<Camera>();
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 30000.0f;
}

void BM_RenderArena(benchmark::State& state) {
  const char* scene = kArenas[state.range(0)];
  bool ally = state.range(1) == 0;
  state.SetLabel(std::string(scene) + (ally ? " from the ally spawn" : " from the enemy spawn"));
  auto window = OpenBenchWindow(state);
  if (!window) return;
  RenderTally tally;
  double allocations = 0;
  {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    auto* renderer = engine.AddSystem(std::make_unique<Renderer>(*window));
    renderer->finishEachFrame = true;
    renderer->BuildAllShaders();  // else the first measured frames would build some
    RegisterContent();
    if (!SceneManager::LoadSceneNow(scene) || !ArenaManager::instance) {
      state.SkipWithError("the arena scene did not load");
      return;
    }
    LookFromSpawn(*ArenaManager::instance, ally);
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // meshes and textures uploaded
    uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
      engine.Step(1.0f / 60.0f);
      tally.Add(*renderer);
    }
    allocations = static_cast<double>(AllocationCounter::Count() - before);
  }
  tally.Report(state, allocations);
}
BENCHMARK(BM_RenderArena)
    ->ArgNames({"arena", "enemy"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace
