// An optional sway on a camera object: swings its local position and rotation with its
// parent's motion, circling faster the faster the parent flies and dipping when it climbs
// or sinks. Does nothing on a top-level object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class Rigidbody;

class CameraSway : public Behaviour {
 public:
  float SwaySensitivity = 10;
  float parentMagnitude = 0;  // sway frequency
  Vector3 positionTemp{0, 0, 0};       // local position when created
  Quaternion rotationTemp{1, 0, 0, 0};  // local rotation when created
  Vector3 parentPositionMagnitude{0, 0, 0};  // the parent's last movement, at most 1 long
  Vector3 parentPositionTemp{0, 0, 0};       // the parent's last position
  Vector3 parentRotationMagnitude{0, 0, 0};  // the parent's last change of Euler angles
  Quaternion parentRotationTemp{1, 0, 0, 0};  // the parent's last local rotation
  Transform* myTrans = nullptr;
  Transform* parentTrans = nullptr;
  Rigidbody* parentRb = nullptr;  // may be none

  void Awake() override;
  void FixedUpdate() override;
};
