// Ground built from a height field. Always static: on an object under a body it still stays
// where its object is and does not join the body.
#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/HeightField.h"

class TerrainCollider : public Collider {
 public:
  // Shared and never changed while set, so a renderer can build its mesh from the same
  // data. An invalid field (see HeightField::IsValid) is refused (logged) and leaves the
  // collider empty.
  void SetHeightField(std::shared_ptr<const HeightField> field);
  const std::shared_ptr<const HeightField>& heightField() const { return field_; }

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forBody, Vector3& offset) override;
  bool canMove() const override { return false; }
  std::shared_ptr<const HeightField> field_;
};
