/*
 * Returns an effect through its owner, if it still has one, and falls back to its own transform.
 */
#include "weapons/ParticlePoolObject.h"

void ParticlePoolObject::Recycle() {
  if (owner) owner->RecycleObject(this);
}

void ParticlePoolObject::Awake() {
  if (!trans) trans = &transform();
}
