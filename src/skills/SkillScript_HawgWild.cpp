/*
 * Slows the plane, swaps in the boosted ArmDur and fires the launcher through the hold, then puts
 * speed and ArmDur back; without a flight system or damage manager nothing starts.
 */
#include "skills/SkillScript_HawgWild.h"

#include "plane/FlightSystem.h"
#include "weapons/DamageManager.h"
#include "weapons/WeaponLauncher.h"

Routine SkillScript_HawgWild::SkillMain() {
  FlightSystem* f = PlayerFlight();
  DamageManager* d = PlayerDamage();
  if (!f || !d) co_return;
  originalSpeed = currentRate = f->Speed;
  // slowDown is added, so its default of -50 turns a speed of 200 into 150.
  newSpeed = originalSpeed + static_cast<float>(slowDown);
  baseArm = d->ArmDur;
  d->ArmDur = armDurBoost;
  BeginRun();
  auto ramp = [this, f](float from, float to) {
    return [this, f, from, to](float p) { f->Speed = f->SpeedMax = currentRate = Lerp(from, to, p); };
  };
  co_await Phase(transitionStartTime, ramp(originalSpeed, newSpeed), RunPhase::rampIn);
  co_await Phase(skillDuration, [this](float) {
    if (launcher) launcher->Shoot();
  }, RunPhase::hold);
  co_await Phase(transitionEndTime, ramp(newSpeed, originalSpeed), RunPhase::rampOut);
  d->ArmDur = baseArm;
  f->Speed = f->SpeedMax = currentRate = originalSpeed;
  EndRun();
}
