// Where the player's skill stands, read from the plane in one place for the HUD's skill
// gauge and the harness snapshot: charging (kills still to make), arming, armed, or running,
// with the running script's phase.
#pragma once

#include "skills/SkillScript.h"

class PlayerController;

enum class SkillState { none, charging, arming, armed, running };

struct SkillStatus {
  SkillState state = SkillState::none;
  SkillScript::RunPhase phase = SkillScript::RunPhase::none;
  float charge = 0;         // 0..1: kills counted towards the skill over the kills it needs
  float phaseProgress = 0;  // 0..1 through the running phase
  const char* name = "None";
};

SkillStatus ReadSkillStatus(const PlayerController& player);
const char* SkillStateName(SkillState s);
const char* RunPhaseName(SkillScript::RunPhase p);
