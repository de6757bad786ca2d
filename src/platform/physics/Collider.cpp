/*
 * Holds the collision settings of each collider and turns them into Bullet shapes on request.
 * Setters only store a value and mark the shape stale; the PhysicsWorld calls BuildShape later,
 * with the object's current scale, before its next step or query. Enabling and disabling move a
 * collider in and out of the world.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsBullet.h"

namespace {
// Bullet's usual collision margin, shrunk for small boxes so it never eats the box.
constexpr float kBoxMargin = 0.04f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }
float MinComponent(const Vector3& v) { return std::min(v.x, std::min(v.y, v.z)); }
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  assert(!world_ && "a collider died while still in the physics world");
  if (world_) world_->Remove(this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Only the Bullet objects need new flags; the shape itself stays valid, so shapeStale_ is left
  // alone.
  dirty_ = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!world_) return nullptr;
  // Bodies are matched to colliders before each step and query; until then, look now.
  return needsResolve_ || world_->resolveAll_ ? world_->FindBody(this) : body_;
}

void Collider::OnEnable() {
  // With no world yet the collider stays out, and a PhysicsWorld made later picks it up in its
  // constructor. The world_ check prevents a second list entry.
  if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->Add(this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::OnDestroy() {
  // Ignored pairs outlast disabling, so they are dropped only here.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Forget(this);
}

void Collider::MarkShapeChanged() {
  shapeStale_ = true;
  dirty_ = true;
  // The old shape may point into data the caller is about to replace.
  if (world_) world_->Unbuild(this);
}

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, bool, Vector3& offset) {
  offset = center_ * scale;
  Vector3 half = Abs(size_) * Abs(scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin shrinks once the smallest half extent is below 0.2: a half extent of 0.5 keeps
  // 0.04, while 0.1 gets 0.02.
  box->setMargin(std::min(kBoxMargin, 0.2f * MinComponent(half)));
  return box;
}

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, bool, Vector3& offset) {
  offset = center_ * scale;
  // A sphere can't stretch, so radius 0.5 at scale (1, -2, 3) becomes 1.5, while the offset above
  // still scales per axis.
  return std::make_unique<btSphereShape>(std::fabs(radius_) * MaxComponent(Abs(scale)));
}

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = axis;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, bool, Vector3& offset) {
  offset = center_ * scale;
  Vector3 s = Abs(scale);
  // The enum's values index the scale vector, so X, Y and Z must stay 0, 1 and 2.
  int axis = static_cast<int>(direction_);
  float along = s[axis];
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::fabs(radius_) * across;
  // Bullet measures the straight part between the two cap centres.
  float straight = std::max(0.0f, std::fabs(height_) * along - 2.0f * r);
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    case Axis::Y:
      break;
  }
  // Bullet's plain capsule stands along Y.
  return std::make_unique<btCapsuleShape>(r, straight);
}
