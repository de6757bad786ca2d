/*
 * Checks and stores a triangle list, then builds one of two Bullet shapes from it: a convex hull
 * for use with a body, or the exact triangles for a static collider. The triangle shape reads the
 * stored lists in place, so they must outlive it.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/core/Debug.h"
#include "platform/physics/bullet/PhysicsBullet.h"

MeshCollider::MeshCollider() = default;
// Defined here because the header only forward-declares the Bullet type that mesh_ must delete.
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> positions, std::vector<uint32_t> indices) {
  bool valid = indices.size() % 3 == 0;
  for (uint32_t i : indices) valid = valid && i < positions.size();
  if (!valid) {
    Debug::LogError(name + ": MeshCollider refused a mesh with " + std::to_string(indices.size()) +
                    " indices over " + std::to_string(positions.size()) +
                    " points (three indices per triangle, each naming a point)");
    positions.clear();
    indices.clear();
  }
  positions_ = std::move(positions);
  indices_ = std::move(indices);
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, bool forBody, Vector3& offset) {
  offset = Vec3::zero;
  // The world releases the old shape before calling this, so nothing still refers to the old
  // mesh_.
  mesh_.reset();
  if (positions_.empty() || indices_.empty()) return nullptr;
  static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "positions are handed to Bullet as packed floats");
  if (forBody) {
    // The hull copies its points, so this path leaves mesh_ null.
    auto hull = std::make_unique<btConvexHullShape>(&positions_[0].x, static_cast<int>(positions_.size()),
                                                    static_cast<int>(sizeof(Vector3)));
    hull->optimizeConvexHull();  // keep only the hull's corners: fewer points to search per contact
    hull->setLocalScaling(ToBt(scale));
    return hull;
  }
  mesh_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices_.size() / 3), reinterpret_cast<int*>(indices_.data()), static_cast<int>(3 * sizeof(uint32_t)),
      static_cast<int>(positions_.size()), &positions_[0].x, static_cast<int>(sizeof(Vector3)));
  // Scaled before the tree is built, so it is built once.
  mesh_->setScaling(ToBt(scale));
  // The shape keeps a plain pointer to mesh_, which is why the collider owns it.
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}
