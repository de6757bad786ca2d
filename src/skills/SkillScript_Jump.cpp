/*
 * Moves the plane by adding an offset to its local position at each step, between a departure and
 * an arrival flash. SkillMain awaits Climb, Climb calls the virtual Move, and Move leads to
 * ApplyJump here, so a subclass can change the direction without repeating the phases.
 */
#include "skills/SkillScript_Jump.h"

#include "plane/FlightSystem.h"
#include "platform/render/ParticleSystem.h"
#include "skills/Skill.h"

void SkillScript_Jump::ApplyJump(float verticalOffset) {
  const FlightSystem* f = PlayerFlight();
  if (!f || !f->myTrans) return;
  Vector3 p = f->myTrans->localPosition();
  p.y += verticalOffset;
  f->myTrans->SetLocalPosition(p);
}

// World-space bursts: a flash played here stays where it was set off while the plane flies on.
void SkillScript_Jump::Flash(ParticleSystem* flash, const Vector3& at) const {
  if (flashClip) Skill::PlayFXSound(flashClip);
  if (!flash) return;
  flash->transform().SetPosition(at);
  // Clears particles still in the air, so a second use restarts the burst at the new place.
  flash->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  flash->Play();
}

Routine SkillScript_Jump::Climb() {
  currentRate = 0;
  // The offset is per step and not scaled by time: with jumpRate 2, p = 0.5 moves the plane 1
  // unit.
  co_await Phase(jumpTransitionTime, [this](float p) {
    currentRate = Lerp(0, jumpRate, p);
    Move(currentRate);
  }, RunPhase::rampIn);
  co_await Phase(skillDuration, [this](float) { Move(jumpRate); }, RunPhase::hold);
  co_await Phase(jumpTransitionTime, [this](float p) {
    currentRate = Lerp(jumpRate, 0, p);
    Move(currentRate);
  }, RunPhase::rampOut);
}

Routine SkillScript_Jump::SkillMain() {
  const FlightSystem* f = PlayerFlight();
  if (!f || !f->myTrans) co_return;
  Flash(departFlash, f->myTrans->position());
  BeginRun();
  co_await Climb();
  Flash(arriveFlash, f->myTrans->position());
  EndRun();
}
