// A burst of speed: the player plane's speed and its ceiling climb by targetSpeed over a short
// ramp, hold there, and come back down to the speed it had when the skill fired.
#pragma once

#include "skills/SkillScript.h"

class SkillScript_Afterburner : public SkillScript {
 public:
  float transitionTime = 0.15f;  // seconds of the ramp in and of the ramp out
  float targetSpeed = 0;         // authored: speed added at full effect
  float targetSpeedMax = 0;      // authored; not used by the routine

  // Run time of the latest run.
  float originalSpeed = 0;  // the plane's Speed when the run started
  float newSpeed = 0;       // originalSpeed + targetSpeed
  float currentRate = 0;    // the speed the ramp last set

  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "Afterburner"; }
  Routine SkillMain();
};
