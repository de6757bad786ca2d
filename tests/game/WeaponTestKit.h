// Shared set-up for the weapon, projectile and damage tests: a running battle (game manager
// with battleOn, physics, the pool manager), plain test planes that count their deaths, and
// launchers built in code.
#pragma once

#include <functional>
#include <vector>

#include "FlightTestKit.h"
#include "content/templates/ProjectileTemplates.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/MisslePool.h"
#include "weapons/ProjectileBase.h"
#include "weapons/WeaponLauncher.h"

// A plane with its parts found, that counts what the damage model asks of it.
class TestPlane : public PlaneManager {
 public:
  int respawns = 0;
  void Awake() override {
    PlaneManager::Awake();
    flight = GetComponent<FlightSystem>();
    damageManager = GetComponent<DamageManager>();
  }
  void BeginRespawn() override { ++respawns; }
};

// A computer-flown test plane: counts the steering the damage model asks for.
class TestPilot : public TestPlane, public ObstacleSteering {
 public:
  int steers = 0;
  void Steer() override { ++steers; }
};

class WeaponFixture : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    Random::InitState(11);
    gm = MakeGameManager();
    gm->battleOn = true;
    pools = GameObject::Create("Pools")->AddComponent<KorvelObjectPool>();
  }

  // An active test plane at `at` facing `rotation`, flying at no speed.
  template <class Plane = TestPlane>
  Plane* AddPlane(const Vector3& at = {0, 0, 0}, const Quaternion& rotation = Quat::identity) {
    Plane* p = MakePlane<Plane>(at, rotation);
    p->Active = true;
    p->damageManager->currHP = p->damageManager->maxHP = 100;
    return p;
  }

  // A launcher on `owner` (or on nothing), after the frame in which it first became active.
  WeaponLauncher* Launcher(PlaneManager* owner, const char* projectile,
                           const std::function<void(WeaponLauncher&)>& author = {}) {
    engine.world().HoldActivation();
    GameObject* go = GameObject::Create("Launcher", owner ? &owner->transform() : nullptr);
    auto* l = go->AddComponent<WeaponLauncher>();
    l->MissileTemplate = Template::Find(projectile);
    if (author) author(*l);
    engine.world().ReleaseActivation();
    engine.Step(kFrame);
    return l;
  }

  // The pool's copies that are flying.
  static std::vector<ProjectileBase*> Flying(const MisslePool& pool) {
    std::vector<ProjectileBase*> out;
    for (const auto& p : pool.missles)
      if (p && p->isActive) out.push_back(p.get());
    return out;
  }
  MisslePool* PoolOf(const char* projectile) {
    return dynamic_cast<MisslePool*>(pools->FindOrCreateMisslePool(Template::Find(projectile)));
  }

  GameManager* gm = nullptr;
  KorvelObjectPool* pools = nullptr;
};
