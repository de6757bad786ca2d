// The short effect, with its sound, that a pickup attaches to the plane that took it. Pooled:
// the pickup lends it for the effect's own duration.
#pragma once

#include "platform/core/Behaviour.h"

class AudioSource;
class KorvelObjectPoolObject;
class ParticleSystem;

class PickupPlayerParticle : public Behaviour {
 public:
  ParticleSystem* myParticle = nullptr;
  AudioSource* myAudio = nullptr;
  KorvelObjectPoolObject* myOpo = nullptr;
  Transform* myTrans = nullptr;

  // Plays the effect and its sound; the effect's duration in seconds.
  float Play();

  void Awake() override;
};
