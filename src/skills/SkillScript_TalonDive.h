// A diving ram: as the jump, but down and back (along the parent space's negative y and z,
// whatever the plane's heading), with the ram on the nose on for the whole run and no
// scenery-contact damage meanwhile.
#pragma once

#include "skills/SkillRam.h"
#include "skills/SkillScript_Jump.h"

class SkillScript_TalonDive : public SkillScript_Jump, public SkillRam {
 public:
  void Start() override;
  void UseSkill() override { StartCoroutine(DiveMain()); }
  const char* SkillName() const override { return "TalonDive"; }
  // Lowers the flight transform's local y and z by the offset, keeping its local x.
  void ApplyDive(float verticalOffset);
  void EnableMelee(bool doMelee) { SwitchRam(doMelee, PlayerDamage()); }
  Routine DiveMain();

 protected:
  void Move(float offset) override { ApplyDive(offset); }
};
