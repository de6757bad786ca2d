// What the projectile pool drives on every pooled projectile: its lifetime and arena bound,
// its flight step, its end of life and its pause. Bullets, missiles and cluster bombs build
// their flight on it.
#pragma once

#include <optional>

#include "platform/Behaviour.h"

class KorvelObjectPoolObject;

class ProjectileBase : public Behaviour {
 public:
  float MaxDistanceFromCenter = 2300;  // farthest from the arena centre before the pool ends it
  float Lifetime = 0;                  // authored: seconds of flight before the pool ends it
  KorvelObjectPoolObject* myOpo = nullptr;  // its pool component, on its own object
  float startTime = 0;     // match-clock time of launch
  bool isActive = false;   // flying
  bool playingFX = false;  // ended, its hit effect playing
  float fxDuration = 0;    // seconds the hit effect plays
  bool isPaused = false;   // frozen and hidden

  // Ends the flight: frozen and hidden, `isActive` false, `playingFX` true.
  virtual void EndLifetime() = 0;
  // One physics step of flight.
  virtual void Move() {}
  // Freezes and hides (pause) or shows and releases the projectile; with `resume` the
  // velocities saved at the pause come back and a paused trail continues.
  virtual void PauseFlight(bool pause, bool resume) = 0;
  // Match-clock time at which the hit effect that the pool waits out began. Nothing for
  // projectiles given back at the first step after their end (bullets); missiles return
  // the time they ended.
  virtual std::optional<float> HitEffectStart() const { return std::nullopt; }
};
