#include "skills/SkillScript_ClawCharge.h"

#include "plane/FlightSystem.h"
#include "plane/PlayerController.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"

void SkillScript_ClawCharge::Start() {
  SkillScript::Start();
  // The ram ignores its own plane's collider; it hits nothing until the skill switches it on.
  if (meleeDamageObject) {
    meleeDamageObject->AssignOwner(play.get());
    if (Collider* c = meleeDamageObject->myCollider) c->SetEnabled(false);
  }
}

void SkillScript_ClawCharge::EnableMelee(bool doMelee) {
  if (DamageManager* d = PlayerDamage()) {
    if (doMelee) {
      initialCollisionDamage = d->collisionDamage;
      d->collisionDamage = 0;
    } else {
      d->collisionDamage = initialCollisionDamage;
    }
  }
  if (meleeDamageObject) {
    meleeDamageObject->EnableCollision(doMelee);
    // Switched off, the ram is not there at all: an idle one would stop shots at the nose.
    if (Collider* c = meleeDamageObject->myCollider) c->SetEnabled(doMelee);
  }
  // The ram glows exactly while it can hit.
  if (meleeParticle) {
    if (doMelee) meleeParticle->Play();
    else meleeParticle->Stop();
  }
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
  EnableMelee(false);
  co_await Phase(transitionEndTime, ramp(newSpeed, originalSpeed), RunPhase::rampOut);
  f->Speed = f->SpeedMax = currentRate = originalSpeed;
  EndRun();
}
