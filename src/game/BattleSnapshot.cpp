/*
 * Builds the "battle" section of a snapshot as JSON, reading the live game state without changing
 * it. Fill is the registered callback: it gathers the match figures, calls PlaneJson for each slot
 * of both sides and Pools for the object pools. PlaneJson in turn names targets through SlotName
 * and lists lock progress through Locks. Without a game manager the section stays as it was passed
 * in.
 */
#include "game/BattleSnapshot.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "plane/AIController.h"
#include "plane/FlightSystem.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Template.h"
#include "weapons/DamageManager.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

using nlohmann::json;

namespace {
// "ally 0" (the player), "enemy 2": a plane by its side and slot, or null.
json SlotName(const GameManager& gm, const PlaneManager* plane) {
  if (!plane) return nullptr;
  const GameManager::Team* sides[] = {&gm.allyTeam, &gm.enemyTeam};
  for (const GameManager::Team* side : sides)
    for (size_t i = 0; i < side->planes.size(); ++i)
      if (side->planes[i] == plane) return std::string(side == &gm.allyTeam ? "ally " : "enemy ") + std::to_string(i);
  // A plane found in neither side's slots is still identified, by its object's name.
  return plane->gameObject()->name;
}

json Locks(const WeaponController* weapons) {
  json out = json::array();
  if (!weapons) return out;
  for (const WeaponLauncher* launcher : weapons->WeaponLists) {
    // Launchers without possible targets are left out, so a position in this array is not a
    // launcher index; the name in each entry tells them apart.
    if (!launcher || launcher->possibleTargets.empty()) continue;
    json amounts = json::array();
    for (const auto& t : launcher->possibleTargets) amounts.push_back(Snapshot::Num(t.lockAmount));
    out.push_back({{"launcher", launcher->WeaponName}, {"lockAmount", std::move(amounts)}});
  }
  return out;
}

json PlaneJson(const GameManager& gm, const PlaneManager* plane, const char* side, size_t slot) {
  json p = {{"side", side}, {"slot", slot}};
  // An empty slot still reports its side and number, which keeps one entry per slot in the planes
  // array.
  if (!plane) return p;
  const GameObject* go = plane->gameObject();
  p["name"] = go->name;
  p["tag"] = go->tag;
  p["Active"] = plane->Active;
  p["position"] = Snapshot::Vec(go->transform().position());
  if (const DamageManager* dm = plane->GetComponent<DamageManager>()) {
    p["currHP"] = dm->currHP;
    p["maxHP"] = dm->maxHP;
    p["currARM"] = dm->currARM;
    p["maxARM"] = dm->maxARM;
  }
  // These keys appear only for planes flown by an AIController, so a reader must expect them to be
  // absent.
  if (const auto* ai = dynamic_cast<const AIController*>(plane)) {
    p["AIstate"] = ToString(ai->AIstate);
    p["myTarget"] = SlotName(gm, ai->myTarget.get());
    p["attacking"] = ai->attacking;
    p["acquiringTarget"] = ai->acquiringTarget;
    p["WeaponSelected"] = ai->WeaponSelected;
  }
  p["locks"] = Locks(plane->GetComponent<WeaponController>());
  return p;
}

json Pools() {
  json out = json::array();
  const KorvelObjectPool* manager = KorvelObjectPool::instance;
  if (!manager) return out;
  for (const auto& [tmpl, pool] : manager->poolDictionary) {
    size_t copies = 0;
    // Copies are matched to their pool through the owner pointer, which means one scan of all
    // behaviours for each pool.
    for (const Behaviour* b : AllBehaviours())
      if (const auto* opo = dynamic_cast<const KorvelObjectPoolObject*>(b); opo && opo->owner == pool.get()) ++copies;
    // A null template key is written as JSON null; its dump sorts after the names, as a quote
    // character comes before the letter n.
    out.push_back({{"template", tmpl ? json(tmpl->name()) : json(nullptr)},
                   {"copies", copies},
                   {"free", pool->freeObjects.Count()}});
  }
  // The dictionary's order is the hash's: sorted, two runs compare line by line.
  std::sort(out.begin(), out.end(), [](const json& a, const json& b) { return a["template"].dump() < b["template"].dump(); });
  return out;
}

void Fill(json& out) {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  json planes = json::array();
  for (size_t i = 0; i < gm->allyTeam.planes.size(); ++i)
    planes.push_back(PlaneJson(*gm, gm->allyTeam.planes[i].get(), "ally", i));
  for (size_t i = 0; i < gm->enemyTeam.planes.size(); ++i)
    planes.push_back(PlaneJson(*gm, gm->enemyTeam.planes[i].get(), "enemy", i));
  out = {{"battleOn", gm->battleOn},
         {"goalsToWin", gm->currentBattleSetup.goalsToWin},
         {"allyScore", gm->allyTeam.currentScore},
         {"enemyScore", gm->enemyTeam.currentScore},
         {"globalTime", Snapshot::Num(GameManager::globalTime)},
         {"planes", std::move(planes)},
         {"pools", Pools()}};
}
}  // namespace

void RegisterBattleSnapshot() { Snapshot::AddSection("battle", Fill); }
