/*
 * Does its work once, in Start: finds the colliders in the sphere, plays a sound at its centre,
 * then pushes the bodies they belong to.
 */
#include "weapons/Explosion.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void Explosion::Start() {
  myTrans = &transform();
  const Vector3 c = myTrans->position();
  const float radius = static_cast<float>(Radius);
  const std::vector<Collider*> hit = Physics::OverlapSphere(c, radius);
  if (!Sounds.empty())
    AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(Sounds.size())))], c, 1);
  // Colliders without a body are skipped; a body with several colliders in the sphere is pushed
  // once for each.
  for (Collider* col : hit)
    if (Rigidbody* body = col->attachedRigidbody()) body->AddExplosionForce(static_cast<float>(Force), c, radius, 3);
}
