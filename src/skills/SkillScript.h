// Base of the scripted skills. Each subclass's UseSkill starts a run of its routine; every
// run keeps to the same timing rules, which this base supplies: a skill's clock advances
// only while the battle runs (a paused match freezes it where it is), by the smoothed frame
// time, and its phases (ramp in, hold, ramp out) each end in the frame that finds their time
// spent, the next one starting in that same frame.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"

class PlayerController;

class SkillScript : public Behaviour {
 public:
  float skillDuration = 0;  // authored: seconds of the hold phase
  Ref<PlayerController> play;  // the scene's player plane, when first active

  void Start() override;
  // Starts one run; a run already going on is not stopped. Nothing in the base.
  virtual void UseSkill() {}

  static float Lerp(float a, float b, float amount) { return (b - a) * amount + a; }

 protected:
  // One phase of `length` seconds. In every frame the battle runs, the phase's clock
  // advances by the smoothed frame time and `apply` gets the progress (clock / length,
  // after the advance: the last frame of a phase passes 1 by up to one frame's share); in a
  // paused frame nothing advances or applies. Ends, without waiting, in the first frame that
  // finds the clock at or past `length`. Await it from the skill's routine.
  Routine Phase(float length, std::function<void(float progress)> apply);
};
