/*
 * Hands a button sound's clip, group and pitch range to the pool.
 */
#include "audio/ButtonSoundConfig.h"

#include "audio/AudioSourceManager.h"

void ButtonSoundConfig::PlaySoundFX(const SoundFX& sfx) const {
  AudioSourceManager::Play(sfx.sfx, mixerGroup, false, sfx.pitchVariance.x, sfx.pitchVariance.y);
}
