// The shapes: sizes, centres, scale, direction, meshes and height fields.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/core/Debug.h"
#include "platform/math/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace {

// Checks that each collider shape lies where its settings and the transform's scale put it, mostly
// by dropping a ray from above and comparing the height it meets with one worked out by hand.
// DownHit does that for a point and returns only the height. The terrain test compares the
// collision surface with HeightField's own interpolation, and the mesh test covers both the exact
// form and the convex hull used on a body. Bad data must leave a collider that takes no part in
// the world.
float DownHit(const Vector3& from) {
  RaycastHit hit;
  // A miss gives minus infinity, so the height comparisons fail without a separate check for a
  // hit.
  return Physics::Raycast(from, Vec3::down, 1000, hit) ? hit.point.y : -Mathf::Infinity;
}

TEST_F(PhysicsScene, PrimitiveShapesHonourCentreSizeScaleAndDirection) {
  BoxCollider* box = Box("Box", {0, 0, 0}, {2, 1, 2});
  box->SetCenter({0, 1, 0});
  box->transform().SetLocalScale({1, 2, 1});  // centre and size both scale
  // The centre moves to 1 * 2 = 2 and the half height becomes 0.5 * 2 = 1, so the top is at 3.
  EXPECT_NEAR(DownHit({0, 10, 0}), 3.0f, 1e-3f);

  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->transform().SetPosition({10, 0, 0});
  ballObject->transform().SetLocalScale({1, 3, 2});  // a sphere takes the largest axis
  ballObject->AddComponent<SphereCollider>()->SetRadius(1);
  EXPECT_NEAR(DownHit({10, 10, 0}), 3.0f, 1e-3f);

  GameObject* capsuleObject = GameObject::Create("Capsule");
  capsuleObject->transform().SetPosition({20, 0, 0});
  auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
  capsule->SetDirection(CapsuleCollider::Axis::X);
  capsule->SetHeight(4);
  capsule->SetRadius(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({30, 0, 0}, Vec3::left, 100, hit));
  EXPECT_NEAR(hit.point.x, 22.0f, 1e-3f);  // end to end, caps included
  // The straight part runs to 20 + (2 - 0.5) = 21.5, so at 21.4 the surface is still a full radius
  // high.
  EXPECT_NEAR(DownHit({21.4f, 10, 0}), 0.5f, 1e-3f);
  capsule->SetHeight(0.5f);  // shorter than its caps: a ball
  ASSERT_TRUE(Physics::Raycast({30, 0, 0}, Vec3::left, 100, hit));
  EXPECT_NEAR(hit.point.x, 20.5f, 1e-3f);
}

TEST_F(PhysicsScene, TerrainMatchesItsHeightFieldEverywhere) {
  auto field = std::make_shared<HeightField>();
  field->width = 9;
  field->depth = 7;
  field->cellSize = 2.5f;
  Random::InitState(7);
  // One height for each grid point, 9 * 7 = 63. The fixed seed makes the surface and the sample
  // points below repeat from run to run.
  for (int i = 0; i < field->width * field->depth; ++i) field->heights.push_back(Random::Range(-3.0f, 5.0f));
  const Vector3 origin{10, -3, 20};
  const Vector3 scale{2, 1.5f, 0.5f};
  GameObject* go = GameObject::Create("Terrain");
  go->transform().SetPosition(origin);
  go->transform().SetLocalScale(scale);
  auto* terrain = go->AddComponent<TerrainCollider>();
  terrain->SetHeightField(field);

  EXPECT_NEAR(DownHit(origin + Vector3(0, 50, 0)), origin.y + scale.y * field->At(0, 0), 1e-3f);
  const float spanX = 8 * 2.5f, spanZ = 6 * 2.5f;  // in the field's own units
  for (int i = 0; i < 200; ++i) {
    float x = Random::Range(0.0f, spanX), z = Random::Range(0.0f, spanZ);
    // x and z are in the field's units, so they are scaled before the origin is added. The highest
    // possible surface is -3 + 1.5 * 5 = 4.5, well below the ray's start.
    Vector3 above = origin + Vector3(x * scale.x, 50, z * scale.z);
    // Points inside a cell also show whether HeightAt and the collision shape split it into
    // triangles along the same diagonal; at the grid points both splits agree.
    ASSERT_NEAR(DownHit(above), origin.y + scale.y * field->HeightAt(x, z), 2e-3f) << x << ", " << z;
  }
  // The far corner has no cell beyond it, so HeightAt must still give the last sample there.
  EXPECT_NEAR(field->HeightAt(spanX, spanZ), field->At(8, 6), 1e-6f);

  // A ball dropped on it lands on the surface and does not sink through.
  auto surface = [&](const Vector3& p) {
    // The inverse of the mapping above: world position back to field units, then the height out to
    // world again.
    return origin.y + scale.y * field->HeightAt((p.x - origin.x) / scale.x, (p.z - origin.z) / scale.z);
  };
  Vector3 drop = origin + Vector3(10, 0, 4);
  drop.y = surface(drop) + 1.0f;
  Rigidbody* ball = Ball("Ball", drop, 0.5f, true);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // The centre should stay about a radius, 0.5, above the surface; 0.3 allows for some
    // penetration. Checking each frame catches a ball that sinks in only briefly.
    ASSERT_GT(ball->position().y, surface(ball->position()) + 0.3f) << "frame " << i;
  }
}

