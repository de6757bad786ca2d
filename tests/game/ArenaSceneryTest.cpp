// Static scenery is merged per material and per grid cell; solid groups collide as what they
// show, and a part's builder stays usable while other parts are added.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes/ArenaKit.h"
#include "game/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {
TEST(ArenaSceneryTest, PartsMergePerMaterialAndCellAndSolidOnesCollide) {
  Engine engine;
  auto stone = VertexLit("Stone", 0.1f), glow = VertexGlow("Glow");
  SceneryBatch batch(1000.0f);
  MeshBuilder& first = batch.Part(stone, {100, 0, 100});
  // Many more groups meanwhile: the first builder must survive the batch growing.
  for (int i = 0; i < 40; ++i) batch.Part(stone, {1000.0f * static_cast<float>(i + 1), 0, 0}).AddBox({0, 0, 0}, {1, 1, 1});
  batch.Part(glow, {100, 0, 100}, false).AddBox({100, 5, 100}, {1, 1, 1});
  first.AddBox({100, 0, 100}, {10, 10, 10});
  batch.Part(stone, {900, 0, 900}).AddBox({900, 0, 900}, {10, 10, 10});  // same cell, same material: merged

  GameObject* root = GameObject::Create("Scenery");
  batch.Build(&root->transform());
  ASSERT_EQ(root->transform().childCount(), 42);
  int solid = 0;
  for (Transform* child : root->transform().children()) {
    GameObject* go = child->gameObject();
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    auto* collider = go->GetComponent<MeshCollider>();
    if (renderer->sharedMaterial() == glow) {
      EXPECT_EQ(collider, nullptr) << "lamps are not solid";
      EXPECT_FALSE(go->CompareTag("Scene"));
      continue;
    }
    ASSERT_NE(collider, nullptr);
    ++solid;
    EXPECT_TRUE(go->CompareTag("Scene"));
    EXPECT_EQ(go->layer, Layers::kScenery);
    EXPECT_EQ(collider->indices(), renderer->mesh->triangles) << "collides as drawn";
  }
  EXPECT_EQ(solid, 41);
  GameObject* merged = root->transform().GetChild(0)->gameObject();
  EXPECT_EQ(merged->GetComponent<MeshRenderer>()->mesh->triangleCount(), 24) << "two boxes in one mesh";
}
}  // namespace
