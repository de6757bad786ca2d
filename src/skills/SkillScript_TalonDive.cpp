#include "skills/SkillScript_TalonDive.h"

#include "plane/FlightSystem.h"
#include "plane/PlayerController.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"

void SkillScript_TalonDive::Start() {
  SkillScript_Jump::Start();
  if (meleeDamageObject) {
    meleeDamageObject->AssignOwner(play.get());
    if (Collider* c = meleeDamageObject->myCollider) c->SetEnabled(false);
  }
}

void SkillScript_TalonDive::ApplyDive(float verticalOffset) {
  const FlightSystem* f = PlayerFlight();
  if (!f || !f->myTrans) return;
  Vector3 p = f->myTrans->localPosition();
  p.y -= verticalOffset;
  p.z -= verticalOffset;
  f->myTrans->SetLocalPosition(p);
}

void SkillScript_TalonDive::EnableMelee(bool doMelee) {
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
  if (meleeParticle) {
    if (doMelee) meleeParticle->Play();
    else meleeParticle->Stop();
  }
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
