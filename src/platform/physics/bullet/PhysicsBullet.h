// Shared by the physics sources only: conversions between the engine's maths and Bullet's,
// and what a Bullet object's user index says it stands for.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/math/Maths.h"

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Stored in btCollisionObject's user index; the user pointer is the Collider or Rigidbody.
enum PhysicsObjectKind : int {
  kPhysicsNone = 0,      // not ours (the overlap probe)
  kPhysicsCollider = 1,  // a static collider, or a trigger riding a solid body
  kPhysicsBody = 2,      // a Rigidbody's body; its shape's children are its colliders
};
