/*
 * Raises the plane's speed and ceiling together for one run, with the ram armed in Start and
 * switched by SkillMain through EnableMelee.
 */
#include "skills/SkillScript_ClawCharge.h"

#include "plane/FlightSystem.h"
#include "plane/PlayerController.h"

void SkillScript_ClawCharge::Start() {
  SkillScript::Start();
  ArmRam(play.get());
}

Routine SkillScript_ClawCharge::SkillMain() {
  FlightSystem* f = PlayerFlight();
  if (!f) co_return;
  originalSpeed = currentRate = f->Speed;
  newSpeed = originalSpeed + targetSpeed;
  EnableMelee(true);
  BeginRun();
  auto ramp = [this, f](float from, float to) {
    return [this, f, from, to](float p) { f->Speed = f->SpeedMax = currentRate = Lerp(from, to, p); };
  };
  co_await Phase(transitionStartTime, ramp(originalSpeed, newSpeed), RunPhase::rampIn);
  co_await Phase(skillDuration, nullptr, RunPhase::hold);
  // Switched off before the ramp out, so the slowdown is flown without the ram.
  EnableMelee(false);
  co_await Phase(transitionEndTime, ramp(newSpeed, originalSpeed), RunPhase::rampOut);
  f->Speed = f->SpeedMax = currentRate = originalSpeed;
  EndRun();
}
