// The hum of a plane's engine: a looping clip whose pitch follows the plane's speed. It runs
// only while the plane flies (its flight model active), so a plane that is dead, frozen for
// the countdown or paused with the match fades out and lets its voice go. A placed (3D) hum
// also falls silent beyond its audible range, so that only nearby planes are heard.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class FlightSystem;

class EngineSound : public Behaviour {
 public:
  struct Settings {
    std::shared_ptr<AudioClip> clip;   // a seamless loop
    AudioMixerGroup* group = nullptr;  // none: the mixer's default group
    bool spatial = true;               // placed at the plane; else flat (the player's own)
    float volume = 1;                  // 0..1 while flying
    float basePitch = 1;               // pitch at the plane's normal top speed (SpeedBase)
    float minDistance = 20;            // metres: full volume up to here (placed)
    float audibleRange = 450;          // metres: silent from here on (placed)
  };

  AudioSource* source = nullptr;   // the loop, on the "EngineSound" child of the plane
  FlightSystem* flight = nullptr;  // found on the plane when not set
  float volume = 1;                // 0..1 while flying
  float basePitch = 1;             // pitch at SpeedBase; lower for heavier engines
  float idlePitch = 0.6f;          // fraction of basePitch at a standstill
  float maxSpeedRatio = 2;         // speed over SpeedBase beyond which the pitch rises no more
  float fadeSeconds = 0.3f;        // to full volume or to silence
  float audibleRange = 0;          // metres from the listener: silent from here on; 0 = always heard

  // The hum on `plane`: a child object with the looping source, and this behaviour on the
  // plane. Each attached hum starts at its own point of the loop and is detuned a little, so
  // that planes of one kind flying together do not phase against each other.
  static EngineSound* Attach(GameObject* plane, const Settings& settings);

  // The pitch for the flight model's current speed.
  float PitchFor(float speed, float speedBase) const;
  // 1 near the listener, easing to 0 over the last 40% of the audible range.
  float RangeFactor(float distance) const;
  float level() const { return level_; }  // the fade, 0..1

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float level_ = 0;        // faded volume factor, 0..1
  float startOffset_ = 0;  // fraction of the loop this hum starts at
  float detune_ = 1;       // pitch factor of this hum
};
