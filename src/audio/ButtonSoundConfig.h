// The four sounds of one button style and the mixer group they play through; shared by every
// button of that style.
#pragma once

#include <memory>

#include "platform/math/Maths.h"

class AudioClip;
class AudioMixerGroup;

class ButtonSoundConfig {
 public:
  struct SoundFX {
    std::shared_ptr<AudioClip> sfx;
    Vector2 pitchVariance{1, 1};  // x lowest pitch, y highest
  };

  SoundFX pressedSound;      // a click
  SoundFX highlightedSound;  // pointer or gaze enters, or gamepad selection
  SoundFX disabledSound;     // the button behaviour is switched off
  SoundFX errorSound;        // a refused action
  AudioMixerGroup* mixerGroup = nullptr;  // owned by the audio system's mixer

  // Through the pooled sources, at normal priority: dropped when every source is busy.
  void PlaySoundFX(const SoundFX& sfx) const;
};
