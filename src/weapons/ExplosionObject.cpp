/*
 * Does its work once, in Start: after the sound, each piece is created near the centre, scaled,
 * then thrown by a random force if it has a body.
 */
#include "weapons/ExplosionObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"

void ExplosionObject::Start() {
  myTrans = &transform();
  const Vector3 c = myTrans->position();
  if (!Sounds.empty())
    AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(Sounds.size())))], c);
  if (!Template) return;
  for (int i = 0; i < Num; ++i) {
    // Whole steps divided by ten, top excluded: x and z run from -1.0 to 0.9, y from -1.0 to 1.9,
    // so the scatter leans upwards.
    const int x = Random::Range(-10, 10);
    const int y = Random::Range(-10, 20);
    const int z = Random::Range(-10, 10);
    const Vector3 offset = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) / 10.0f;
    GameObject* piece = Instantiate(Template, c + offset, myTrans->rotation());
    if (!piece) continue;
    const int s = RandomScale ? Random::Range(1, Scale) : Scale;
    // A scale below 1 leaves the piece at its template's own size.
    if (s >= 1) piece->transform().SetLocalScale(Vector3(static_cast<float>(s)));
    if (Rigidbody* body = piece->GetComponent<Rigidbody>())
      body->AddForce({Random::Range(-Force.x, Force.x), Random::Range(-Force.y, Force.y),
                      Random::Range(-Force.z, Force.z)});
  }
}
