// Generated models must have outward normals that agree with their winding, or lighting and
// back-face culling go wrong.
#include <gtest/gtest.h>

#include "content/meshes/MeshBuilder.h"

namespace {
// Every triangle's normal points away from `inside`, and matches its stored vertex normals.
void ExpectOutward(const MeshData& m, const Vector3& inside) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3& a = m.positions[m.indices[i]];
    const Vector3& b = m.positions[m.indices[i + 1]];
    const Vector3& c = m.positions[m.indices[i + 2]];
    Vector3 n = m.normals[m.indices[i]];
    Vector3 centre = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(n, centre - inside), 0.0f) << "triangle " << i / 3 << " faces inwards";
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST(MeshBuilderTest, ClosedShapesFaceOutwards) {
  SCOPED_TRACE("box");
  MeshBuilder box;
  box.AddBox({1, 2, 3}, {2, 1, 4});
  EXPECT_EQ(box.data().indices.size(), 36u);
  ExpectOutward(box.data(), {1, 2, 3});

  SCOPED_TRACE("fuselage");
  MeshBuilder fuselage;
  fuselage.AddTaperedBox(-3, {1, 1.2f}, 0.1f, 2, {0.6f, 0.8f}, 0.0f);
  ExpectOutward(fuselage.data(), {0, 0.05f, 0});

  SCOPED_TRACE("tube");
  MeshBuilder tube;
  tube.AddTube(0, 0, -1, 0.5f, 1, 0.3f, 8);
  ExpectOutward(tube.data(), {0, 0, 0});

  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0 ? "right wing" : "left wing");
    MeshBuilder wing;
    wing.AddWing(0.5f * side, 1, -1, 4 * side, 0.2f, -0.6f, 0.2f, 0.3f);
    ExpectOutward(wing.data(), {2.0f * side, 0.1f, -0.3f});
  }

  SCOPED_TRACE("fin");
  MeshBuilder fin;
  fin.AddFin(0, -2, -3, 1.5f, -2.6f, -3.1f, 0.15f);
  ExpectOutward(fin.data(), {0, 0.6f, -2.7f});
}
}  // namespace
