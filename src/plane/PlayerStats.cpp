/*
 * Adds up the score and kills of the match and counts kills towards the skill's charge, asking the
 * controller to ready the skill when the charge is reached.
 */
#include "plane/PlayerStats.h"

#include "plane/PlayerController.h"
#include "platform/core/Debug.h"
#include "skills/Skill.h"
#include "weapons/WeaponController.h"

void PlayerStats::Start() {
  play = GetComponent<PlayerController>();
  if (!play) {
    Debug::LogError(gameObject()->name + " PlayerStats can't find PlayerController");
    return;
  }
  const Skill* skill = play->weapon ? play->weapon->skill : nullptr;
  TargetVictories = skill ? skill->SkillVictories : 0;
}

void PlayerStats::AddScore(int score) {
  Score += score;
  Kills += 1;
  if (!play) return;
  const WeaponController* weapon = play->weapon;
  // A kill made while the skill is ready adds no charge, so nothing is banked towards the next
  // one.
  if (weapon && !weapon->SkillReady) TempVictories += 1;
  if (TempVictories == TargetVictories) play->ReadySkillButton();
}

void PlayerStats::Reset() {
  TempVictories = 0;
  Score = Kills = Hits = Weapon1Shots = Weapon2Shots = SkillShots = 0;
  if (play) play->ResetSkill();
}
