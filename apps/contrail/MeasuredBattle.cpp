/*
 * Sets up an engine for a repeatable battle and runs it up to the moment fighting starts.
 * AddBattleSystems comes first: it registers the content, resets the static state and adds the
 * systems that StartMeasuredBattle then steps. The battle is handed over through the game
 * manager's set-up, which is filled in before the arena loads.
 */
#include "contrail/MeasuredBattle.h"

#include <memory>

#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

void AddBattleSystems(Engine& engine) {
  RegisterContent();
  GameManager::ResetStatics();
  SceneManager::ResetState();
  Random::InitState(1);
  engine.AddSystem(std::make_unique<InputSystem>());
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  engine.AddSystem(std::make_unique<TweenManager>());
  engine.AddSystem(std::make_unique<UiSystem>());
  engine.AddSystem(AudioSystem::CreateNull());
}

GameManager* StartMeasuredBattle(Engine& engine, const char* arena, void (*step)(Engine&)) {
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameManager::BattleSetup& b = gm->currentBattleSetup;
  b.level = arena;
  b.allyTeamSize = b.enemyTeamSize = 4;
  b.goalsToWin = 1000;  // fights on for the whole measurement
  b.allyTeamIndex = 1;
  b.enemyTeamIndex = 2;
  // Indexes 1 and 2 are read unchecked, so teamInventory must already hold at least three teams
  // here.
  b.allyTeamConfig = gm->teamInventory[1];
  b.enemyTeamConfig = gm->teamInventory[2];
  gm->loadingBattle = true;
  SceneManager::LoadSceneNow(arena);
  // The limit is game time, so `step` must advance Time::time or this wait may not end.
  while (!gm->battleOn && Time::time < 10) {
    if (step) step(engine);
    else engine.Step(1.0f / 60.0f);
  }
  return gm->battleOn ? gm : nullptr;
}
