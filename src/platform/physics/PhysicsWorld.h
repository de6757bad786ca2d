// The physics service: owns the Bullet world, keeps it in step with the colliders and bodies
// of the scene, and delivers contact and trigger entries after each step. One is current at
// a time (the latest made); Physics:: queries and the components use it.
//
// Each PhysicsStep: bring the world up to date with the scene (new, changed or moved
// colliders and bodies), simulate exactly one step of dt, write the poses of moving bodies
// back to their transforms, then tell every enabled Behaviour on both objects (and on the
// object of the body each collider moves with) about each pair that began touching in this
// step: OnCollisionEnter between solid colliders when at least one side is a dynamic body,
// OnTriggerEnter when either side is a trigger. A pair that keeps touching is not reported
// again; one whose collider left the world and came back is. Callbacks may destroy, disable
// or deactivate anything: entries whose colliders have left the world by the time their turn
// comes are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/math/Maths.h"
#include "platform/physics/Collision.h"

class Collider;
class Rigidbody;
struct RaycastHit;
class btCollisionObject;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  void PhysicsStep(float dt) override;

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask, bool hitTriggers);
  void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results, uint32_t layerMask);
  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;

  // What the Bullet world holds now, for tests and benchmarks.
  int bulletObjectCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  struct Pair {
    uint64_t key;  // lower serial in the high half
    Collider* a;   // the collider with the lower serial
    Collider* b;
    int manifold;  // where its contact points are
  };
  struct Entry {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger;
    Vector3 velocityA;  // bodies' velocities before the step
    Vector3 velocityB;
    std::array<ContactPoint, Collision::kMaxContacts> points;  // seen from a
    int pointCount;
  };
  struct IgnoredPair {
    Collider* a;
    Collider* b;
  };

  struct RayCallback;
  struct OverlapCallback;

  // Membership, from the components' OnEnable, OnDisable and OnDestroy.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Forget(const Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  // Its colliders or kind changed: no shape until rebuilt before the next step or query.
  void Reshape(Rigidbody* b);
  void Refind(btCollisionObject* obj);
  // Its shape is about to change: nothing in Bullet may point at the old one.
  void Unbuild(Collider* c);

  // Brings Bullet up to date with the scene; runs before every step and query.
  void Sync();
  Rigidbody* FindBody(const Collider* c) const;  // the nearest enabled body at or above it
  void Resolve(Collider* c);
  void Detach(Collider* c);
  bool EnsureShape(Collider* c, bool forBody);
  void BuildStatic(Collider* c);
  void BuildFollower(Collider* c);
  void DropObject(Collider* c);
  void Rebuild(Rigidbody* b);
  void Park(Rigidbody* b);
  void Unpark(Rigidbody* b);
  void ParkLeftOut();
  void UpdateLocalPose(Collider* c);
  void PushStatic(Collider* c);
  void PushBody(Rigidbody* b);
  void PushFollowers(Rigidbody* b);
  void WriteBack();
  void CollectPairs();
  void AddEntry(const Pair& p);
  void Dispatch();
  void Deliver(const Entry& e, bool toA);

  Collider* ColliderAt(const btCollisionObject* obj, int part) const;
  btCollisionObject* BulletObjectOf(const Collider* c) const;
  void ApplyIgnores(const Collider* c);
  void ClearIgnores(btCollisionObject* obj);
  void SetIgnored(btCollisionObject* x, btCollisionObject* y, bool ignore);

  std::unique_ptr<Impl> bt_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;  // in Bullet, or waiting to be rebuilt
  std::vector<Rigidbody*> parked_;  // kinematic with no shape: out of Bullet and of every walk
  std::vector<IgnoredPair> ignored_;
  std::vector<Pair> pairs_;
  std::vector<Pair> previousPairs_;
  std::vector<Entry> entries_;
  Vector3 appliedGravity_{0, 0, 0};
  uint32_t nextSerial_ = 1;
  bool resolveAll_ = false;  // a body came or went: every collider looks for its body again
  bool leftOut_ = false;     // a rebuild left a body out of Bullet: it moves to parked_
  PhysicsWorld* previous_ = nullptr;
};
