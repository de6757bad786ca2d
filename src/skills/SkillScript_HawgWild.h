// Slow down, toughen the armour and fire without pause: the plane slows by slowDown over a
// ramp, each armour point absorbs armDurBoost damage, and through the hold its launcher is
// fired every frame (its own fire rate and ammunition limit the shots).
#pragma once

#include "skills/SkillScript.h"

class WeaponLauncher;

class SkillScript_HawgWild : public SkillScript {
 public:
  float transitionStartTime = 0.35f;  // seconds of the ramp in
  float transitionEndTime = 0.15f;    // seconds of the ramp out
  int slowDown = -50;                 // speed added at full effect (negative: slower)
  int armDurBoost = 3;                // armour durability while the skill runs
  WeaponLauncher* launcher = nullptr;  // authored, optional, in the plane's own hierarchy

  float originalSpeed = 0, newSpeed = 0, currentRate = 0;
  int baseArm = 0;  // the plane's ArmDur when the run started

  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "HawgWild"; }
  Routine SkillMain();
};
