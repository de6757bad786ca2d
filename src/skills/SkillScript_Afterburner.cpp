#include "skills/SkillScript_Afterburner.h"

#include "plane/FlightSystem.h"

Routine SkillScript_Afterburner::SkillMain() {
  FlightSystem* f = PlayerFlight();
  if (!f) co_return;
  originalSpeed = currentRate = f->Speed;
  newSpeed = originalSpeed + targetSpeed;
  BeginRun();
  // Speed and ceiling move together, so the flight model neither climbs nor slows on its own.
  auto ramp = [this, f](float from, float to) {
    return [this, f, from, to](float p) { f->Speed = f->SpeedMax = currentRate = Lerp(from, to, p); };
  };
  co_await Phase(transitionTime, ramp(originalSpeed, newSpeed), RunPhase::rampIn);
  co_await Phase(skillDuration, nullptr, RunPhase::hold);
  co_await Phase(transitionTime, ramp(newSpeed, originalSpeed), RunPhase::rampOut);
  // The ceiling ends at the starting speed too; the one it had before is not restored.
  f->Speed = f->SpeedMax = currentRate = originalSpeed;
  EndRun();
}
