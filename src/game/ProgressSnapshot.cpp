/*
 * Writes the player's progress and start-up state into five snapshot sections.
 * RegisterProgressSnapshot wraps four of the fill functions so that they run only with a manager
 * that started without error; "startup" depends on the overlay sphere instead. "currency" and
 * "catalogue" show values in memory, while "prefs" shows what the store holds, so comparing them
 * can reveal a change that was not saved. For "prefs", FillPrefs builds the key names and AddKey
 * reads each one.
 */
#include "game/ProgressSnapshot.h"

#include <string>

#include "game/GameInitializer.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Material.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"

using nlohmann::json;

namespace {
enum class Type { Int, Float };

// One key of the key table as it stands in the store; nothing is written for a missing key.
// `slot` < 0: the plain store.
void AddKey(json& out, const std::string& key, Type type, int slot) {
  // A missing key is left out instead of reported as 0, so a stored 0 can be told from a value
  // never stored.
  if (!PlayerPrefs::HasKey(key)) return;
  json entry;
  if (type == Type::Int) entry["value"] = PlayerPrefs::GetInt(key);
  else entry["value"] = Snapshot::Num(PlayerPrefs::GetFloat(key));
  // "CoinCount" in slot 1 gets value, slot and verified; "HangarPlaneID" with slot -1 gets only
  // its value.
  if (slot >= 0) {
    entry["slot"] = slot;
    // The verifying store checks integers only; its float records are not checked here.
    if (type == Type::Int) entry["verified"] = SecurePrefs::VerifyInt(key, slot);
  }
  out[key] = std::move(entry);
}

void FillPrefs(json& out, const GameManager& gm) {
  // Makes the section an empty object even when no key is stored.
  out = json::object();
  for (const char* key : {"firstTime", "PreviousDay", "PreviousMonth", "PreviousYear", "PreviousLevel",
                          "PreviousTeams", "PreviousGoal", "LastPlaneIndex", "BattleSetup_AllyTeamSize",
                          "BattleSetup_EnemyTeamSize", "BattleSetup_GoalsToWin", "BattleSetup_AllyTeamIndex",
                          "BattleSetup_EnemyTeamIndex"})
    AddKey(out, key, Type::Int, 0);
  // The slot goes to VerifyInt together with the key, so the slot numbers in this function have to
  // agree with the code that saves the values.
  AddKey(out, "CoinCount", Type::Int, 1);
  AddKey(out, "MedalCount", Type::Int, 2);
  // Fifteen keys, "lvl0_1" to "lvl2_5": tracks count from 0, places from 1.
  for (int track = 0; track < 3; ++track)
    for (int place = 1; place <= 5; ++place)
      AddKey(out, "lvl" + std::to_string(track) + "_" + std::to_string(place), Type::Float, 0);
  for (const PlaneConfig* p : gm.planeInventory) {
    if (!p) continue;
    // Plane 7 gives "p_7" in slot 4, and "7_pj", "7_pc" and "7_d" in slot 3. The side of the
    // number matters: "pj_7" below belongs to paint job 7, not to plane 7.
    const std::string id = std::to_string(p->planeID);
    AddKey(out, "p_" + id, Type::Int, 4);
    for (const char* suffix : {"_pj", "_pc", "_d"}) AddKey(out, id + suffix, Type::Int, 3);
  }
  // Null entries are skipped here and in the loops below, as they have no ID to build a key from.
  for (const PaintJobConfig* j : gm.paintJobInventory)
    if (j) AddKey(out, "pj_" + std::to_string(j->paintJobID), Type::Int, 3);
  for (const PaintColorConfig* c : gm.paintColorInventory)
    if (c) AddKey(out, "pc_" + std::to_string(c->paintColorID), Type::Int, 3);
  for (const DecalConfig* d : gm.decalInventory)
    if (d) AddKey(out, "d_" + std::to_string(d->decalID), Type::Int, 3);
  for (const TeamConfig* t : gm.teamInventory)
    if (t) AddKey(out, "t_" + std::to_string(t->teamID), Type::Int, 3);
  AddKey(out, "p_owned", Type::Int, 4);
  AddKey(out, "t_owned", Type::Int, 3);
  AddKey(out, "HangarPlaneID", Type::Int, -1);
  // Key names come from the mixer's own parameters: one named "Music" gives "Music_e" as an
  // integer and "Music_v" as a float. Without an audio system or mixer these keys are absent.
  if (AudioSystem* audio = AudioSystem::Current(); audio && audio->mixer())
    for (const AudioMixerParameter& p : audio->mixer()->parameters()) {
      AddKey(out, p.name + "_e", Type::Int, -1);
      AddKey(out, p.name + "_v", Type::Float, -1);
    }
}

void FillCatalogue(json& out, const GameManager& gm) {
  // The arrays are made first, so an empty inventory shows as [] and not as null.
  out = {{"planes", json::array()}, {"paintJobs", json::array()}, {"paintColors", json::array()},
         {"decals", json::array()}, {"teams", json::array()}};
  // A null entry is written as null, here and in the loops below, so that array positions equal
  // inventory indexes.
  for (const PlaneConfig* p : gm.planeInventory)
    out["planes"].push_back(p ? json{{"planeID", p->planeID},
                                     {"isOwned", p->isOwned},
                                     {"savedPaintJob", p->savedPaintJob},
                                     {"lastPaintJob", p->lastPaintJob},
                                     {"savedDecal", p->savedDecal},
                                     {"lastDecal", p->lastDecal},
                                     {"savedPaintColor", p->savedPaintColor},
                                     {"lastPaintColor", p->lastPaintColor}}
                              : json());
  for (const PaintJobConfig* j : gm.paintJobInventory)
    out["paintJobs"].push_back(j ? json{{"paintJobID", j->paintJobID}, {"isOwned", j->isOwned}} : json());
  for (const PaintColorConfig* c : gm.paintColorInventory)
    out["paintColors"].push_back(c ? json{{"paintColorID", c->paintColorID}, {"isOwned", c->isOwned}} : json());
  for (const DecalConfig* d : gm.decalInventory)
    out["decals"].push_back(d ? json{{"decalID", d->decalID}, {"isOwned", d->isOwned}} : json());
  for (const TeamConfig* t : gm.teamInventory)
    out["teams"].push_back(t ? json{{"teamID", t->teamID}, {"isOwned", t->isOwned}} : json());
}

// Writes teams by ID, or null when no team is set; the "game_manager" section gives the display
// names.
void FillBattleSetup(json& out, const GameManager& gm) {
  const GameManager::BattleSetup& b = gm.currentBattleSetup;
  out = {{"playerPlane", b.playerPlane},
         {"level", b.level},
         {"allyTeamSize", b.allyTeamSize},
         {"enemyTeamSize", b.enemyTeamSize},
         {"goalsToWin", b.goalsToWin},
         {"respawnTime", Snapshot::Num(b.respawnTime)},
         {"respawnRadius", Snapshot::Num(b.respawnRadius)},
         {"allyTeamIndex", b.allyTeamIndex},
         {"enemyTeamIndex", b.enemyTeamIndex},
         {"allyTeamID", b.allyTeamConfig ? json(b.allyTeamConfig->teamID) : json()},
         {"enemyTeamID", b.enemyTeamConfig ? json(b.enemyTeamConfig->teamID) : json()}};
}

// Only in runs that began with the start-up scene: the sphere lives from there to the end.
void FillStartup(json& out) {
  const OverlaySphere* s = OverlaySphere::os_instance;
  if (!s) return;
  const GameInitializer::Record& intro = GameInitializer::lastIntro;
  // A negative time means the moment has not come. Started at 1.5 and finished at -1 gives 1.5,
  // null and done false.
  out["intro"] = {{"started", intro.started < 0 ? json() : Snapshot::Num(intro.started)},
                  {"finished", intro.finished < 0 ? json() : Snapshot::Num(intro.finished)},
                  {"done", intro.finished >= 0}};
  json sphere = {{"active", s->gameObject()->activeSelf()},
                 {"unFadeOnLoad", s->unFadeOnLoad},
                 {"gotoMainCameraOnLoad", s->gotoMainCameraOnLoad},
                 {"position", Snapshot::Vec(s->transform().position())}};
  // Without a material, alpha and texLerp are left out and the rest of the sphere is still
  // written.
  if (s->sphereMat) {
    sphere["alpha"] = Snapshot::Num(s->sphereMat->GetFloat("_Alpha"));
    sphere["texLerp"] = Snapshot::Num(s->sphereMat->GetFloat("_TexLerp"));
  }
  out["sphere"] = std::move(sphere);
}
}  // namespace

