/*
 * Drives the game one frame at a time: Step sets the shared clocks, then takes the world and the
 * systems through fixed steps, updates, drawing and clean-up. The clocks are statics, so they are
 * set before any hook that may read them. A new engine becomes current and remembers the one
 * before it, so engines must be destroyed in the reverse order of their construction.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {
Engine* g_engine = nullptr;

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Weight of the newest frame in the smoothed frame duration.
constexpr float kSmoothing = 0.2f;
// Accumulated frame time is double; this slack lets 0.02 s of frames make a whole step.
constexpr double kStepSlack = 1e-9;
}  // namespace

Engine::Engine() : previous_(g_engine) {
  g_engine = this;
  Time::Reset();
  startWall_ = WallSeconds();
}

Engine::~Engine() {
  // The world empties while the systems still exist and this engine is still current, so whatever
  // runs during destruction can reach both.
  world_.DestroyEverything();
  systems_.clear();
  SceneManager::ResetState();
  g_engine = previous_;
}

Engine& Engine::Current() {
  assert(g_engine && "no engine: construct an Engine first");
  return *g_engine;
}

bool Engine::HasCurrent() { return g_engine != nullptr; }

void Engine::NotifySceneWillUnload() {
  for (auto& s : systems_) s->SceneWillUnload();
}

void Engine::Step(float frameSeconds) {
  // Clocks.
  ++Time::frameCount;
  Time::unscaledDeltaTime = frameSeconds;
  // A negative duration counts as 0, so game time cannot run backwards; unscaledDeltaTime keeps
  // the raw value.
  float dt = std::clamp(frameSeconds, 0.0f, Time::maximumDeltaTime);
  Time::timeAsDouble += dt;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::deltaTime = dt;
  Time::smoothDeltaTime = Time::frameCount == 1 ? dt : Time::smoothDeltaTime + (dt - Time::smoothDeltaTime) * kSmoothing;
  Time::realtimeSinceStartup = static_cast<float>(WallSeconds() - startWall_);

  for (auto& s : systems_) s->BeginFrame();

  // Fixed steps.
  fixedAccumulator_ += dt;
  const double step = Time::fixedDeltaTime;
  // From an empty accumulator, a 0.05 s frame with a 0.02 s step runs twice and carries 0.01 s
  // over. The step must be above zero or the loop would not end.
  while (fixedAccumulator_ + kStepSlack >= step) {
    fixedAccumulator_ -= step;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    world_.RunFixedUpdate();
    for (auto& s : systems_) s->PhysicsStep(Time::fixedDeltaTime);
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
  }

  world_.RunPendingStarts();
  world_.RunUpdate();
  world_.scheduler().Tick(Time::timeAsDouble, Time::frameCount);
  for (auto& s : systems_) s->AfterRoutines(dt);
  world_.RunLateUpdate();
  for (auto& s : systems_) s->Render();
  world_.RunOnGUI();
  for (auto& s : systems_) s->Gui();

  world_.FlushDestroys();
  SceneManager::ProcessPendingLoad();
  for (auto& s : systems_) s->EndFrame();
}
