// Small components that effect templates are built from beside their particle systems. Each
// follows the particle system it belongs to, so a pool that restarts the system (Stop, then
// Play) restarts the light, the debris and the streaks with it, and they go quiet when it stops.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

class Light;
class Mesh;
class ParticleSystem;
class TrailRenderer;

// Seconds since a particle system last began playing, read from its own clock: a restart shows
// as the system's time going back (or it going from stopped to playing).
class EffectClock {
 public:
  // Negative while the system is stopped; held while it is paused.
  float Advance(const ParticleSystem& ps, float dt);
  void Reset();

 private:
  float elapsed_ = -1;
  float lastTime_ = 0;
  bool wasPlaying_ = false;
};

// A point light that flares when its system starts and fades to dark: muzzle flashes and
// explosions light the planes next to them. It is disabled while dark, so it never takes one
// of the renderer's few point-light slots for nothing.
class EffectLight : public Behaviour {
 public:
  ParticleSystem* system = nullptr;  // in this object's hierarchy
  float peakIntensity = 3.0f;
  float fadeTime = 0.1f;  // seconds from the flare to dark

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  Light* light_ = nullptr;
  EffectClock clock_;
};

// Pieces of a wreck flung out on ballistic paths, tumbling, each trailing smoke: the child
// objects of this one. They fly for `flightTime` after the system starts and are hidden
// otherwise; each start throws them in new directions.
class EffectDebris : public Behaviour {
 public:
  ParticleSystem* system = nullptr;          // in this object's hierarchy
  float flightTime = 1.6f;                   // seconds; keep it inside the system's own lifetime
  float minSpeed = 10.0f, maxSpeed = 22.0f;  // metres per second at the start
  float gravity = 9.81f;                     // metres per second squared

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Piece {
    Transform* transform;
    TrailRenderer* trail;  // may be none
    Vector3 velocity;
    Vector3 spinAxis;
    float spinRate;  // degrees per second
  };
  void Throw();
  void Show(bool on);
  float Random01();

  std::vector<Piece> pieces_;
  Vector3 origin_{0, 0, 0};
  bool shown_ = true;
  uint32_t rng_ = 0;
  EffectClock clock_;
};

// Draws the particles of the system on this object as thin streaks along their motion, facing
// the main camera: the speed lines. The system simulates in local space and draws its own
// quads at zero size; this fills the mesh of the MeshRenderer on the same object instead,
// reusing its arrays every frame.
class EffectStreaks : public Behaviour {
 public:
  ParticleSystem* system = nullptr;  // on this object
  float streakSeconds = 0.1f;        // a streak is as long as its particle moves in this time
  float width = 0.06f;               // metres
  Color color{1, 1, 1, 0.55f};
  float clearRadius = 4.0f;  // metres around the emitter's axis where streaks fade out (the plane)

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<uint32_t> quadIndices_;  // indices for every quad the system can hold
};
