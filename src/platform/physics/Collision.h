// What a contact callback is told about the other side of a new contact. Valid only during
// the OnCollisionEnter call that receives it.
#pragma once

#include <array>

#include "platform/math/Maths.h"

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
  Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;     // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the body the other collider moves with; none when static
  GameObject* gameObject = nullptr;  // the other collider's object
  // Velocity of the other side minus this side's, both taken before the step that made the
  // contact (the closing speed, before the solver took it away).
  Vector3 relativeVelocity{0, 0, 0};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;
};
