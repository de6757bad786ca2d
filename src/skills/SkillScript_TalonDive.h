// A diving ram: as the jump, but down and back (along the parent space's negative y and z,
// whatever the plane's heading), with the ram on the nose on for the whole run and no
// scenery-contact damage meanwhile.
#pragma once

#include "skills/SkillScript_Jump.h"

class Damage;

class SkillScript_TalonDive : public SkillScript_Jump {
 public:
  ParticleSystem* meleeParticle = nullptr;  // authored, optional: the ram's glow, on while the ram is
  Damage* meleeDamageObject = nullptr;      // authored: the ram, in the plane's own hierarchy
  int initialCollisionDamage = 0;  // the plane's scenery-contact damage, saved while the ram is on

  void Start() override;
  void UseSkill() override { StartCoroutine(DiveMain()); }
  const char* SkillName() const override { return "TalonDive"; }
  // Lowers the flight transform's local y and z by the offset, keeping its local x.
  void ApplyDive(float verticalOffset);
  void EnableMelee(bool doMelee);
  Routine DiveMain();

 protected:
  void Move(float offset) override { ApplyDive(offset); }
};
