// The player's plane in a race: the player's steering, pickups and camera, plus the rings it
// reports to the track and the speed coins it turns into a short raise of its speed ceiling.
// A crash ends the race instead of respawning the plane.
#pragma once

#include "plane/PlayableController.h"

class RacerController : public PlayableController {
 public:
  float raceSpeedTimer = 0;         // seconds since the current boost began
  float raceSpeedDuration = 0;      // length of the boost: one second per coin taken during it
  float raceSpeedCurrentValue = 0;  // total ceiling raise of the boost: coinValue per coin
  bool raceSpeedUp = false;         // a boost is running
  int coinsTaken = 0;               // speed coins taken since the race began, for the harness

  void PlayCoinFX();
  void IncrementSpeedState();
  void EndSpeedUp();
  void ResetSpeedUpTracking();
  void ResetRaceSpeedUp();
  void RaceSpeedTimer();
  Routine WaitAndRespawn() override;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};
