// A sound emitter on a game object: plays its clip through a mixer group, flat (2D) or placed
// at its transform (3D), which it follows every frame. Playing needs a current AudioSystem;
// without one, or while the source is disabled or its object inactive, nothing plays.
// Disabling the source or deactivating its object stops it.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;                                  // 0..1
  float pitch = 1;                                   // playback rate; 0 holds the sound
  bool loop = false;
  bool playOnAwake = true;                           // Play whenever the source becomes enabled
  AudioMixerGroup* outputAudioMixerGroup = nullptr;  // none: the mixer's default group
  float dopplerLevel = 1;                            // 0: no pitch shift from motion
  float spatialBlend = 0;                            // below 0.5 flat (2D), else placed (3D)
  float minDistance = 1;                             // metres: full volume up to here (3D)
  float maxDistance = 500;                           // metres: no further fading beyond (3D)

  // Plays `clip` from the start (restarting it if it plays). Flat or placed, as spatialBlend
  // says when it starts; only mono clips can be placed, stereo ones always play flat.
  // Dropped when every voice is busy.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once at volume x `volumeScale`, over whatever this source plays; it
  // follows the source and its pitch. Dropped when every voice is busy.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // The clip or a one-shot is playing (not paused; a clip that is not looping ends).
  bool isPlaying() const;
  float time() const;  // seconds into the clip, 0 when it is not playing
  void SetTime(float seconds);

  // A one-shot placed at `position` (3D) that belongs to no object; through `group`, or the
  // mixer's default group when none.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.0f,
                              AudioMixerGroup* group = nullptr);

  void OnEnable() override;
  void OnDisable() override;
};
