/*
 * Turns the live game manager into JSON for one snapshot section. RegisterGameSnapshot hands over
 * Fill, which reads the manager through its static instance and writes a key per value, while
 * TeamJson and SetupJson build the nested objects. Objects and templates appear by name or as
 * null, pools and the event system only as present or not, and inventories only as sizes. The code
 * reads the manager and changes nothing in it.
 */
#include "game/GameSnapshot.h"

#include "game/GameManager.h"
#include "plane/PlaneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Template.h"
#include "platform/ui/BaseInputModule.h"

using nlohmann::json;

namespace {
// Both branches are wrapped in json because the conditional operator needs one common type. A null
// template gives JSON null, so its key stays in the output.
json TemplateName(const Template* t) { return t ? json(t->name()) : json(nullptr); }
json ObjectName(const GameObject* go) { return go ? json(go->name) : json(nullptr); }

// The order of team.planes is kept and an empty slot becomes null, so array positions match the
// team's own indexes: planes A, none, B give ["A", null, "B"].
json TeamJson(const GameManager::Team& team) {
  json planes = json::array();
  for (const auto& p : team.planes) planes.push_back(p ? json(p->gameObject()->name) : json(nullptr));
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string, as here. An element of another shape would turn the whole result into an array.
  return {{"currentScore", team.currentScore},
          {"decalIndex", team.decalIndex},
          {"paintColor", json::array({Snapshot::Num(team.paintColor.r), Snapshot::Num(team.paintColor.g),
                                      Snapshot::Num(team.paintColor.b), Snapshot::Num(team.paintColor.a)})},
          {"planes", std::move(planes)}};
}

// Teams are written by display name here; the "battle_setup" section writes the same setup with
// team IDs instead.
json SetupJson(const GameManager::BattleSetup& s) {
  return {{"playerPlane", s.playerPlane},
          {"level", s.level},
          {"allyTeamSize", s.allyTeamSize},
          {"enemyTeamSize", s.enemyTeamSize},
          {"goalsToWin", s.goalsToWin},
          {"respawnTime", Snapshot::Num(s.respawnTime)},
          {"respawnRadius", Snapshot::Num(s.respawnRadius)},
          {"allyTeamConfig", s.allyTeamConfig ? json(s.allyTeamConfig->displayName) : json(nullptr)},
          {"allyTeamIndex", s.allyTeamIndex},
          {"enemyTeamConfig", s.enemyTeamConfig ? json(s.enemyTeamConfig->displayName) : json(nullptr)},
          {"enemyTeamIndex", s.enemyTeamIndex}};
}

void Fill(json& out) {
  const GameManager* gm = GameManager::gm_instance;
  // Leaves `out` untouched. The globals below are static and could be read without a manager, but
  // they are left out too.
  if (!gm) return;
  using G = GameManager;
  // Static members, so they are read through the class and not through `gm`. The last entry is the
  // number of listeners on the mode change event.
  out["globals"] = {{"globalTime", Snapshot::Num(G::globalTime)},
                    {"globalDeltaTime", Snapshot::Num(G::globalDeltaTime)},
                    {"globalSmoothDeltaTime", Snapshot::Num(G::globalSmoothDeltaTime)},
                    {"globalFixedDeltaTime", Snapshot::Num(G::globalFixedDeltaTime)},
                    {"globalBulletSpeed", Snapshot::Num(G::globalBulletSpeed)},
                    {"globalBulletDampening", Snapshot::Num(G::globalBulletDampening)},
                    {"globalLockRate", Snapshot::Num(G::globalLockRate)},
                    {"globalAimDot", Snapshot::Num(G::globalAimDot)},
                    {"globalFlightTurningMultiplier", Snapshot::Num(G::globalFlightTurningMultiplier)},
                    {"globalVrTurningMultiplier", Snapshot::Num(G::globalVrTurningMultiplier)},
                    {"globalAiFlightDampening", Snapshot::Num(G::globalAiFlightDampening)},
                    {"globalAiRotationDampening", Snapshot::Num(G::globalAiRotationDampening)},
                    {"globalAiSteeringDelay", Snapshot::Num(G::globalAiSteeringDelay)},
                    {"gameplayModeListeners", G::OnGameplayModeChanged.Count()}};
  out["eventSystem"] = gm->eventSystem != nullptr;
  // Three outcomes: null for no module, false for one that is disabled, true for one that is
  // enabled. The gaze module below works the same way.
  out["inputModule"] = gm->inputModule ? json(gm->inputModule->enabled()) : json(nullptr);
  out["gazeModule"] = gm->gazeModule ? json(gm->gazeModule->enabled()) : json(nullptr);
  out["isGamepadPresent"] = gm->isGamepadPresent;
  out["isVRPresent"] = gm->isVRPresent;
  out["gameplayMode"] = ToString(gm->gameplayMode);
  out["useGazeInput"] = gm->useGazeInput;
  out["detectedJoysticks"] = gm->detectedJoysticks;
  out["validJoysticks"] = gm->validJoysticks;
  out["levelID"] = gm->levelID;
  out["pickupHPVal"] = gm->pickupHPVal;
  out["pickupARMVal"] = gm->pickupARMVal;
  out["pickupSPEEDVal"] = Snapshot::Num(gm->pickupSPEEDVal);
  out["pickupFreq"] = Snapshot::Num(gm->pickupFreq);
  out["ScoreAdd"] = gm->ScoreAdd;
  out["allyTeam"] = TeamJson(gm->allyTeam);
  out["enemyTeam"] = TeamJson(gm->enemyTeam);
  out["maxTeamSize"] = gm->maxTeamSize;
  out["currentBattleSetup"] = SetupJson(gm->currentBattleSetup);
  out["cameraTemplate"] = TemplateName(gm->cameraTemplate);
  out["deathParticle"] = TemplateName(gm->deathParticle);
  out["fireParticle"] = TemplateName(gm->fireParticle);
  out["deathParticlePool"] = gm->deathParticlePool != nullptr;
  out["fireParticlePool"] = gm->fireParticlePool != nullptr;
  // cameraInstance is a handle, so get() fetches the object first; a null result is written as
  // null.
  out["cameraInstance"] = ObjectName(gm->cameraInstance.get());
  out["loadingBattle"] = gm->loadingBattle;
  out["battleOn"] = gm->battleOn;
  out["unlockFound"] = gm->unlockFound;
  // Whatever is not Battle is written as "Race", so a third match type would need its own branch
  // here.
  out["currentMatch"] = gm->currentMatch == GameManager::MatchType::Battle ? "Battle" : "Race";
  out["checkForUnlocks"] = gm->checkForUnlocks;
  out["raceCameraTemplate"] = TemplateName(gm->raceCameraTemplate);
  out["loadingRace"] = gm->loadingRace;
  out["raceOn"] = gm->raceOn;
  out["racer"] = gm->racer ? json(gm->racer->gameObject()->name) : json(nullptr);
  out["trackID"] = gm->trackID;
  // Sizes only; the "catalogue" section lists the entries themselves.
  out["paintJobInventory"] = gm->paintJobInventory.size();
  out["planeInventory"] = gm->planeInventory.size();
  out["paintColorInventory"] = gm->paintColorInventory.size();
  out["decalInventory"] = gm->decalInventory.size();
  out["teamInventory"] = gm->teamInventory.size();
  out["coinsEarned"] = gm->coinsEarned;
  out["medalsEarned"] = gm->medalsEarned;
  out["coinsCount"] = gm->coinsCount;
  out["medalsCount"] = gm->medalsCount;
  // The key exists only after a failed start. This section is still written then, while the
  // manager-based sections of ProgressSnapshot.cpp stay unfilled, so the reason can be read here.
  if (!gm->startError.empty()) out["startError"] = gm->startError;
}
}  // namespace

// Fill is passed on, not called, so the manager need not exist yet.
void RegisterGameSnapshot() { Snapshot::AddSection("game_manager", Fill); }
