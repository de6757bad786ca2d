// The start-up scene's intro: a sound fades in, a light swells up, the sound fades out, and
// the main menu loads behind the fade sphere.
#pragma once

#include "platform/core/Behaviour.h"

class AudioSource;
class Light;

class GameInitializer : public Behaviour {
 public:
  // When the latest intro began and ended its sequence, in engine seconds (-1: not yet);
  // for the harness, since the intro's scene is gone once the menu has loaded.
  struct Record {
    float started = -1;
    float finished = -1;
  };
  static Record lastIntro;

  Ref<Light> myLight;        // authored: swells to kLightIntensity
  Ref<AudioSource> mySound;  // authored: faded in, then out

  static constexpr float kLightIntensity = 2.12f;

  void Launch();
  Routine IntroSequence();

  void Start() override;
};
