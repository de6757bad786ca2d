/*
 * Registers a callback that writes the state of the race into JSON under "race". It reads
 * RaceManager for laps, rings and timing, GameManager for the track and plane, SecurePrefs for the
 * stored table, and the ghost and menu for what they show. It changes none of them. Without a
 * RaceManager nothing is written, and the plane, ghost and menu fields are left out when their
 * source is absent, so a reader must allow for missing keys.
 */
#include "race/RaceSnapshot.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Snapshot.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "race/RaceGhost.h"
#include "race/RaceManager.h"
#include "race/RacePauseMenu.h"
#include "race/RacerController.h"

namespace {
void FillRace(nlohmann::json& out) {
  const RaceManager* track = RaceManager::rm_instance.get();
  const GameManager* gm = GameManager::gm_instance;
  if (!track) return;
  out["raceOn"] = gm && gm->raceOn;
  out["trackID"] = gm ? gm->trackID : 0;
  // Counts from one: with no laps completed, the lap under way is 1.
  out["lap"] = track->lapsCompleted + 1;
  out["lapsCompleted"] = track->lapsCompleted;
  out["ringTarget"] = track->checkpointTarget;
  out["rings"] = track->checkpointMax;
  out["timer"] = Snapshot::Num(track->timer);
  out["lapTimes"] = nlohmann::json::array();
  for (float t : track->lapTimes) out["lapTimes"].push_back(Snapshot::Num(t));
  out["bestLap"] = Snapshot::Num(track->bestTime);
  out["wrongWay"] = track->wrongWay;
  out["rank"] = track->scorePosition;
  out["isHighScore"] = track->isHighScore;
  const std::string level = std::to_string(gm ? gm->trackID : 0);
  out["table"] = nlohmann::json::array();
  // Runs from 1 because the keys end in the place number. They must match the format
  // RacePauseMenu::TryCacheStrings builds, such as "lvl2_1"; a change to one needs the same change
  // in the other.
  for (int i = 1; i <= RacePauseMenu::kTableSize; ++i)
    out["table"].push_back(Snapshot::Num(SecurePrefs::GetFloat("lvl" + level + "_" + std::to_string(i))));
  const PlaneManager* plane = gm ? gm->racer.get() : nullptr;
  // The cast gives null for a missing plane or one of another type, and these three fields are
  // then skipped.
  if (const auto* racer = dynamic_cast<const RacerController*>(plane)) {
    out["coinsCollected"] = racer->coinsTaken;
    out["active"] = racer->Active;
    out["position"] = Snapshot::Vec(racer->transform().position());
  }
  if (const RaceGhost* ghost = track->ghost.get()) {
    const GhostLap* shown = ghost->Shown();
    const GameObject* plane = ghost->ghostPlane.get();
    out["ghost"] = {{"shown", ghost->visible()},
                    {"lapTime", Snapshot::Num(shown ? shown->lapTime : 0)},
                    {"storedLapTime", Snapshot::Num(ghost->stored().lapTime)},
                    {"position", Snapshot::Vec(plane ? plane->transform().position() : Vector3{0, 0, 0})}};
  }
  if (const RacePauseMenu* menu = track->racePauseMenu.get()) {
    const CanvasGroup* results = menu->CG_Results.get();
    out["resultsShown"] = results && results->gameObject()->activeSelf();
    const Text* headline = menu->victoryText.get();
    out["headline"] = headline ? headline->text : "";
    out["reward"] = menu->coinsAwarded;
  }
}
}  // namespace

void RegisterRaceSnapshot() { Snapshot::AddSection("race", FillRace); }
