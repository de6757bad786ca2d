/*
 * Fills in whichever of a ring's references were left unassigned, so authored ones win, and plays
 * its pass effect when one is set.
 */
#include "race/Checkpoint.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

void Checkpoint::Awake() {
  if (!myRenderer) myRenderer = GetComponentInChildren<MeshRenderer>();
  if (!myCollider) myCollider = GetComponent<Collider>();
  if (!myTransform) myTransform = &transform();
}

void Checkpoint::PlayParticle() {
  if (ParticleSystem* p = clearParticle.get()) p->Play();
}
