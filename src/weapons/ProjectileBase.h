// A pooled projectile: launched by a launcher with Begin, then driven by its pool once per
// physics step (Move while its lifetime and the arena bound allow, EndLifetime when not),
// frozen and hidden while the battle stops or its hit effect plays. Bullets, missiles and
// cluster bombs build their flight on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "weapons/WeaponBase.h"

class AudioClip;
class AudioSource;
class Damage;
class KorvelObjectPoolObject;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;

class ProjectileBase : public WeaponBase {
 public:
  ProjectileBase();
  ~ProjectileBase() override;
  ProjectileBase(const ProjectileBase&) = delete;
  ProjectileBase& operator=(const ProjectileBase&) = delete;
  // Every projectile alive, prototypes and parked copies included, in creation order: the
  // threat search walks these rather than every object of the world.
  static const std::vector<ProjectileBase*>& All();

  // --- authored ------------------------------------------------------------------------------
  float MaxDistanceFromCenter = 2300;  // farthest from the arena centre before the pool ends it
  float Lifetime = 0;    // seconds of flight before the pool ends it
  float Speed = 80;      // current speed factor; not reset by Begin
  float SpeedMax = 80;   // top of Speed; also the launcher's lead-time speed
  float SpeedMult = 1;   // growth of Speed per second until SpeedMax
  GameObject* visual = nullptr;  // the visible body, hidden while paused or ended
  TrailRenderer* trail = nullptr;           // optional: cleared on launch and pause
  ParticleSystem* particleTrail = nullptr;  // optional: played while flying
  std::shared_ptr<AudioClip> hitSound, aliveSound;  // optional; the alive sound loops in flight

  // --- run time ------------------------------------------------------------------------------
  AudioSource* myAudio = nullptr;
  Rigidbody* myBody = nullptr;
  Transform* myTrans = nullptr;
  KorvelObjectPoolObject* myOpo = nullptr;  // its pool component, on its own object
  GameObject* myGo = nullptr;
  Damage* myDamage = nullptr;
  float startTime = 0;     // match-clock time of launch
  bool isActive = false;   // flying
  bool playingFX = false;  // ended, its hit effect playing
  float fxDuration = 0;    // seconds the hit effect plays: its Damage's effect duration
  Transform* cachedTarget = nullptr;  // the target plane's flight transform
  Vector3 savedVelocity{0, 0, 0}, savedAngularVelocity{0, 0, 0};  // kept while paused
  bool isPaused = false;   // frozen and hidden
  size_t poolIndex = SIZE_MAX;  // its place in its MisslePool's list

  // Sets the projectile off from `pos` along `dir` for plane `pm`, homing on `tar` when
  // given; `vel` is the shooter's velocity, `force` the launch velocity change along `dir`.
  virtual void Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos,
                     const Vector3& vel, float force);
  // Ends the flight: frozen and hidden, isActive false, playingFX true.
  virtual void EndLifetime();
  // One physics step of flight.
  virtual void Move() {}
  // Freezes and hides (pause) or shows and releases the projectile; with `resume` the
  // velocities saved at the pause come back and a paused trail continues.
  virtual void PauseFlight(bool pause, bool resume);
  // Match-clock time at which the hit effect that the pool waits out began. Nothing for
  // projectiles given back at the first step after their end (bullets); missiles return
  // the time they ended.
  virtual std::optional<float> HitEffectStart() const { return std::nullopt; }

  void CacheReferences();
  void PlayAliveAudio(bool alive);
  void PlayHitSound();

  static float Clamp01(float val) { return val < 0 ? 0 : val > 1 ? 1 : val; }
  static float Magnitude(const Vector3& a);
  static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
  static float Dot(const Vector3& a, const Vector3& b) { return a.z * b.z + (a.x * b.x + a.y * b.y); }

  void Start() override;
};
