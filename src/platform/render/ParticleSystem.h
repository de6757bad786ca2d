// A CPU particle system: emits over time and in bursts from a cone or a sphere, moves its
// particles under gravity and draws them as camera-facing quads, one batch per system. Play,
// Stop, Pause and Clear act on the system and, by default, on the systems below it.
//
// A system that does not loop plays for `duration` seconds, then reads as stopped once its
// own particles and those of its child systems have died.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

class Material;

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
 public:
  ~ParticleSystem() override;
  static const std::vector<ParticleSystem*>& All();  // enabled ones, on active objects

  bool loop = true;
  float duration = 5.0f;            // seconds of one cycle
  bool playOnAwake = true;          // plays whenever it becomes enabled
  float emissionRateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  float startLifetime = 5.0f;       // seconds
  float startSpeed = 5.0f;          // metres per second
  float startSize = 1.0f;           // metres, at birth
  float endSize = 1.0f;             // metres, at death
  Color startColor = Color::White();
  Color endColor = Color::White();
  float gravityModifier = 0.0f;     // times 9.81 m/s² downwards
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   // cone: half-angle in degrees around the object's forward
  float shapeRadius = 0.1f;   // metres: cone base or sphere radius
  int maxParticles = 1000;
  std::shared_ptr<Material> material;  // null: soft round particles, alpha blended
  // Placed once and lasting the scene (clouds): thinned by the cloud density as it is drawn,
  // where an effect is thinned by the particle density as it emits.
  bool scenery = false;

  void Play(bool withChildren = true);
  // Stops emitting; the particles already out live on unless asked to clear.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Emitting, or particles still alive (here or, with children, below).
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const;
  float time() const { return time_; }  // seconds into the current cycle

  struct Particle {
    Vector3 position;  // local or world, as simulationSpace says
    Vector3 velocity;
    float age;
    float lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // World box around the live particles (empty when there are none). A local-space system's
  // box is carried into the world when first asked for after its update, through the pose
  // its particles are then drawn with; headless runs never pay for it.
  const Bounds& bounds() const;

  // Advances emission and motion; Update does this with the frame's duration.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() final;
  void OnDisable() final;
  void Update() final;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class Fn>
  void ForEach(bool withChildren, Fn fn);
  void EmitOne();
  // Idle systems (paused, or stopped with nothing left to move or bound) leave the Update walk.
  void RefreshIdle();
  void FireBursts(float from, float to);
  float Random01();

  State state_ = State::Stopped;
  float time_ = 0;
  float emitCarry_ = 0;
  float densityCarry_ = 1;  // share of an emission owed under the particle density; the first one shows
  std::vector<Particle> particles_;
  void ClearBounds();

  mutable Bounds bounds_;
  Bounds localBounds_;                   // the local-space box bounds_ is made from
  mutable bool localBoundsPending_ = false;  // bounds_ is still to be made from localBounds_
  uint32_t rng_ = 0;
};
