// Shared set-up for the battle and computer-pilot tests: the engine with physics, UI and
// null sound, the game manager with its catalogue, and a small test arena built in code (its
// centre, two spawn points, the pool manager and, when asked, the battle HUD) with the game
// manager's battle templates set as an arena sets them.
#pragma once

#include <vector>

#include "FlightTestKit.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/PlaneWeapons.h"
#include "game/ArenaManager.h"
#include "plane/AIController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"
#include "platform/ui/UiSystem.h"
#include "ui/BattleHudUI.h"
#include "weapons/KorvelObjectPool.h"

// The results page as the match flow sees it: what it was told, in order.
struct FakeResults : Behaviour, ResultsPage {
  std::vector<bool> victories;
  int shown = 0;
  void SetVictory(bool victory) override { victories.push_back(victory); }
  void ShowResults() override { ++shown; }
};

class BattleFixture : public FlightFixture {
 protected:
  static constexpr float kArenaHeight = 600;
  static constexpr float kSpawnDistance = 900;

  void SetUp() override {
    FlightFixture::SetUp();
    engine.AddSystem(std::make_unique<UiSystem>());
    engine.AddSystem(AudioSystem::CreateNull());
    Random::InitState(5);
    gm = MakeGameManager();
  }

  // The arena: centre at (0, kArenaHeight, 0), spawn points kSpawnDistance to either side.
  ArenaManager* MakeArena(float radius = 2250, float floor = -2000, bool steer = false, bool hud = true) {
    engine.world().HoldActivation();
    GameObject* go = GameObject::Create("TestArena");
    go->transform().SetPosition({0, kArenaHeight, 0});
    arena = go->AddComponent<ArenaManager>();
    arena->battleRadius = radius;
    arena->groundHeight = floor;
    arena->aiShouldSteer = steer;
    GameObject* ally = GameObject::Create("AllySpawn", &go->transform());
    ally->transform().SetLocalPosition({0, 0, -kSpawnDistance});
    GameObject* enemy = GameObject::Create("EnemySpawn", &go->transform());
    enemy->transform().SetLocalPosition({0, 0, kSpawnDistance});
    arena->allyRespawnPoint = &ally->transform();
    arena->enemyRespawnPoint = &enemy->transform();
    pools = GameObject::Create("ObjectPool")->AddComponent<KorvelObjectPool>();
    if (hud) {
      this->hud = PlaceBattleHud(nullptr);
      results = GameObject::Create("Results")->AddComponent<FakeResults>();
      if (this->hud) this->hud->pauseMenu = results;
    }
    gm->cameraTemplate = Template::Find("camera/chase");
    gm->deathParticle = Template::Find(kDeathEffectTemplate);
    gm->fireParticle = Template::Find(kFireEffectTemplate);
    engine.world().ReleaseActivation();
    return arena;
  }

  // The team record of that name and its index.
  int TeamIndex(const char* name) const {
    for (size_t i = 0; i < gm->teamInventory.size(); ++i)
      if (gm->teamInventory[i]->displayName == name) return static_cast<int>(i);
    ADD_FAILURE() << "no team " << name;
    return 0;
  }

  void Setup(int allies, int enemies, int goals = 5, const char* allyTeam = "Crimson Wing",
             const char* enemyTeam = "Blue Lancers") {
    GameManager::BattleSetup& b = gm->currentBattleSetup;
    b.allyTeamSize = allies;
    b.enemyTeamSize = enemies;
    b.goalsToWin = goals;
    b.playerPlane = 0;
    b.allyTeamIndex = TeamIndex(allyTeam);
    b.enemyTeamIndex = TeamIndex(enemyTeam);
    b.allyTeamConfig = gm->teamInventory[static_cast<size_t>(b.allyTeamIndex)];
    b.enemyTeamConfig = gm->teamInventory[static_cast<size_t>(b.enemyTeamIndex)];
  }

  PlaneManager* Ally(size_t i) const { return gm->allyTeam.planes.at(i).get(); }
  PlaneManager* Enemy(size_t i) const { return gm->enemyTeam.planes.at(i).get(); }

  // Runs frames until the battle has been released, at most `limit` seconds.
  bool RunUntilBattleOn(float limit = 6) {
    const double end = Time::timeAsDouble + limit;
    while (!gm->battleOn && Time::timeAsDouble < end) engine.Step(kFrame);
    return gm->battleOn;
  }

  GameManager* gm = nullptr;
  ArenaManager* arena = nullptr;
  KorvelObjectPool* pools = nullptr;
  BattleHudUI* hud = nullptr;
  FakeResults* results = nullptr;
};
