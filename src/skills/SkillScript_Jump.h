// A climb: the plane is lifted straight up by up to jumpRate units every frame of the run,
// ramping in and out, and stays where the climb leaves it. A flash marks where it left and
// where it arrived.
#pragma once

#include <memory>

#include "skills/SkillScript.h"

class AudioClip;

class SkillScript_Jump : public SkillScript {
 public:
  float jumpRate = 0;              // authored: units per frame at full climb
  float jumpTransitionTime = 0.15f;  // seconds of the ramp in and of the ramp out
  ParticleSystem* departFlash = nullptr;  // authored, optional: burst where the climb begins
  ParticleSystem* arriveFlash = nullptr;  // authored, optional: burst where it ends
  std::shared_ptr<AudioClip> flashClip;   // authored, optional: heard with each flash

  float currentRate = 0;  // the latest step's offset

  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "Jump"; }
  // Raises the flight transform's local y, keeping its local x and z.
  void ApplyJump(float verticalOffset);
  Routine SkillMain();

 protected:
  // The three phases of a climb or dive, each step moving by ApplyJump of the subclass.
  Routine Climb();
  virtual void Move(float offset) { ApplyJump(offset); }
  void Flash(ParticleSystem* flash, const Vector3& at) const;
};
