/*
 * Turns a particle system's state into one-shot sounds by polling. Each LateUpdate compares
 * whether the system plays, and its clock, with the values kept from the previous frame.
 */
#include "audio/EffectSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

EffectSound* EffectSound::Attach(ParticleSystem* effect, std::shared_ptr<AudioClip> clip, float volume) {
  if (!effect || !clip) return nullptr;
  auto* sound = effect->gameObject()->AddComponent<EffectSound>();
  sound->effect = effect;
  sound->clip = std::move(clip);
  sound->volume = volume;
  return sound;
}

void EffectSound::LateUpdate() {
  const bool playing = effect && effect->isPlaying();
  // A clock going from 0.40 to 0.02 between frames counts as a restart.
  const float t = playing ? effect->time() : 0.0f;
  // A restart inside one frame shows only as the cycle's clock going back.
  if (playing && (!wasPlaying_ || t < lastTime_) && clip)
    AudioSource::PlayClipAtPoint(clip, effect->transform().position(), volume);
  wasPlaying_ = playing;
  lastTime_ = t;
}