void RegisterProgressSnapshot() {
  // Adapts a function that needs a manager to the one-argument form AddSection takes. The inner
  // lambda copies the function pointer, so it stays valid after this function returns.
  auto withManager = [](void (*fill)(json&, const GameManager&)) {
    return [fill](json& out) {
      // The manager is looked up on each run, not at registration, so it may be created or
      // replaced later. With none, or after a failed start, `out` is left untouched.
      if (const GameManager* gm = GameManager::gm_instance; gm && gm->startError.empty()) fill(out, *gm);
    };
  };
  // This lambda must stay without captures, or it could not convert to the plain function pointer
  // withManager takes.
  Snapshot::AddSection("currency", withManager([](json& out, const GameManager& gm) {
                         out = {{"coinsCount", gm.coinsCount},
                                {"medalsCount", gm.medalsCount},
                                {"coinsEarned", gm.coinsEarned},
                                {"medalsEarned", gm.medalsEarned}};
                       }));
  Snapshot::AddSection("catalogue", withManager(FillCatalogue));
  Snapshot::AddSection("battle_setup", withManager(FillBattleSetup));
  Snapshot::AddSection("prefs", withManager(FillPrefs));
  // Registered without the wrapper, so the intro and sphere can be seen even when the manager is
  // absent or failed to start.
  Snapshot::AddSection("startup", FillStartup);
}
