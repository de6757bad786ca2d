// A body moved by the physics. Its pose is its object's transform: moving the transform in
// game code teleports the body before the next step, and after each step a dynamic body's
// pose is written back to the transform. Colliders on the object and on its children (down
// to the next body) make up its shape. Velocities, forces and flags may be set at any time,
// also before the body is in the world.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class Collider;
class PhysicsWorld;
class btCompoundShape;
class btRigidBody;

enum class ForceMode {
  Force,           // newtons, spread over the next step (mass matters)
  Acceleration,    // units per second², over the next step (mass ignored)
  Impulse,         // newton-seconds, at once (mass matters)
  VelocityChange,  // units per second, at once (mass ignored)
};

class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // World units per second. Reads the motion the step gave a kinematic body; setting a
  // kinematic body's velocity has no effect.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second about world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  float mass() const { return mass_; }
  void SetMass(float mass);  // kilograms, more than 0 (default 1)
  float drag() const { return drag_; }
  void SetDrag(float drag);  // linear damping per second: v shrinks by 1 / (1 + drag × dt) per step (default 0)
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);  // the same for spin (default 0.05)
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);  // no spin from contacts, torques or explosions

  // A kinematic body is moved only by its transform (or MovePosition) and pushes dynamic
  // bodies without being pushed. Either switch clears both velocities, so a caller that
  // freezes a body stores its velocities first and sets them again after releasing it.
  // A kinematic body with no collider in the world (a parked pool copy) has nothing to push
  // and costs the step nothing: it reads no velocity until a collider joins it again.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(const Vector3& p);  // teleports, like moving the transform
  void SetRotation(const Quaternion& q);
  // Moves there during the next step. A kinematic body sweeps there, carrying the velocity
  // of the move into its contacts; a dynamic body is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  // Ignored by kinematic bodies.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre` (seen from a point `upwardsModifier` below it, which lifts what
  // it pushes), of `force` at the centre falling linearly to zero at `radius` from it, and
  // none beyond; a radius of 0 or less pushes with the full force at any distance. Measured
  // from the body's centre of mass.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  void WakeUp();
  void Sleep();  // rests until something touches or pushes it
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplyKind();
  void ApplyMass();
  void ApplyDamping();
  void ApplyGravity();

  std::unique_ptr<btRigidBody> body_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool freezeRotation_ = false;

  // Kept by the PhysicsWorld while the body is registered with it.
  PhysicsWorld* world_ = nullptr;
  size_t slot_ = 0;
  bool inBulletWorld_ = false;
  bool parked_ = false;        // in the world's list of bodies kept out of Bullet
  bool dirty_ = true;          // shape or kind must be rebuilt before the next step
  bool triggerBody_ = false;   // only triggers make up its shape: it passes through everything
  bool hasFollowers_ = false;  // triggers ride along on their own objects
  bool sweepPending_ = false;  // a MovePosition/MoveRotation waits for the next step
  uint64_t syncedVersion_ = 0;  // transform version when the body and transform last agreed
  Vector3 preStepVelocity_{0, 0, 0};
  Vector3 pendingAngularAcceleration_{0, 0, 0};  // radians per second², for the next step
  std::vector<Collider*> attached_;  // colliders that move with it
  std::vector<Collider*> parts_;     // child index of its shape → collider
  std::unique_ptr<btCompoundShape> compound_;
};
