// Collision shapes. A collider moves with the nearest enabled Rigidbody on its object or an
// ancestor (the body's shape is then made of all of them); with none it is static. It is in
// the physics world while it is enabled and its object is active; its layer is its object's.
//
// Sizes are in the object's local space and follow its lossy scale (spheres take the largest
// axis). A body's centre of mass is its object's origin. Moves, scaling and re-parenting are
// picked up before the next step or query.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class PhysicsWorld;
class Rigidbody;
class btCollisionObject;
class btCollisionShape;

class Collider : public Behaviour {
 public:
  ~Collider() override;

  // A trigger reports entries (OnTriggerEnter) and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // The body this collider moves with, or none while it is static or out of the world.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider();
  // Subclasses call this when a size changes; the shape is rebuilt before the next query or step.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;
  // Builds the shape for the given lossy scale. `forBody`: it will move with a body (meshes
  // become their convex hull there). `offset` receives the shape's centre in the object's
  // frame, already scaled. Null when the collider has nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) = 0;
  // Terrain stays static even under a body: a height field cannot move.
  virtual bool canMove() const { return true; }

  bool isTrigger_ = false;

  // Kept by the PhysicsWorld while the collider is registered with it.
  PhysicsWorld* world_ = nullptr;
  size_t slot_ = 0;             // index in the world's collider list
  uint32_t serial_ = 0;         // new at every registration; contact pairs are keyed by it
  Rigidbody* body_ = nullptr;   // the body it moves with; none when static
  int part_ = -1;               // child index in the body's shape; -1 when it has its own object
  bool needsResolve_ = false;   // find its body again before the next step
  bool dirty_ = true;           // its Bullet objects must be rebuilt (new, trigger flag or shape changed)
  bool shapeStale_ = true;      // sizes changed since the shape was built
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // a static collider, or a trigger riding a solid body
  Vector3 offset_{0, 0, 0};
  Vector3 builtScale_{1, 1, 1};
  bool builtForBody_ = false;
  // Static: transform version last pushed. On a body: the version of the path from the body's
  // object down to this one, which the body's own motion leaves alone.
  uint64_t syncedVersion_ = 0;
  Vector3 localPosition_{0, 0, 0};  // shape pose relative to the body's frame
  Quaternion localRotation_{1, 0, 0, 0};
};

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) override;
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};  // full edge lengths
};

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) override;
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  // End to end, caps included; never less than twice the radius in effect.
  float height() const { return height_; }
  void SetHeight(float h);
  Axis direction() const { return direction_; }
  void SetDirection(Axis axis);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) override;
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};
