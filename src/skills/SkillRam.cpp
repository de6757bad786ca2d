#include "skills/SkillRam.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"

void SkillRam::ArmRam(PlaneManager* owner) {
  if (!meleeDamageObject) return;
  meleeDamageObject->AssignOwner(owner);
  if (Collider* c = meleeDamageObject->myCollider) c->SetEnabled(false);
}

void SkillRam::SwitchRam(bool on, DamageManager* plane) {
  if (plane) {
    if (on) {
      initialCollisionDamage = plane->collisionDamage;
      plane->collisionDamage = 0;
    } else {
      plane->collisionDamage = initialCollisionDamage;
    }
  }
  if (meleeDamageObject) {
    meleeDamageObject->EnableCollision(on);
    // Switched off, the ram is not there at all: an idle one would stop shots at the nose.
    if (Collider* c = meleeDamageObject->myCollider) c->SetEnabled(on);
  }
  // The ram glows exactly while it can hit.
  if (meleeParticle) {
    if (on) meleeParticle->Play();
    else meleeParticle->Stop();
  }
}
