// A collider made of triangles. Static, it collides with its exact triangles; moving with a
// body it collides as the convex hull of its points (bodies cannot be hollow).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Positions in the object's local space; three indices per triangle. A mesh whose index
  // count is not a multiple of three or that names a missing point is refused (logged) and
  // leaves the collider empty.
  void SetMesh(std::vector<Vector3> positions, std::vector<uint32_t> indices);
  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) override;
  std::vector<Vector3> positions_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;  // Bullet's view of the two lists above
};
