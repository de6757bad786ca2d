#include "plane/FlightSystem.h"

#include <cassert>
#include <cmath>

#include "game/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/xr/VrRuntime.h"
#include "weapons/DamageManager.h"

void FlightSystem::Awake() {
  if (VrRuntime::Current().headsetPresent()) GameManager::globalVrTurningMultiplier = 3;
  SpeedBase = SpeedMax;
  assert(SpeedBase != 0 && "FlightSystem: author a SpeedMax other than 0; the field of view divides by it");
  DamageManage = GetComponent<DamageManager>();
  planebod = GetComponent<Rigidbody>();
  myTrans = &transform();
  mainRot = transform().rotation();
  if (planebod) planebod->SetMass(Mess);
}

namespace {
// Far beyond any device (a mouse thrown across the desk reports a few hundred), but small
// enough that the rotation built from it stays finite.
constexpr float kMaxTurn = 1000;

// Device values reach the flight model unchecked; a non-finite one would spread through the
// rotation to the body and everything it touches, so it counts as no input.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void FlightSystem::AxisControl(const Vector2& axis) {
  if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
  // The headset multiplier applies in every mode: without a headset it is 1.
  const float k = GameManager::globalFixedDeltaTime * GameManager::globalVrTurningMultiplier;
  roll += k * (Clamp(Finite(axis.x), -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll - roll);
  pitch += k * (Clamp(Finite(axis.y), -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch - pitch);
}

void FlightSystem::TurnControl(float turn) {
  yaw += GameManager::globalFixedDeltaTime * Clamp(Finite(turn), -kMaxTurn, kMaxTurn) * SpeedYaw;
}

void FlightSystem::SpeedUp() {
  // Creeps up without clamping: it may pass SpeedMax by one increment, and a boosted Speed
  // above it is left for whoever raised it to bring down.
  if (Speed < SpeedMax) Speed += GameManager::globalFixedDeltaTime * 10;
}

void FlightSystem::SetFOV() {
  SpeedLerp = (Speed - SpeedBase) / SpeedBase;
  if (Camera* cam = Camera::main()) cam->fieldOfView = SpeedLerp * 40 + 90;
}

void FlightSystem::PauseFlight(bool pause, bool useStoredVelocity) {
  if (!planebod) return;
  if (pause) {
    if (Camera* cam = Camera::main()) cam->fieldOfView = 90;
    savedVelocity = planebod->velocity();
    savedAngularVelocity = planebod->angularVelocity();
    planebod->SetVelocity(zero);
    planebod->SetAngularVelocity(zero);
    planebod->SetKinematic(true);
    return;
  }
  planebod->SetKinematic(false);
  if (useStoredVelocity) {
    planebod->SetVelocity(savedVelocity);
    planebod->SetAngularVelocity(savedAngularVelocity);
  } else {
    planebod->SetVelocity(zero);
    planebod->SetAngularVelocity(zero);
    savedVelocity = savedAngularVelocity = zero;
  }
  planebod->WakeUp();
}

void FlightSystem::ClearVelocity() {
  if (!planebod) return;
  const Quaternion q = planebod->rotation();
  roll = q.z;
  pitch = q.x;
  yaw = q.y;
  planebod->SetVelocity(zero);
  planebod->SetAngularVelocity(zero);
  savedVelocity = savedAngularVelocity = zero;
  mainRot = myTrans->rotation();
}

void FlightSystem::FixedUpdate() {
  if (!Active || !planebod) return;
  const float dt = GameManager::globalFixedDeltaTime;
  SpeedUp();
  SetFOV();

  Quaternion body = planebod->rotation();
  if (AutoPilot) {
    if (FollowTarget) {
      positionTarget += (PositionTarget - positionTarget) * dt * DampingTarget;
      const Vector3 local = Vec3::Normalized(myTrans->InverseTransformPoint(positionTarget));
      mainRot = Quat::LookRotation(positionTarget - myTrans->position());
      body = Quat::Lerp(body, mainRot, Clamp01(dt * RotationSpeed * GameManager::globalAiRotationDampening));
      body = body * Quat::Euler(-2 * local.y, 0, -10 * local.x);  // bank into the turn
      planebod->SetRotation(body);
    }
  } else {
    // Normalised so that rounding does not build up in a rotation that is only ever multiplied.
    mainRot = glm::normalize(mainRot * Quat::Euler(pitch, yaw, -roll));
    if (SimpleControl) {
      Vector3 e = Quat::EulerAngles(mainRot);
      if (FixedX) e.x = 1;
      if (FixedY) e.y = 1;
      if (FixedZ) e.z = 1;
      mainRot = Quat::Lerp(mainRot, Quat::Euler(e), 2 * dt);
    }
    body = Quat::Lerp(body, mainRot, dt * RotationSpeed * GameManager::globalFlightTurningMultiplier);
    planebod->SetRotation(body);
  }
  const Vector3 heading = body * Vec3::forward;

  Vector3 v = heading * MoveSpeed;
  if (!DirectVelocity) {
    const Vector3 current = planebod->velocity();
    v = current + (v - current) * dt * DampingVelocity;
  }
  planebod->SetVelocity(v);
  yaw += dt * (0 - yaw);
  MoveSpeed += dt * (Speed - MoveSpeed);
}
