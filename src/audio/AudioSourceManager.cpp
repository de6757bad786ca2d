/*
 * Keeps a pool of audio sources behind a static pointer and plays clips on whichever source is
 * idle. Awake claims the pointer, Start fills the pool, and Play works on the claimed instance.
 * Before Start has run the pool is empty, so only a high-priority call sounds, by adding a source.
 */
#include "audio/AudioSourceManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

AudioSourceManager* AudioSourceManager::asm_instance = nullptr;

void AudioSourceManager::Awake() {
  if (asm_instance && asm_instance != this) {
    isDuplicate_ = true;
    // The flag stops Start from filling a pool for a manager that is on its way out.
    Destroy(this);
    return;
  }
  asm_instance = this;
}

void AudioSourceManager::Start() {
  if (isDuplicate_) return;
  SpawnInitialSources(sourcesToPreAllocate);
}

void AudioSourceManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the real manager.
  if (asm_instance == this) asm_instance = nullptr;
}

void AudioSourceManager::TryCache() {
  if (!myObject) myObject = gameObject();
}

AudioSource* AudioSourceManager::AddSource() {
  TryCache();
  auto* source = myObject->AddComponent<AudioSource>();
  source->dopplerLevel = 0;
  source->maxDistance = 10000;
  source->playOnAwake = false;
  audioSources.push_back(source);
  return source;
}

void AudioSourceManager::SpawnInitialSources(int count) {
  for (int i = 0; i < count; ++i) AddSource();
}

AudioSource* AudioSourceManager::GetInactiveSource() const {
  // A Ref that no longer resolves is skipped but stays in the list.
  for (const Ref<AudioSource>& s : audioSources)
    if (AudioSource* source = s.get(); source && !source->isPlaying()) return source;
  return nullptr;
}

void AudioSourceManager::Play(const std::shared_ptr<AudioClip>& clip, AudioMixerGroup* group, bool highPriority,
                              float minPitch, float maxPitch) {
  AudioSourceManager* m = asm_instance;
  if (!clip || !group || !m) return;
  AudioSource* s = m->GetInactiveSource();
  if (!s) {
    if (!highPriority) return;
    s = m->AddSource();
  }
  s->clip = clip;
  s->outputAudioMixerGroup = group;
  s->pitch = Random::Range(minPitch, maxPitch);
  s->Play();
}
