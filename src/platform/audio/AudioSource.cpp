/*
 * Passes each request on a source to the current AudioSystem, which is looked up afresh on every
 * call. With no current system, commands do nothing, isPlaying gives false and time gives 0, so
 * sources can be used before audio exists or after it is gone. The playing state is asked of the
 * system, not kept here.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

void AudioSource::Play() {
  if (AudioSystem* audio = AudioSystem::Current()) audio->Play(*this);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = AudioSystem::Current()) audio->Stop(*this);
}

void AudioSource::Pause() {
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->PlayOneShot(*this, std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = AudioSystem::Current();
  return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
  const AudioSystem* audio = AudioSystem::Current();
  return audio ? audio->TimeOf(*this) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetTime(*this, seconds);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume,
                                  AudioMixerGroup* group) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->PlayAtPoint(std::move(clip), position, volume, group);
}

void AudioSource::OnEnable() {
  // This runs on every enable, so a source disabled and enabled again asks to play anew.
  if (playOnAwake && clip) Play();
}

// Stops the source whether or not playOnAwake started it.
void AudioSource::OnDisable() { Stop(); }
