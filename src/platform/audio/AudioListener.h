// The ears of the game: put on the camera's object, it places the listener at that
// transform. Also the global listener volume and pause that every sound obeys.
#pragma once

#include "platform/core/Behaviour.h"

class AudioListener : public Behaviour {
 public:
  static float volume;  // 0..1, scales every sound; 1 by default (the audio system resets it)
  static bool pause;    // while true every sound holds where it is

  // The most recently enabled listener, or none (then the listener sits at the origin).
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};
