/*
 * Gathers the state of the plane's weapon, stats and skill script into one value, and turns the
 * enums into text. ReadSkillStatus returns the defaults when there is no weapon or skill, and
 * copes with missing stats or script.
 */
#include "skills/SkillStatus.h"

#include <algorithm>

#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "skills/Skill.h"
#include "weapons/WeaponController.h"

SkillStatus ReadSkillStatus(const PlayerController& player) {
  SkillStatus s;
  const WeaponController* w = player.weapon;
  const Skill* skill = w ? w->skill : nullptr;
  if (!skill) return s;
  s.name = skill->SkillName();
  const SkillScript* script = skill->skillScript;
  // Without a positive target the division is skipped and charge stays 0; 3 victories of 4 give
  // 0.75.
  if (const PlayerStats* stats = player.stats; stats && stats->TargetVictories > 0)
    s.charge = std::clamp(static_cast<float>(stats->TempVictories) / static_cast<float>(stats->TargetVictories), 0.0f, 1.0f);
  // Readiness is tested before running, so a skill that is ready again during a run shows as armed
  // or arming.
  if (w->SkillReady && w->SkillArmed) s.state = SkillState::armed;
  else if (w->SkillReady) s.state = SkillState::arming;
  else if (script && script->running()) s.state = SkillState::running;
  else s.state = SkillState::charging;
  if (w->SkillReady) s.charge = 1;
  // Filled in whatever the state above, so a phase can accompany armed or arming.
  if (script && script->running()) {
    s.phase = script->phase();
    s.phaseProgress = script->phaseProgress();
  }
  return s;
}

const char* SkillStateName(SkillState s) {
  switch (s) {
    case SkillState::none: return "none";
    case SkillState::charging: return "charging";
    case SkillState::arming: return "arming";
    case SkillState::armed: return "armed";
    case SkillState::running: return "running";
  }
  return "none";
}

const char* RunPhaseName(SkillScript::RunPhase p) {
  switch (p) {
    case SkillScript::RunPhase::none: return "none";
    case SkillScript::RunPhase::rampIn: return "rampIn";
    case SkillScript::RunPhase::hold: return "hold";
    case SkillScript::RunPhase::rampOut: return "rampOut";
  }
  return "none";
}
