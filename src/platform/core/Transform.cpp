/*
 * Stores each transform's local pose and works out world poses from the parent chain on demand.
 * Setters given world values convert them to local ones and then call Touch, which counts the
 * change and marks the cached matrices and rotations of the whole subtree stale. The getters
 * rebuild a stale cache and, through the parent, the stale caches above it. SetParent rewires the
 * tree and tells the game object when its active state changed with it.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

void Transform::Touch() {
  ++version_;
  Invalidate();
}

void Transform::Invalidate() {
  // A child fills its cache through its parent's, so when both are stale here nothing below can be
  // fresh. The inverse needs no test, as it is fresh only while the matrix is.
  if (matrixStale_ && rotationStale_) return;
  matrixStale_ = inverseStale_ = rotationStale_ = true;
  for (Transform* child : children_) child->Invalidate();
}

// A sum over the chain: counts of 2 here, 3 in the parent and 1 above give 6, and moving the
// topmost makes it 7.
uint64_t Transform::version() const {
  uint64_t v = 0;
  for (const Transform* t = this; t; t = t->parent_) v += t->version_;
  return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Matrix4 Transform::localToWorldMatrix() const {
  if (matrixStale_) {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    matrixStale_ = false;
  }
  return worldMatrix_;
}
Matrix4 Transform::worldToLocalMatrix() const {
  if (matrixStale_ || inverseStale_) {
    inverseMatrix_ = glm::inverse(localToWorldMatrix());
    inverseStale_ = false;
  }
  return inverseMatrix_;
}

Vector3 Transform::position() const {
  return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f)) : localPosition_;
}
Quaternion Transform::rotation() const {
  if (rotationStale_) {
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationStale_ = false;
  }
  return worldRotation_;
}
// Multiplies axis by axis and ignores rotation, so it is only approximate below a rotated parent
// of uneven scale.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vector3& p) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
  localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
  Touch();
}
void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f, Vec3::up)); }

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
  // TransformDirection turns but does not scale, so a delta of length 1 moves one world unit at
  // any scale.
  SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
  Quaternion q = Quat::Euler(eulerDegrees);
  // On the left the turn is about the world's axes, on the right about the transform's own.
  if (inWorldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}
void Transform::Rotate(const Vector3& axis, float degrees, bool inWorldSpace) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  if (inWorldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  // Within 1e-6 units of the point there is no usable direction, and the rotation stays as it is.
  if (Vec3::SqrMagnitude(d) > 1e-12f) SetRotation(Quat::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before the links change, since these go through the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = gameObject_->activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // The local scale is the world scale divided by the parent's, 6 under 2 giving 3; a zero
    // parent axis gives 0 rather than a division by zero.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
    localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  // Needed even when the local pose is kept, as the world pose now follows another parent.
  Touch();
  if (wasActive != gameObject_->activeInHierarchy()) gameObject_->RefreshActivation();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject_->name == head) {
      if (slash == std::string_view::npos) return c;
      // With two children named "a", the path "a/b" goes on to the second when the first has no
      // "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}
