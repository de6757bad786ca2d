/*
 * Runs the inherited Climb with Move redirected to ApplyDive, and keeps the ram that Start armed
 * switched on around it.
 */
#include "skills/SkillScript_TalonDive.h"

#include "plane/FlightSystem.h"
#include "plane/PlayerController.h"

void SkillScript_TalonDive::Start() {
  SkillScript_Jump::Start();
  ArmRam(play.get());
}

void SkillScript_TalonDive::ApplyDive(float verticalOffset) {
  const FlightSystem* f = PlayerFlight();
  if (!f || !f->myTrans) return;
  Vector3 p = f->myTrans->localPosition();
  // The full offset goes to both axes, so an offset of 1 travels about 1.41 units.
  p.y -= verticalOffset;
  p.z -= verticalOffset;
  f->myTrans->SetLocalPosition(p);
}

Routine SkillScript_TalonDive::DiveMain() {
  const FlightSystem* f = PlayerFlight();
  if (!f || !f->myTrans) co_return;
  Flash(departFlash, f->myTrans->position());
  EnableMelee(true);
  BeginRun();
  co_await Climb();
  EnableMelee(false);
  Flash(arriveFlash, f->myTrans->position());
  EndRun();
}
