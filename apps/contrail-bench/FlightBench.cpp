// Cost of one physics step of flight: 8 planes steered every step over a 129 × 129 height
// field, first on the bare flight model (the AI's and the player's shared cost), then as the
// real player templates with their steering read from the pad, speed lines and a chase
// camera. Reports heap allocations per step once warm (the goal is 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <iterator>

#include "AllocationCounter.h"
#include "content/Content.h"
#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/FlightView.h"
#include "plane/PlayableController.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "weapons/DamageManager.h"

namespace {
constexpr int kPlanes = 8;
constexpr int kSamples = 129;
// 129 samples a side bound 128 cells, so the ground spans 128 × 16 = 2048 units each way.
constexpr float kCell = 16.0f;

// Weaves through gentle turns and climbs, a new stick value every step.
class Weaver : public Behaviour {
 public:
  float phase = 0;
  // Must be set before the first fixed step, which uses it unchecked.
  FlightSystem* flight = nullptr;
  void FixedUpdate() override {
    phase += Time::fixedDeltaTime;
    // The turn swings between -1 and 1, the climb between -0.4 and 0.4. Their periods differ
    // (about 9 s and 4.8 s), so the combined pattern repeats only after about 63 s.
    const float x = std::sin(phase * 0.7f), y = 0.4f * std::sin(phase * 1.3f);
    flight->AxisControl({x, y});
    flight->TurnControl(x);
  }
};

// Moves the pad's stick every step for the player templates to read.
class StickMover : public Behaviour {
 public:
  float phase = 0;
  void FixedUpdate() override {
    phase += Time::fixedDeltaTime;
    // There is one pad state for the whole engine, so a single StickMover serves all the player
    // planes.
    InputState& s = InputSystem::Current()->state();
    s.AxisNamed("Horizontal").value = std::sin(phase * 0.7f);
    s.AxisNamed("Vertical").value = 0.4f * std::sin(phase * 1.3f);
  }
};

void BuildGround() {
  auto field = std::make_shared<HeightField>();
  field->width = field->depth = kSamples;
  field->cellSize = kCell;
  // Heights are stored row by row, x running fastest. Each lies within 20 ± 15, that is 5 to 35,
  // well under the planes' starting height of 150.
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      field->heights.push_back(20.0f + 15.0f * std::sin(0.11f * static_cast<float>(x)) * std::cos(0.07f * static_cast<float>(z)));
  GameObject* ground = GameObject::Create("Ground");
  // Moves the field's corner to -1024 in x and z, half its span, so that its middle lies at the
  // origin, under the ring of planes.
  ground->transform().SetPosition({-0.5f * (kSamples - 1) * kCell, 0, -0.5f * (kSamples - 1) * kCell});
  ground->AddComponent<TerrainCollider>()->SetHeightField(field);
}

// Spaces the planes evenly on a ring of radius 200 around the origin: plane 0 starts at (200, 150,
// 0), plane 2 at (0, 150, 200). Neighbours are about 153 units apart.
Vector3 Slot(int i) {
  const float a = static_cast<float>(i) / kPlanes * 2.0f * Mathf::PI;
  return {200.0f * std::cos(a), 150.0f, 200.0f * std::sin(a)};
}

struct BareFlight {
  Engine engine;
  BareFlight() {
    GameManager::ResetStatics();
    // This world has no GameManager object, so the static is filled in by hand, after the reset
    // above.
    GameManager::globalFixedDeltaTime = Time::fixedDeltaTime;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    BuildGround();
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    for (int i = 0; i < kPlanes; ++i) {
      // Activation is held while the plane is put together, so that the weaver has its flight
      // pointer and the flight model its flags before either goes live.
      engine.world().HoldActivation();
      GameObject* go = GameObject::Create("Plane");
      go->transform().SetPosition(Slot(i));
      go->AddComponent<Rigidbody>()->SetUseGravity(false);
      go->AddComponent<BoxCollider>()->SetSize({8, 1.4f, 8});
      go->AddComponent<DamageManager>();
      auto* plane = go->AddComponent<PlaneManager>();
      auto* flight = go->AddComponent<FlightSystem>();
      auto* weaver = go->AddComponent<Weaver>();
      weaver->flight = flight;
      // Starts each plane at a different point of the weave: plane 3 begins near sin(2.1) = 0.86
      // of full turn, plane 0 at none.
      weaver->phase = static_cast<float>(i);
      flight->SimpleControl = true;
      flight->FixedX = flight->FixedZ = true;
      engine.world().ReleaseActivation();
      plane->flight = flight;
      plane->Activate(true, false);
    }
    // Warm-up: allocations made on first use fall here, before RunSteps reads the counter.
    for (int i = 0; i < 300; ++i) engine.Step(Time::fixedDeltaTime);
  }
  // The statics are reset while the engine still exists, since members are destroyed after this
  // body has run.
  ~BareFlight() { GameManager::ResetStatics(); }
};

struct PlayerFlight {
  Engine engine;
  PlayerFlight() {
    // Registered first because the templates below are looked up by key.
    RegisterContent();
    GameManager::ResetStatics();
    auto* input = engine.AddSystem(std::make_unique<InputSystem>());
    input->state().joystickNames = {"Bench Pad"};  // the game manager keeps the gamepad mode
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<TweenManager>());
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("Stick")->AddComponent<StickMover>();
    BuildGround();
    const char* keys[] = {"plane/kestrel", "plane/bulwark", "plane/stiletto", "plane/heron"};
    FlightView* view = Instantiate(Template::Find("camera/chase"))->GetComponentInChildren<FlightView>();
    for (int i = 0; i < kPlanes; ++i) {
      // Eight planes share four templates in turn, so planes 0 and 4 are both "plane/kestrel".
      auto* player = Instantiate<PlayableController>(Template::Find(keys[static_cast<size_t>(i) % std::size(keys)]), Slot(i));
      // Every plane is given the same camera, but the chase view is assigned to plane 0 alone.
      player->FlightCamera = view->primaryCamera;
      if (i == 0) view->Assign(player);
    }
    engine.Step(Time::fixedDeltaTime);  // every plane's first activation
    for (PlayableController* p : FindObjectsOfType<PlayableController>()) p->Activate(true, false);
    for (int i = 0; i < 300; ++i) engine.Step(Time::fixedDeltaTime);
  }
  ~PlayerFlight() { GameManager::ResetStatics(); }
};

// World must expose `engine` and finish its warm-up in its constructor, which runs outside the
// timed loop. The library may call the benchmark several times while it settles on an iteration
// count, and each call builds a new world.
template <class World>
void RunSteps(benchmark::State& state) {
  World world;
  const uint64_t before = AllocationCounter::Count();
  uint64_t steps = 0;
  for (auto _ : state) {
    world.engine.Step(Time::fixedDeltaTime);  // one frame holding exactly one physics step
    ++steps;
  }
  // Read before the counters are filled in, because adding named entries to them allocates too. As
  // an average, 50 allocations over 1000 steps would show as 0.05, so even rare ones keep the
  // figure above 0.
  const uint64_t allocations = AllocationCounter::Count() - before;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["planes"] = kPlanes;
}

void BM_FlightStep8Planes(benchmark::State& state) { RunSteps<BareFlight>(state); }
void BM_FlightStep8PlayerTemplates(benchmark::State& state) { RunSteps<PlayerFlight>(state); }
BENCHMARK(BM_FlightStep8Planes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightStep8PlayerTemplates)->Unit(benchmark::kMicrosecond);
}  // namespace
