/*
 * Caches the effect's components, then starts sound and particles together; the duration returned,
 * 0 without particles, tells PickupScript when to recycle the object.
 */
#include "game/PickupPlayerParticle.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/KorvelObjectPoolObject.h"

void PickupPlayerParticle::Awake() {
  myParticle = GetComponent<ParticleSystem>();
  myAudio = GetComponent<AudioSource>();
  myOpo = GetComponent<KorvelObjectPoolObject>();
  myTrans = &transform();
}

float PickupPlayerParticle::Play() {
  if (myAudio) myAudio->Play();
  if (!myParticle) return 0;
  myParticle->Play();
  return myParticle->duration;
}
