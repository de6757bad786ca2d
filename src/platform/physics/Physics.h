// Scene queries and world settings of the physics, answered by the current PhysicsWorld.
// Layer masks are bit masks over GameObject::layer (bit n stands for layer n, 0..31).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Maths.h"

class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // unit surface normal, facing the ray's origin
  float distance = 0;       // from the ray's origin to point
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with; none when static
};

namespace Physics {
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kMaxRayDistance = 100000.0f;  // longer (or infinite) rays are cut to this

// Acceleration of every body that uses gravity; read by the physics before each step.
// A new PhysicsWorld resets it to (0, -9.81, 0).
extern Vector3 gravity;

// The closest collider the ray meets within maxDistance on the masked layers; triggers only
// when hitTriggers. Also false without a PhysicsWorld or with a zero direction.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask = kAllLayers, bool hitTriggers = false);
// Every collider on the masked layers that touches the sphere, triggers included, each once,
// in the order the broadphase finds them.
std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask = kAllLayers);
// The same into a caller's list (cleared first), which keeps its capacity: for hot paths.
void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                   uint32_t layerMask = kAllLayers);
// Stops (or restores) contacts and trigger entries between two colliders. Kept while both
// live, across disabling and enabling either. When a collider shares its body with others,
// the whole body is exempt from the other side: bodies are paired as a whole.
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
bool GetIgnoreCollision(const Collider* a, const Collider* b);
}  // namespace Physics
