// A terrain's heights on a regular grid. The terrain collider and the terrain renderer build
// from the same data, so both agree on where the ground is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

struct HeightField {
  int width = 0;          // samples along X (at least 2)
  int depth = 0;          // samples along Z (at least 2)
  float cellSize = 1.0f;  // world units between neighbouring samples, before the object's scale
  // width × depth heights in world units, row-major: the sample at column x, row z is
  // heights[z * width + x]. Sample (0, 0) sits at the owning object's position; columns run
  // along the object's +X, rows along its +Z. Each cell is split into two triangles along
  // the diagonal from sample (x + 1, z) to sample (x, z + 1); meshes built from the field
  // must split the same way to match the collider.
  std::vector<float> heights;

  bool IsValid() const {
    return width >= 2 && depth >= 2 && cellSize > 0.0f &&
           heights.size() == static_cast<size_t>(width) * static_cast<size_t>(depth);
  }
  float At(int x, int z) const { return heights[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }

  // Height of the surface at (x, z) in the field's own units (before the object's scale),
  // on the triangles the collider uses; clamped to the field's edges.
  float HeightAt(float x, float z) const {
    float gx = std::clamp(x / cellSize, 0.0f, static_cast<float>(width - 1));
    float gz = std::clamp(z / cellSize, 0.0f, static_cast<float>(depth - 1));
    int cx = std::min(static_cast<int>(gx), width - 2);
    int cz = std::min(static_cast<int>(gz), depth - 2);
    float fx = gx - static_cast<float>(cx);
    float fz = gz - static_cast<float>(cz);
    float h10 = At(cx + 1, cz), h01 = At(cx, cz + 1);
    if (fx + fz <= 1.0f) return At(cx, cz) + (h10 - At(cx, cz)) * fx + (h01 - At(cx, cz)) * fz;
    float h11 = At(cx + 1, cz + 1);
    return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
  }
};
