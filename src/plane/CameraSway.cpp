/*
 * Awake records the object's resting pose and its parent; each physics step then offsets that pose
 * by a circling term and the parent's movement since the step before. The rotation eases towards
 * its goal, while the position is set outright.
 */
#include "plane/CameraSway.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void CameraSway::Awake() {
  myTrans = &transform();
  positionTemp = myTrans->localPosition();
  rotationTemp = myTrans->localRotation();
  parentTrans = myTrans->parent();
  if (parentTrans) parentRb = parentTrans->gameObject()->GetComponent<Rigidbody>();
}

void CameraSway::FixedUpdate() {
  if (!parentTrans) return;
  const float t = Time::time;
  const float dt = GameManager::globalDeltaTime;
  const float c = std::cos(t * parentMagnitude);
  const float s = std::sin(t * parentMagnitude);
  // The first step measures from the origin, so the clamp also bounds that jump.
  parentPositionMagnitude = Vec3::ClampMagnitude(parentTrans->position() - parentPositionTemp, 1);
  parentRotationMagnitude = Quat::EulerAngles(parentTrans->localRotation()) - Quat::EulerAngles(parentRotationTemp);
  // Speed 60 gives 3 radians per second, used from the next step on.
  if (parentRb) parentMagnitude = Vec3::Magnitude(parentRb->velocity()) * 0.05f;
  myTrans->SetLocalPosition(positionTemp + Vector3(c * dt, parentPositionMagnitude.y, s * dt) * SwaySensitivity * dt);
  const Vector3 e = Quat::EulerAngles(rotationTemp);
  const Quaternion r = Quat::Euler(e.x + parentRotationMagnitude.x + c * dt, e.y + parentRotationMagnitude.y,
                                   e.z + parentRotationMagnitude.z + s * dt);
  myTrans->SetLocalRotation(Quat::Lerp(myTrans->localRotation(), r, dt * SwaySensitivity));
  // Stored last, so that the differences above span one step.
  parentPositionTemp = parentTrans->position();
  parentRotationTemp = parentTrans->localRotation();
}
