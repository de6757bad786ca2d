// The sound of an effect that is played in place rather than made: a pooled projectile's
// burst. A one-shot goes off at the effect's position in the frame its particle system
// starts, or starts over.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class ParticleSystem;

class EffectSound : public Behaviour {
 public:
  ParticleSystem* effect = nullptr;
  std::shared_ptr<AudioClip> clip;
  float volume = 1;

  // On the effect's own object.
  static EffectSound* Attach(ParticleSystem* effect, std::shared_ptr<AudioClip> clip, float volume);

  void LateUpdate() override;

 private:
  bool wasPlaying_ = false;
  float lastTime_ = 0;
};