TEST_F(PhysicsScene, MeshIsExactWhenStaticAndItsHullOnABody) {
  // A tent: two slopes meeting at a ridge, open underneath.
  std::vector<Vector3> points{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {0, 2, -2}, {0, 2, 2}};
  // Two triangles for each slope and none for the base or the ends.
  std::vector<uint32_t> triangles{0, 4, 5, 0, 5, 3, 1, 2, 5, 1, 5, 4};
  GameObject* tentObject = GameObject::Create("Tent");
  auto* tent = tentObject->AddComponent<MeshCollider>();
  tent->SetMesh(points, triangles);
  // Halfway between the ridge at x = 0 and the edge at x = 2, the slope is 1 high.
  EXPECT_NEAR(DownHit({1, 10, 0}), 1.0f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vec3::down, 100, hit));
  EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3f);
  // A new mesh replaces the old one at once (the old points are gone).
  tent->SetMesh({{-2, 3, -2}, {2, 3, -2}, {2, 3, 2}, {-2, 3, 2}}, {0, 1, 2, 0, 2, 3});
  EXPECT_NEAR(DownHit({1, 10, 0}), 3.0f, 1e-3f);
  tent->SetMesh(points, triangles);

  // Moving with a body the same mesh is solid: it lands on the ground on its base.
  Ground();
  GameObject* crateObject = GameObject::Create("Crate");
  crateObject->transform().SetPosition({10, 2, 0});
  // The mesh is set before the Rigidbody arrives, so adding the body must change the exact mesh
  // into its hull.
  crateObject->AddComponent<MeshCollider>()->SetMesh(points, triangles);
  crateObject->AddComponent<Rigidbody>();
  Frames(120);
  EXPECT_NEAR(crateObject->transform().position().y, 0.0f, 0.08f);
}

TEST_F(PhysicsScene, BadShapeDataIsRefusedAndLeavesAnEmptyCollider) {
  Debug::ClearMessages();
  GameObject* meshObject = GameObject::Create("BadMesh");
  auto* mesh = meshObject->AddComponent<MeshCollider>();
  // Three points allow the indices 0 to 2, so 3 is out of range.
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
  EXPECT_TRUE(mesh->indices().empty());
  GameObject* terrainObject = GameObject::Create("BadTerrain");
  auto* terrain = terrainObject->AddComponent<TerrainCollider>();
  auto field = std::make_shared<HeightField>();
  field->width = 4;
  field->depth = 4;
  // One short of the 4 * 4 = 16 heights needed.
  field->heights.assign(15, 0.0f);
  terrain->SetHeightField(field);
  EXPECT_EQ(terrain->heightField(), nullptr);
  ASSERT_EQ(Debug::Messages().size(), 2u);
  EXPECT_NE(Debug::Messages()[0].text.find("BadMesh"), std::string::npos);
  EXPECT_NE(Debug::Messages()[1].text.find("BadTerrain"), std::string::npos);

  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, Vec3::down, 100, hit));
  Frames(2);
  // Both components are still enabled, but without a shape neither may put an object into Bullet.
  EXPECT_EQ(physics->bulletObjectCount(), 0);
}

}  // namespace
