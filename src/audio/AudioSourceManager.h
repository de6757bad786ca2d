// A small pool of flat audio sources on one object for short UI and skill sounds, so that no
// source is made per sound. Low-priority sounds are dropped when every source is busy;
// high-priority ones grow the pool by one.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

class AudioClip;
class AudioMixerGroup;
class AudioSource;

class AudioSourceManager : public Behaviour {
 public:
  static AudioSourceManager* asm_instance;

  Ref<GameObject> myObject;                 // where the sources live; own object when not set
  std::vector<Ref<AudioSource>> audioSources;  // every source made, in creation order
  int sourcesToPreAllocate = 2;             // made when the manager first becomes active

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void TryCache();
  AudioSource* AddSource();
  void SpawnInitialSources(int count);
  // The first source, in creation order, that is not playing; none when all are busy.
  AudioSource* GetInactiveSource() const;

  // Plays `clip` through `group` at a pitch drawn from [minPitch, maxPitch]. Nothing plays
  // without a clip, a group or a manager.
  static void Play(const std::shared_ptr<AudioClip>& clip, AudioMixerGroup* group, bool highPriority, float minPitch,
                   float maxPitch);

 private:
  bool isDuplicate_ = false;
};
