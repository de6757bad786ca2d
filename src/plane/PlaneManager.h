// Base of every plane (the player's battle and race planes, every computer-flown plane): ties
// the plane's parts together and defines the life cycle that the game manager and the damage
// model call on any plane without knowing its kind.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class Collider;
class DamageManager;
class FlightSystem;
class MeshRenderer;
struct PlaneConfig;
struct Team;
class ThreeDIndicator;

class PlaneManager : public Behaviour {
 public:
  PlaneConfig* planeConfig = nullptr;    // authored on the template: the plane's catalogue record
  MeshRenderer* meshRenderer = nullptr;  // authored: the visible body; its parent is vizContainer
  GameObject* vizContainer = nullptr;    // hidden while the plane is dead
  Team* myTeam = nullptr;   // set by the battle set-up
  FlightSystem* flight = nullptr;           // found by the subclass
  DamageManager* damageManager = nullptr;  // found by the subclass
  Collider* planeCollider = nullptr;        // disabled while dead
  ThreeDIndicator* indicator = nullptr;     // the lock-on marker on this plane, may be absent
  bool Active = false;         // flying and under control
  bool canBeTargeted = true;   // AI pilots may pick this plane only while true
  Vector3 spawnPoint{0, 0, 0};  // where every respawn puts the plane

  void Awake() override;
  virtual void Activate(bool active, bool useStoredVelocity);
  virtual void BeginRespawn();
  virtual Routine WaitAndRespawn();
  virtual void Respawn(bool andActivate, bool ignoreGameState);
  // A launcher locking on this plane reports its progress 0..1.
  void UpdateIndicator(float amount, bool primary);

  static float Abs(float a) { return a < 0 ? -a : a; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Dot(const Vector3& a, const Vector3& b) { return a.z * b.z + (a.x * b.x + a.y * b.y); }
  static float Magnitude(const Vector3& a);
  static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

 protected:
  // A plane comes back only while its kind of match runs, unless the caller overrides.
  static bool RespawnAllowed(bool ignoreGameState);
};
