// The arenas' ground is drawn from the same heights the collider uses: on a bumpy field where
// the diagonal of each cell matters, the drawn surface and the physics surface must agree
// everywhere; coarser levels stand on the field's samples, and chunks drawn at different
// levels meet without cracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/meshes/TerrainMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Noise.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TerrainLod.h"

namespace {
// Height of the drawn surface at a local (x, z): the triangle of `mesh` right under it.
bool MeshHeightAt(const Mesh& mesh, float x, float z, float& height) {
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vector3& a = mesh.vertices[mesh.triangles[t]];
    const Vector3& b = mesh.vertices[mesh.triangles[t + 1]];
    const Vector3& c = mesh.vertices[mesh.triangles[t + 2]];
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-6f) continue;
    float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    float wc = 1.0f - wa - wb;
    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
    height = wa * a.y + wb * b.y + wc * c.y;
    return true;
  }
  return false;
}

class ArenaTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    layout = TerrainLayout::Centered(33, 10.0f, 16);
    layout.origin.y = 5.0f;
    // Each sample far from its neighbours, so the two ways of splitting a cell differ by metres.
    field = SampleHeightField(layout, [](float x, float z) {
      return 5.0f + 40.0f * Noise::Hash01(static_cast<int>(x * 7 + z * 131), 3);
    });
  }
  Engine engine;
  TerrainLayout layout;
  std::shared_ptr<HeightField> field;
};

TEST_F(ArenaTerrainTest, TheDrawnSurfaceIsTheColliderSurface) {
  GameObject* ground = CreateTerrain("Ground", layout, field, Material::Create("Contrail/Lit"), nullptr);
  auto chunks = ground->GetComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(chunks.size(), 4u);
  int checked = 0;
  for (int i = 0; i < 300; ++i) {
    float lx = Noise::Hash01(i, 1) * layout.size(), lz = Noise::Hash01(i, 2) * layout.size();
    Vector3 world = layout.origin + Vector3(lx, 0, lz);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world + Vector3(0, 500, 0), Vec3::down, 1000.0f, hit));
    EXPECT_NEAR(hit.point.y, layout.origin.y + field->HeightAt(lx, lz), 0.02f);
    bool found = false;
    for (MeshRenderer* r : chunks) {
      float h = 0;
      if (!MeshHeightAt(*r->mesh, lx, lz, h)) continue;
      found = true;
      EXPECT_NEAR(layout.origin.y + h, hit.point.y, 0.02f) << "at " << lx << ", " << lz;
    }
    EXPECT_TRUE(found) << "no chunk covers " << lx << ", " << lz;
    checked += found;
  }
  EXPECT_EQ(checked, 300);
}

TEST_F(ArenaTerrainTest, CoarserLevelsStandOnTheFieldAndKeepEveryBorderSample) {
  for (int step : {1, 2, 4, 8}) {
    SCOPED_TRACE(step);
    auto mesh = TerrainChunkMesh(*field, 16, 0, 16, nullptr, {}, step);
    int border = 0;
    for (const Vector3& p : mesh->vertices) {
      EXPECT_NEAR(p.y, field->HeightAt(p.x, p.z), 1e-3f) << "a vertex off the field's samples";
      border += p.x == 160.0f || p.x == 320.0f || p.z == 0.0f || p.z == 160.0f;
    }
    EXPECT_EQ(border, 4 * 16);
    // Every point of the chunk is covered.
    for (int i = 0; i < 50; ++i) {
      float h = 0;
      EXPECT_TRUE(MeshHeightAt(*mesh, 160.0f + 160.0f * Noise::Hash01(i, 5), 160.0f * Noise::Hash01(i, 6), h));
    }
  }
}

// A chunk is drawn in parts: together they are its triangles in order, each box holds its
// own triangles, and a chunk whose size the part size does not divide still has them all.
TEST_F(ArenaTerrainTest, ChunkPartsCoverItsTrianglesInOrderEachInItsBox) {
  struct Case {
    int cells, step;
    size_t parts;
  };
  const Case cases[] = {{32, 1, 4}, {32, 2, 4}, {32, 8, 4}, {24, 1, 4}, {24, 8, 4}, {8, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cells << " cells, step " << c.step);
    auto mesh = TerrainChunkMesh(*field, 0, 0, c.cells, nullptr, {}, c.step);
    ASSERT_EQ(mesh->parts.size(), c.parts);
    uint32_t next = 0;
    for (const Mesh::Part& part : mesh->parts) {
      EXPECT_EQ(part.firstIndex, next);
      EXPECT_GT(part.indexCount, 0u);
      EXPECT_EQ(part.indexCount % 3, 0u);
      next = part.firstIndex + part.indexCount;
      for (uint32_t i = part.firstIndex; i < next; ++i) {
        const Vector3 d = glm::abs(mesh->vertices[mesh->triangles[i]] - part.bounds.center) - part.bounds.extents;
        EXPECT_LE(std::max({d.x, d.y, d.z}), 1e-3f) << "index " << i << " outside its part's box";
      }
    }
    EXPECT_EQ(next, mesh->triangles.size());
  }
}

// Neighbouring chunks drawn at different levels share their border exactly: no cracks.
TEST_F(ArenaTerrainTest, NeighboursAtDifferentLevelsMeetWithoutCracks) {
  auto left = TerrainChunkMesh(*field, 0, 0, 16, nullptr, {}, 1);
  for (int step : {2, 4, 8}) {
    SCOPED_TRACE(step);
    auto right = TerrainChunkMesh(*field, 16, 0, 16, nullptr, {}, step);
    for (int i = 0; i <= 64; ++i) {
      float z = 160.0f * static_cast<float>(i) / 64.0f, a = 0, b = 0;
      // Just either side of the shared edge at x = 160.
      ASSERT_TRUE(MeshHeightAt(*left, 159.999f, z, a));
      ASSERT_TRUE(MeshHeightAt(*right, 160.001f, z, b));
      EXPECT_NEAR(a, b, 0.02f) << "crack at z = " << z;
    }
  }
}

TEST_F(ArenaTerrainTest, FarChunksDrawCoarserAndTheChunkUnderTheEyeInFull) {
  layout.lodDistance = 100.0f;
  GameObject* ground = CreateTerrain("Ground", layout, field, Material::Create("Contrail/Lit"), nullptr);
  auto* lod = ground->GetComponent<TerrainLod>();
  ASSERT_NE(lod, nullptr);
  GameObject* eye = GameObject::Create("Eye");
  eye->tag = "MainCamera";
  eye->AddComponent<Camera>();
  struct Case {
    Vector3 at;
    int nearest, farthest;  // levels of the chunk under the eye and of the far corner's
  };
  // Full detail within 100 units, then a level coarser at each doubling.
  const Case cases[] = {{{-80, 60, -80}, 0, 1}, {{400, 100, 400}, 3, 2}, {{-80, 1000, -80}, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
    eye->transform().SetPosition(c.at);
    engine.Step(1.0f / 60.0f);
    const auto& under = lod->chunks.front();  // the chunk at the field's -x, -z corner
    const auto& far = lod->chunks.back();
    EXPECT_EQ(under.renderer->mesh, under.levels[static_cast<size_t>(c.nearest)]);
    EXPECT_EQ(far.renderer->mesh, far.levels[static_cast<size_t>(c.farthest)]);
  }
}
}  // namespace
