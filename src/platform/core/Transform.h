// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Maths.h"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 eulerAngles() const;       // world, each in 0..360
  Vector3 localEulerAngles() const;  // local, each in 0..360
  void SetEulerAngles(const Vector3& degrees);
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& f);

  void Translate(const Vector3& delta, bool inWorldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
  void Rotate(const Vector3& axis, float degrees, bool inWorldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;

  Transform* parent() const { return parent_; }
  Transform* root();
  // Keeps the world pose by default, like re-parenting in an editor.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children, so attaching up to that many later does not allocate.
  void ReserveChildren(int count) { children_.reserve(count > 0 ? static_cast<size_t>(count) : 0); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;  // direct children, or a "a/b" path
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;

  // Bumped on every change of this transform or an ancestor; lets caches (physics, render)
  // notice a move without comparing matrices.
  uint64_t version() const;

 private:
  friend class World;
  void Touch();
  // Marks this transform's cached world pose, and every descendant's, out of date.
  void Invalidate();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  uint64_t version_ = 0;
  // World matrix and rotation, worked out when first asked for after a change here or above.
  // A stale transform's descendants are all stale too, so invalidation stops at one.
  mutable Matrix4 worldMatrix_{1.0f};
  mutable Matrix4 inverseMatrix_{1.0f};  // of worldMatrix_: a parent's, for every placement below it
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable bool matrixStale_ = true;
  mutable bool inverseStale_ = true;
  mutable bool rotationStale_ = true;
};
