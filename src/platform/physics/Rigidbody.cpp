/*
 * Wraps one Bullet body and keeps the game's settings beside it. Setters for mass, drag and
 * gravity store the value, then an Apply method pushes it to Bullet, so ApplyKind can restore mass
 * and gravity after a switch between kinematic and dynamic. Pose goes through the transform, while
 * velocities live in the Bullet body. Forces and accelerations wait for the next step; impulses
 * and velocity changes act at once.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsBullet.h"

namespace {
// Bullet damps by v *= (1 - c)^dt; we damp by v /= 1 + drag × dt per step.
float BulletDamping(float drag) {
  // Solving (1 - c)^dt = 1 / (1 + drag × dt) for c gives the formula below. With drag 1 and dt
  // 0.02, c = 1 - 1.02^-50 ≈ 0.63, and 0.37^0.02 ≈ 0.98 = 1 / 1.02.
  float dt = Time::fixedDeltaTime;
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr, btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kPhysicsBody);
  // Colliders attach and detach at deaths and respawns: room for a few keeps that from
  // allocating in a match.
  attached_.reserve(4);
  parts_.reserve(4);
  ApplyMass();
  ApplyDamping();
  ApplyGravity();
}

Rigidbody::~Rigidbody() {
  assert(!world_ && "a body died while still in the physics world");
  if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->Add(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (kinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate();
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (kinematic_) return;
  // The angular factor is 0 while rotation is frozen, so a frozen body gains no spin here.
  body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
  body_->activate();
}

void Rigidbody::SetMass(float mass) {
  assert(mass > 0.0f && "a body's mass must be more than 0; make it kinematic to pin it");
  // Written as a negation so that NaN is refused too.
  if (!(mass > 0.0f)) return;
  mass_ = mass;
  ApplyMass();
  // Bullet stores gravity as a force, mass times acceleration, so it is set after the mass.
  ApplyGravity();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(0.0f, drag);
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  ApplyDamping();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravity();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  body_->setAngularFactor(freeze ? 0.0f : 1.0f);
  // The factor scales only later changes; spin the body already has must be cleared.
  if (freeze) body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // The velocity a kinematic body carries is only the trace of its last move.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  pendingAngularAcceleration_ = Vec3::zero;
  // Bullet files a body by its kind when it is added: take it out and add it again.
  if (world_) world_->Reshape(this);
  ApplyKind();
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
void Rigidbody::SetRotation(const Quaternion& q) { transform().SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
  transform().SetPosition(p);
  sweepPending_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  transform().SetRotation(q);
  sweepPending_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (kinematic_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides forces by mass, so multiplying first cancels it. With mass 2 and a push of
      // 10, Force accelerates by 5 and Acceleration by 10; Impulse adds 5 to the velocity and
      // VelocityChange 10.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->setLinearVelocity(body_->getLinearVelocity() + f / mass_);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + f);
      break;
  }
  // A push on a sleeping body is lost unless it wakes first.
  body_->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (kinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Bullet takes torques, not angular accelerations, so these are summed separately for the
      // next step. The factor is applied by hand here and in VelocityChange; Bullet's torque calls
      // apply it themselves.
      pendingAngularAcceleration_ += FromBt(t * body_->getAngularFactor());
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (kinematic_) return;
  Vector3 p = position();
  float falloff = 1.0f;
  if (radius > 0.0f) {
    float d = Vec3::Distance(p, centre);
    if (d > radius) return;
    // With radius 10 and a distance of 4 the push is 0.6 of the force; at exactly the radius it is
    // 0, though AddForce still wakes the body.
    falloff = 1.0f - d / radius;
  }
  // A body at (3, 0, 0), a blast at the origin and a modifier of 4 give (3, 4, 0) / 5 = (0.6, 0.8,
  // 0). The falloff above still uses the true centre.
  Vector3 dir = Vec3::Normalized(p - (centre - Vec3::up * upwardsModifier));
  if (dir == Vec3::zero) dir = Vec3::up;
  AddForce(dir * (force * falloff), mode);
}

// Without the force argument Bullet ignores this call for kinematic bodies.
void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::Sleep() {
  if (kinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  body_->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::ApplyKind() {
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (triggerBody_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body_->setCollisionFlags(flags);
  if (kinematic_) {
    // Bullet lets a kinematic body that has stood still for a while sleep, so a parked one
    // costs no step work; moving it wakes it (PhysicsWorld::PushBody).
    body_->forceActivationState(ACTIVE_TAG);
  } else {
    body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  ApplyMass();
  ApplyGravity();
}

void Rigidbody::ApplyMass() {
  if (kinematic_) {
    // Infinite mass: what it meets cannot push it.
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(1, 1, 1);
    inertia *= 0.4f * mass_;  // a unit ball, for bodies without a shape
    const btCollisionShape* shape = body_->getCollisionShape();
    // An empty shape has no inertia to compute, and Bullet asserts if asked.
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  // setMassProps changes only the local inertia; the world-space tensor must be derived from it
  // again.
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() { body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_)); }

void Rigidbody::ApplyGravity() {
  int flags = body_->getFlags();
  if (useGravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBt(Physics::gravity));
  } else {
    // The flag keeps the Bullet world from overwriting this zero with its own gravity when the
    // body is added.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}
