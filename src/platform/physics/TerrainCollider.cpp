/*
 * Turns a checked height field into a Bullet heightfield shape. Setting a field swaps the shared
 * pointer and marks the shape as changed; BuildShape reads the samples straight from that field
 * and returns no shape when there is none.
 */
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/physics/bullet/PhysicsBullet.h"

void TerrainCollider::SetHeightField(std::shared_ptr<const HeightField> field) {
  if (field && !field->IsValid()) {
    Debug::LogError(name + ": TerrainCollider refused a height field of " + std::to_string(field->width) + " x " +
                    std::to_string(field->depth) + " samples with " + std::to_string(field->heights.size()) +
                    " heights and cell size " + std::to_string(field->cellSize) +
                    " (needs at least 2 x 2 samples, one height each, and a positive cell size)");
    field.reset();
  }
  field_ = std::move(field);
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vector3& scale, bool, Vector3& offset) {
  offset = Vec3::zero;
  if (!field_) return nullptr;
  const HeightField& f = *field_;
  auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
  // Bullet keeps the pointer to the heights without copying them, so the field must outlive the
  // shape.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(f.width, f.depth, f.heights.data(), *lo, *hi, 1, false);
  Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // Raw samples lie 1 apart, so cellSize stretches x and z but not the heights. Width 5 and cell
  // size 2 at scale 1 span 8 units, hence an x offset of 4.
  shape->setLocalScaling(btVector3(f.cellSize * s.x, s.y, f.cellSize * s.z));
  shape->buildAccelerator();  // height bounds per chunk of cells: rays skip the chunks they pass over
  // Bullet centres the field on its bounds; ours starts at the object's position.
  offset = Vector3(0.5f * static_cast<float>(f.width - 1) * f.cellSize * s.x, 0.5f * (*lo + *hi) * s.y,
                   0.5f * static_cast<float>(f.depth - 1) * f.cellSize * s.z);
  return shape;
}
