/*
 * Swaps in the boosted ArmDur, adds armour points step by step, then puts back the value Start
 * read.
 */
#include "skills/SkillScript_TitaniumArmor.h"

#include "weapons/DamageManager.h"

void SkillScript_TitaniumArmor::Start() {
  SkillScript::Start();
  if (const DamageManager* d = PlayerDamage()) baseArmorEffectiveness = d->ArmDur;
}

Routine SkillScript_TitaniumArmor::SkillMain() {
  DamageManager* d = PlayerDamage();
  if (!d) co_return;
  pointsAdded = 0;
  d->ArmDur = armorEffectivenessBoost;
  BeginRun();
  // One point per frame of battle time, counted in frames rather than seconds.
  while (pointsAdded < armorGain) {
    // A frame in which StepRunning is false adds no point but is still waited out, so the run
    // lasts longer.
    if (StepRunning()) {
      ++pointsAdded;
      ++d->currARM;
      SetPhase(RunPhase::hold, static_cast<float>(pointsAdded) / static_cast<float>(armorGain));
    }
    co_await NextFrame();
  }
  d->ArmDur = baseArmorEffectiveness;
  EndRun();
}
