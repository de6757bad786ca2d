// The player's battle statistics on the player's plane: score and kills (from the match
// flow), hits and shots (from the damage model and the weapons), and the kills counted
// towards the special skill, which readies it when they reach the skill's charge.
#pragma once

#include <cstdint>

#include "game/PlayerScoring.h"
#include "platform/core/Behaviour.h"

class PlayerController;

class PlayerStats : public Behaviour, public PlayerScoring {
 public:
  int32_t Score = 0;
  int32_t Kills = 0;
  int32_t Hits = 0;
  int32_t Weapon1Shots = 0;
  int32_t Weapon2Shots = 0;
  int32_t SkillShots = 0;
  int32_t TargetVictories = 0;  // kills that charge the skill
  int32_t TempVictories = 0;    // kills counted towards it
  PlayerController* play = nullptr;  // on the same object

  void Start() override;
  void AddScore(int score) override;
  void Reset() override;
};
