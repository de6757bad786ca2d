// Procedural meshes: the shapes content builds its world from. Every mesh is centred on its
// local origin, with smooth or per-face normals as suits the shape and UVs in 0..1.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

// A grid of heights for terrain, centred on the origin in x and z.
struct TerrainGrid {
  int columns = 0;         // samples along x
  int rows = 0;            // samples along z
  float cellSize = 1.0f;   // metres between neighbouring samples
  std::vector<float> heights;  // rows × columns, row by row from -z to +z

  float At(int column, int row) const;  // indices clamped to the grid
  float width() const { return static_cast<float>(columns - 1) * cellSize; }
  float depth() const { return static_cast<float>(rows - 1) * cellSize; }
  // Bilinear height at a local (x, z); outside the grid the edge height.
  float SampleHeight(float x, float z) const;
};

namespace Primitives {
std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// Axis along y; `height` from base to top.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at -height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A ring in the x-y plane around the z axis (a checkpoint flown through along z).
std::shared_ptr<Mesh> Torus(float majorRadius = 1.0f, float minorRadius = 0.25f, int majorSegments = 32,
                            int minorSegments = 12);
// In the x-y plane, facing -z (towards a viewer in front of it).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
// In the x-z plane, facing +y.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
std::shared_ptr<Mesh> Terrain(const TerrainGrid& grid);
}  // namespace Primitives
