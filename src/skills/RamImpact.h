// What a ram's strike looks and sounds like: on the ram's object, next to its Damage, it
// plays a burst and a clang at the struck plane each time the switched-on ram touches one.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class Damage;
class ParticleSystem;

class RamImpact : public Behaviour {
 public:
  Damage* ram = nullptr;                    // the ram on this object
  ParticleSystem* impact = nullptr;         // optional, world space: played where the plane was struck
  std::shared_ptr<AudioClip> impactClip;    // optional
  int strikes = 0;                          // planes struck this battle

  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Strike(Collider& other);
};
