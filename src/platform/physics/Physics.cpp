/*
 * Passes scene queries and ignored pairs to the current PhysicsWorld, and gives an empty or false
 * answer when there is none.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace Physics {
// The world compares this with the value it last applied, so a change takes effect at the next
// step or query.
Vector3 gravity{0.0f, -9.81f, 0.0f};

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
             bool hitTriggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask) {
  std::vector<Collider*> results;
  OverlapSphere(centre, radius, results, layerMask);
  return results;
}

void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results, uint32_t layerMask) {
  // Cleared here too, so that old results don't remain when there is no world.
  results.clear();
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(centre, radius, results, layerMask);
}

void IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  // Without a world the request is dropped, not remembered.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->IsIgnored(a, b);
}
}  // namespace Physics
