// A burst of speed with a ram: as the afterburner, with the ram on the nose switched on from
// the first step to the end of the hold, and no scenery-contact damage meanwhile.
#pragma once

#include "skills/SkillRam.h"
#include "skills/SkillScript.h"

class SkillScript_ClawCharge : public SkillScript, public SkillRam {
 public:
  float transitionStartTime = 0.15f;  // seconds of the ramp in
  float transitionEndTime = 1;        // seconds of the ramp out
  float targetSpeed = 0;              // authored: speed added at full effect
  float targetSpeedMax = 0;           // authored; not used by the routine

  float originalSpeed = 0, newSpeed = 0, currentRate = 0;

  void Start() override;
  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "ClawCharge"; }
  void EnableMelee(bool doMelee) { SwitchRam(doMelee, PlayerDamage()); }
  Routine SkillMain();
};
