/*
 * Each physics step first holds the plane above the floor, then checks whether scenery has stopped
 * it, and last compares its distance from the arena's centre with the radius. The turns work by
 * rewriting the flight model's commanded rotation, which the flight model then eases the body
 * towards; only the floor check moves the body itself. Start must have found the plane before any
 * step does work, and a step without an active plane or a running match clears the state.
 */
#include "plane/ArenaBoundary.h"

#include <algorithm>
#include <cmath>

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

ArenaBoundary* ArenaBoundary::instance = nullptr;

void ArenaBoundary::Start() {
  plane_ = GetComponent<PlaneManager>();
  terrain_ = FindObjectOfType<TerrainCollider>();
  countdown = returnSeconds;
  instance = this;
}

void ArenaBoundary::OnDestroy() {
  // A boundary started later may have taken the slot, so only the current holder empties it.
  if (instance == this) instance = nullptr;
}

int ArenaBoundary::CountdownShown() const {
  return turningBack ? 0 : static_cast<int>(std::ceil(std::max(countdown, 0.0f)));
}

void ArenaBoundary::Reset() {
  outside = false;
  turningBack = false;
  countdown = returnSeconds;
}

void ArenaBoundary::FreeFromScenery() {
  FlightSystem& f = *plane_->flight;
  const Rigidbody* body = f.planebod;
  if (!body) return;
  const Vector3 p = body->position();
  const float dt = GameManager::globalFixedDeltaTime;
  // Without a previous position the step counts as full speed, so a plane that has just been
  // placed does not look held.
  const float moved = hasLast_ ? Vec3::Distance(p, lastPosition_) : dt * f.MoveSpeed;
  lastPosition_ = p;
  hasLast_ = true;
  if (!freeing) {
    // At speed 50 and a 0.02 s step, moving less than 0.3 units counts as held; one freer step
    // restarts the count.
    heldFor_ = moved < stuckShare * f.MoveSpeed * dt ? heldFor_ + dt : 0;
    if (heldFor_ < stuckSeconds) return;
    Vector3 back = f.mainRot * Vec3::back;
    back.y = 0;
    // Fixed once per escape, since the nose swings round during the turn. A vertical nose leaves
    // no level direction, hence the fallback.
    escape_ = Vec3::Normalized(back) == Vec3::zero ? Vec3::back : Vec3::Normalized(back);
    freeing = true;
    heldFor_ = 0;
  }
  // A slight climb, so that the turn does not drag along the slope it left.
  const Quaternion away = Quat::LookRotation(escape_ + Vec3::up * 0.2f, Vec3::up);
  f.mainRot = Quat::RotateTowards(f.mainRot, away, turnRate * dt);
  // The flight model multiplies these rates into the commanded rotation, so leftovers would skew
  // the turn.
  f.roll = f.pitch = f.yaw = 0;
  if (Quat::Angle(f.mainRot, away) < 1.0f) freeing = false;
}

float ArenaBoundary::FloorAt(const Vector3& position) const {
  const ArenaManager* arena = ArenaManager::instance.get();
  float floor = arena ? arena->groundHeight : lowestFloor;
  const HeightField* field = terrain_ ? terrain_->heightField().get() : nullptr;
  if (!field || !field->IsValid()) return floor;
  const Transform& t = terrain_->transform();
  const Vector3 local = t.InverseTransformPoint(position);
  // Cells lie between samples: 3 samples 2 apart span 4.
  const float spanX = static_cast<float>(field->width - 1) * field->cellSize;
  const float spanZ = static_cast<float>(field->depth - 1) * field->cellSize;
  if (local.x < 0 || local.z < 0 || local.x > spanX || local.z > spanZ) return floor;
  const float ground = t.TransformPoint({local.x, field->HeightAt(local.x, local.z), local.z}).y;
  return std::max(floor, ground);
}

void ArenaBoundary::FixedUpdate() {
  const GameManager* gm = GameManager::gm_instance;
  if (!plane_ || !plane_->Active || !plane_->flight || !gm || !(gm->battleOn || gm->raceOn)) {
    Reset();
    freeing = hasLast_ = false;
    heldFor_ = 0;
    return;
  }
  KeepAboveFloor();
  FreeFromScenery();
  // Both turns write the same commanded rotation, so the escape finishes before the arena check
  // resumes.
  if (freeing) return;
  const ArenaManager* arena = ArenaManager::instance.get();
  if (!arena) return;
  const float d = arena->DistanceFromCenter(transform().position());
  if (d <= arena->battleRadius) {
    // The turn back holds until the plane is well inside, so that it does not leave again
    // at once; the notice goes as soon as it is back over the line.
    outside = false;
    // With radius 1000, a plane being turned back is released only under 900; one that returns by
    // itself gets its full countdown at once.
    if (!turningBack || d < arena->battleRadius * releaseShare) Reset();
  } else {
    outside = true;
    countdown -= GameManager::globalFixedDeltaTime;
    if (countdown <= 0) turningBack = true;
  }
  if (turningBack) TurnBack(arena->centerPosition);
}

void ArenaBoundary::TurnBack(const Vector3& centre) {
  FlightSystem& f = *plane_->flight;
  const Vector3 p = transform().position();
  Vector3 to = centre - p;
  // Level towards the centre; only a plane far above or below it climbs or dives.
  to.y = std::clamp(to.y, -0.3f * std::hypot(to.x, to.z), 0.3f * std::hypot(to.x, to.z));
  // Straight above or below the centre the clamp leaves no direction, so the heading stays.
  if (Vec3::Normalized(to) == Vec3::zero) return;
  const float step = turnRate * GameManager::globalFixedDeltaTime;
  f.mainRot = Quat::RotateTowards(f.mainRot, Quat::LookRotation(to, Vec3::up), step);
  f.roll = f.pitch = f.yaw = 0;
}

void ArenaBoundary::KeepAboveFloor() {
  FlightSystem& f = *plane_->flight;
  Rigidbody* body = f.planebod;
  if (!body) return;
  Vector3 p = body->position();
  const float floor = FloorAt(p) + floorClearance;
  if (p.y >= floor) return;
  p.y = floor;
  body->SetPosition(p);
  Vector3 v = body->velocity();
  if (v.y < 0) body->SetVelocity({v.x, 0, v.z});
  // Nose up to level, so that the plane skims the ground instead of ploughing on into it.
  Vector3 ahead = f.mainRot * Vec3::forward;
  if (ahead.y < 0) {
    ahead.y = 0;
    // A vertical dive has no level heading to keep, so its rotation is left alone.
    if (Vec3::Normalized(ahead) != Vec3::zero) f.mainRot = Quat::LookRotation(ahead, Vec3::up);
  }
}
