// Cost of one physics step in a busy battle: 8 planes whose velocity and rotation are set
// every step, 300 projectiles with sphere triggers fired, ended (frozen, collider off) and
// fired again as a pool does, over a 129 × 129 height-field terrain. Also the queries the AI
// and the explosions make. Reports heap allocations per step once warm (the goal is 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

namespace {
constexpr int kPlanes = 8;
constexpr int kProjectiles = 300;
constexpr int kTerrainSamples = 129;
constexpr float kCell = 8.0f;
constexpr float kArenaCentre = 0.5f * (kTerrainSamples - 1) * kCell;

// Flies a circle above the terrain the way the flight model does: rotation and velocity set
// outright every step.
class Circler : public Behaviour {
 public:
  float phase = 0;
  void FixedUpdate() override {
    phase += Time::fixedDeltaTime * 0.3f;
    auto* rb = GetComponent<Rigidbody>();
    Quaternion heading = Quat::Euler(0, phase * Mathf::Rad2Deg, 0);
    rb->SetRotation(heading);
    rb->SetVelocity(heading * Vec3::forward * 60.0f);
  }
};

// A pooled shot: flies until its lifetime ends or it enters something, rests frozen with
// its collider off for a while, then is fired again from a plane.
class Shot : public Behaviour {
 public:
  std::vector<Rigidbody*>* launchers = nullptr;
  int stepsLeft = 0;
  bool flying = false;
  int hits = 0;

  void Start() override { Fire(); }
  void FixedUpdate() override {
    if (--stepsLeft > 0) return;
    if (flying)
      End();
    else
      Fire();
  }
  void OnTriggerEnter(Collider&) override {
    ++hits;
    if (flying) End();
  }

 private:
  void End() {
    flying = false;
    auto* rb = GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3::zero);
    rb->SetKinematic(true);
    GetComponent<Collider>()->SetEnabled(false);
    stepsLeft = 10;
  }
  void Fire() {
    flying = true;
    auto* rb = GetComponent<Rigidbody>();
    Rigidbody* from = (*launchers)[static_cast<size_t>(Random::Range(0, kPlanes))];
    rb->SetKinematic(false);
    rb->SetPosition(from->position() + from->rotation() * Vector3(0, 0, 6));
    GetComponent<Collider>()->SetEnabled(true);
    Vector3 dir = Vec3::Normalized(from->rotation() * Vector3(Random::Range(-0.3f, 0.3f), -0.4f, 1));
    rb->SetVelocity(from->velocity());
    rb->AddForce(dir * Random::Range(100.0f, 200.0f), ForceMode::VelocityChange);
    stepsLeft = Random::Range(50, 150);
  }
};

struct Battle {
  Engine engine;
  PhysicsWorld* physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
  std::vector<Rigidbody*> planes;

  Battle() {
    Random::InitState(1);
    auto field = std::make_shared<HeightField>();
    field->width = field->depth = kTerrainSamples;
    field->cellSize = kCell;
    for (int z = 0; z < kTerrainSamples; ++z)
      for (int x = 0; x < kTerrainSamples; ++x)
        field->heights.push_back(15.0f + 15.0f * std::sin(0.11f * static_cast<float>(x)) *
                                             std::cos(0.07f * static_cast<float>(z)));
    GameObject::Create("Terrain")->AddComponent<TerrainCollider>()->SetHeightField(field);

    for (int i = 0; i < kPlanes; ++i) {
      GameObject* go = GameObject::Create("Plane");
      float angle = static_cast<float>(i) / kPlanes * 2.0f * Mathf::PI;
      go->transform().SetPosition({kArenaCentre + 150.0f * std::cos(angle), 80.0f, kArenaCentre + 150.0f * std::sin(angle)});
      auto* box = go->AddComponent<BoxCollider>();
      box->SetSize({6, 1.5f, 5});
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(30);
      go->AddComponent<Circler>()->phase = angle;
      planes.push_back(rb);
    }
    for (int i = 0; i < kProjectiles; ++i) {
      GameObject* go = GameObject::Create("Missle");
      auto* sphere = go->AddComponent<SphereCollider>();
      sphere->SetRadius(0.5f);
      sphere->SetTrigger(true);
      go->AddComponent<Rigidbody>()->SetUseGravity(false);
      go->AddComponent<Shot>()->launchers = &planes;
    }
    // Warm: every shot has flown, ended and been fired again.
    for (int i = 0; i < 600; ++i) engine.Step(Time::fixedDeltaTime);
  }
};

void BM_PhysicsStepBattle(benchmark::State& state) {
  Battle battle;
  uint64_t before = AllocationCounter::Count();
  uint64_t steps = 0;
  for (auto _ : state) {
    battle.engine.Step(Time::fixedDeltaTime);  // one frame holding exactly one physics step
    ++steps;
  }
  uint64_t allocations = AllocationCounter::Count() - before;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["bullet_objects"] = battle.physics->bulletObjectCount();
}
BENCHMARK(BM_PhysicsStepBattle)->Unit(benchmark::kMicrosecond);

// The AI's obstacle probe: one ray per plane along its nose.
void BM_RaycastPerPlane(benchmark::State& state) {
  Battle battle;
  uint64_t before = AllocationCounter::Count();
  uint64_t rays = 0;
  RaycastHit hit;
  for (auto _ : state) {
    for (Rigidbody* plane : battle.planes) {
      benchmark::DoNotOptimize(Physics::Raycast(plane->position(), plane->rotation() * Vector3(0, -0.5f, 1), 200, hit));
      ++rays;
    }
  }
  state.counters["allocs_per_ray"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(rays);
  state.SetItemsProcessed(static_cast<int64_t>(rays));
}
BENCHMARK(BM_RaycastPerPlane)->Unit(benchmark::kMicrosecond);

// An explosion's sphere overlap into a reused list.
void BM_OverlapSphereExplosion(benchmark::State& state) {
  Battle battle;
  std::vector<Collider*> found;
  found.reserve(64);
  uint64_t before = AllocationCounter::Count();
  uint64_t queries = 0;
  for (auto _ : state) {
    Physics::OverlapSphere(battle.planes[queries % kPlanes]->position(), 20.0f, found);
    benchmark::DoNotOptimize(found.data());
    ++queries;
  }
  state.counters["allocs_per_query"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapSphereExplosion)->Unit(benchmark::kMicrosecond);
}  // namespace
