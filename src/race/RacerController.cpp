/*
 * Adds rings and speed boosts to the player's plane. A trigger contact either goes to RaceManager
 * as a checkpoint or takes a coin, which lengthens and raises the boost. RaceSpeedTimer then runs
 * each fixed step, lifting SpeedMax until the time is spent and EndSpeedUp eases it back.
 */
#include "race/RacerController.h"

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "race/RaceManager.h"
#include "race/RaceSpeedScript.h"

void RacerController::Start() {
  PlayableController::Start();
  raceSpeedTimer = raceSpeedDuration = raceSpeedCurrentValue = 0;
}

void RacerController::FixedUpdate() {
  PlayableController::FixedUpdate();
  RaceSpeedTimer();
}

void RacerController::OnTriggerEnter(Collider& other) {
  PlayableController::OnTriggerEnter(other);
  GameObject* go = other.gameObject();
  RaceManager* track = RaceManager::rm_instance.get();
  if (go->CompareTag("Checkpoint")) {
    if (track) track->CheckpointCollide(flight ? flight->myTrans : &transform(), other);
  } else if (go->CompareTag("SpeedCoin")) {
    RaceSpeedScript* coin = go->GetComponent<RaceSpeedScript>();
    if (!coin) return;
    coin->SpeedGot();
    // Disabling the coin's collider here keeps it from being taken again before it returns.
    coin->Ready(false);
    ++coinsTaken;
    PlayCoinFX();
    IncrementSpeedState();
  }
}

void RacerController::PlayCoinFX() {
  if (RaceManager* track = RaceManager::rm_instance.get()) track->PlayFXAudio(Random::Range(0.75f, 1.0f), 0, 0.5f);
}

void RacerController::IncrementSpeedState() {
  // The timer is not restarted, so coins add up: a second one taken 0.6 seconds into a boost makes
  // the whole last 2 seconds, leaving 1.4.
  raceSpeedDuration += 1;
  const RaceManager* track = RaceManager::rm_instance.get();
  raceSpeedCurrentValue += track ? track->coinValue : 1;
  raceSpeedUp = true;
}

// Leaves the timer and totals alone; the next RaceSpeedTimer step clears them once it sees
// raceSpeedUp false.
void RacerController::EndSpeedUp() {
  raceSpeedUp = false;
  FlightSystem* f = flight;
  if (!f) return;
  Tweens::To(this, [f] { return f->Speed; }, [f](float v) { f->Speed = v; }, f->SpeedBase, 0.35f);
  Tweens::To(this, [f] { return f->SpeedMax; }, [f](float v) { f->SpeedMax = v; }, f->SpeedBase, 0.35f);
}

void RacerController::ResetSpeedUpTracking() {
  raceSpeedTimer = raceSpeedDuration = raceSpeedCurrentValue = 0;
  raceSpeedUp = false;
}

void RacerController::ResetRaceSpeedUp() {
  raceSpeedUp = false;
  if (flight) flight->SpeedMax = flight->SpeedBase;
  raceSpeedTimer = raceSpeedDuration = raceSpeedCurrentValue = 0;
}

void RacerController::RaceSpeedTimer() {
  if (!raceSpeedUp) {
    ResetSpeedUpTracking();
    return;
  }
  raceSpeedTimer += GameManager::globalDeltaTime;
  if (raceSpeedTimer >= raceSpeedDuration) EndSpeedUp();
  else if (flight && flight->SpeedMax < flight->SpeedBase + raceSpeedCurrentValue) flight->SpeedMax += 1;
}

// The boost fades during the one-second wait, which outlasts the 0.35-second tweens; the final
// reset then puts SpeedMax exactly at its base.
Routine RacerController::WaitAndRespawn() {
  EndSpeedUp();
  co_await WaitForSeconds(1);
  if (RaceManager* track = RaceManager::rm_instance.get()) track->EndOfRace();
  ResetRaceSpeedUp();
}
