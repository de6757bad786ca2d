/*
 * Builds meshes by appending vertices and joining them by index. AddVertex must supply a corner
 * and its normal before AddTriangle uses its index, because the winding is worked out from the
 * normals. Sphere, Cylinder and Torus describe their curved surfaces as functions that AddGrid
 * samples, while flat faces, caps and the cone's sides place their corners directly. Each builder
 * ends in Finish. TerrainGrid reads its heights through At, which also gives the Terrain mesh its
 * heights and slopes.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace {
// Pushes to all three arrays together, so the returned index picks out the same vertex in each of
// them.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle wound so that it faces along its vertices' normals; saves getting every
// loop's order right by hand.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  // With corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1). If the three normals
  // point along -z the dot product is -3, so b and c change places. A triangle without area gives
  // 0 and keeps its order.
  Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  Vector3 want = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(face, want) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The corners must run around the outline, either way round: both triangles share the diagonal
// from a to c, and a crossed order would make them overlap.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  m->MarkModified();
  return m;
}

// A grid of (columns + 1) × (rows + 1) vertices from a surface function, quads between them.
template <class Surface>
void AddGrid(Mesh& m, int columns, int rows, Surface surface) {
  // Indices start after the vertices already in the mesh, so a grid can be added to a mesh that
  // has other parts.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      // Columns and rows must be at least 1, or this divides by zero. On a closed surface the last
      // column repeats the positions of the first but has u = 1, so the texture does not run
      // backwards across the seam.
      Vector2 uv{static_cast<float>(c) / static_cast<float>(columns), static_cast<float>(r) / static_cast<float>(rows)};
      Vector3 p, n;
      surface(uv.x, uv.y, p, n);
      AddVertex(m, p, n, uv);
    }
  // Row by row, in the order the vertices were added: with 24 columns a row holds 25 vertices, so
  // at(2, 3) is base + 77.
  auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) AddQuad(m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
}

// The disc has a rim of its own instead of sharing the side's vertices, since its normals point
// along the axis and the edge must stay sharp.
void AddDisc(Mesh& m, float radius, float y, const Vector3& normal, int segments) {
  uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, normal,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  // Rim vertex i sits at centre + 1 + i. With 24 segments the last triangle uses centre + 24 and
  // centre + 25, the latter being the repeat of the first rim point that closes the circle.
  for (int i = 0; i < segments; ++i) AddTriangle(m, centre, centre + 1 + i, centre + 2 + i);
}
}  // namespace

float TerrainGrid::At(int column, int row) const {
  if (columns <= 0 || rows <= 0 || heights.empty()) return 0.0f;
  column = std::clamp(column, 0, columns - 1);
  row = std::clamp(row, 0, rows - 1);
  size_t i = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
  // A heights array shorter than rows × columns reads as 0 where samples are missing.
  return i < heights.size() ? heights[i] : 0.0f;
}

float TerrainGrid::SampleHeight(float x, float z) const {
  if (columns <= 0 || rows <= 0 || cellSize <= 0) return 0.0f;
  // Shifts x from the centred origin to the grid's edge and counts in cells: 5 columns 2 m apart
  // are 8 m wide, so x = 1 gives 2.5, halfway between columns 2 and 3. Clamping first keeps the
  // value from going negative, so the cast below rounds down.
  float fx = std::clamp((x + width() * 0.5f) / cellSize, 0.0f, static_cast<float>(columns - 1));
  float fz = std::clamp((z + depth() * 0.5f) / cellSize, 0.0f, static_cast<float>(rows - 1));
  int c = static_cast<int>(fx), r = static_cast<int>(fz);
  float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
  // On the far edge c + 1 or r + 1 lies outside the grid; At clamps it back to the last sample.
  float h0 = Mathf::LerpUnclamped(At(c, r), At(c + 1, r), tx);
  float h1 = Mathf::LerpUnclamped(At(c, r + 1), At(c + 1, r + 1), tx);
  return Mathf::LerpUnclamped(h0, h1, tz);
}

namespace Primitives {
std::shared_ptr<Mesh> Box(const Vector3& size) {
  auto m = Mesh::Create("Box");
  Vector3 h = size * 0.5f;
  const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      // Every face gets four vertices of its own, 24 in all, so that normals stay flat and each
      // face spans the whole texture.
      Vector3 n = axes[axis] * sign;
      // The other two axes in cyclic order: for x they are y and z. On the negative side this
      // order winds the wrong way, which AddTriangle puts right.
      Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      Vector3 c = n * h[axis];
      Vector3 du = u * h[(axis + 1) % 3], dv = v * h[(axis + 2) % 3];
      uint32_t a = AddVertex(*m, c - du - dv, n, {0, 0});
      uint32_t b = AddVertex(*m, c + du - dv, n, {1, 0});
      uint32_t d = AddVertex(*m, c + du + dv, n, {1, 1});
      uint32_t e = AddVertex(*m, c - du + dv, n, {0, 1});
      AddQuad(*m, a, b, d, e);
    }
  return Finish(m);
}

std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments, int latitudeSegments) {
  auto m = Mesh::Create("Sphere");
  // The least that still encloses a volume; it also keeps AddGrid from dividing by zero.
  longitudeSegments = std::max(longitudeSegments, 3);
  latitudeSegments = std::max(latitudeSegments, 2);
  AddGrid(*m, longitudeSegments, latitudeSegments, [&](float u, float v, Vector3& p, Vector3& n) {
    float theta = 2.0f * Mathf::PI * u;           // around y, 0 at +z
    // With 16 bands, row 8 has v = 0.5 and lies on the equator. The first and last rows each
    // gather at a pole, so one triangle of every quad there has practically no area.
    float phi = Mathf::PI * (v - 0.5f);           // -90° at the bottom
    n = {std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta)};
    p = n * radius;
  });
  return Finish(m);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  auto m = Mesh::Create("Cylinder");
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  // One band is enough because the side is straight from base to top; the normals have no y part
  // for the same reason.
  AddGrid(*m, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = 2.0f * Mathf::PI * u;
    n = {std::sin(a), 0, std::cos(a)};
    p = {radius * n.x, -h + height * v, radius * n.z};
  });
  AddDisc(*m, radius, h, Vec3::up, segments);
  AddDisc(*m, radius, -h, Vec3::down, segments);
  return Finish(m);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  auto m = Mesh::Create("Cone");
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  float slant = std::sqrt(radius * radius + height * height);
  // The side's normal leans up by radius / slant and out by height / slant: radius 3 and height 4
  // give slant 5, so ny = 0.6 and nr = 0.8. A cone of no size gets a horizontal normal instead of
  // a division by zero.
  float ny = slant > 0 ? radius / slant : 0, nr = slant > 0 ? height / slant : 1;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
    // No single normal suits the apex, so each segment has its own tip vertex, whose normal points
    // midway between the segment's two edges.
    float am = 0.5f * (a0 + a1);
    float u0 = static_cast<float>(i) / static_cast<float>(segments);
    float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    uint32_t b0 = AddVertex(*m, {radius * std::sin(a0), -h, radius * std::cos(a0)},
                            {nr * std::sin(a0), ny, nr * std::cos(a0)}, {u0, 0});
    uint32_t b1 = AddVertex(*m, {radius * std::sin(a1), -h, radius * std::cos(a1)},
                            {nr * std::sin(a1), ny, nr * std::cos(a1)}, {u1, 0});
    uint32_t tip = AddVertex(*m, {0, h, 0}, {nr * std::sin(am), ny, nr * std::cos(am)}, {0.5f * (u0 + u1), 1});
    AddTriangle(*m, b0, b1, tip);
  }
  AddDisc(*m, radius, -h, Vec3::down, segments);
  return Finish(m);
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  auto m = Mesh::Create("Torus");
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  AddGrid(*m, majorSegments, minorSegments, [&](float u, float v, Vector3& p, Vector3& n) {
    float theta = 2.0f * Mathf::PI * u, phi = 2.0f * Mathf::PI * v;
    Vector3 radial{std::cos(theta), std::sin(theta), 0};
    // Radial and forward are perpendicular unit vectors, so n has length 1 without normalising.
    // With radii 1 and 0.25, phi = 0 lies 1.25 from the centre and phi = 180° lies 0.75 from it.
    n = radial * std::cos(phi) + Vec3::forward * std::sin(phi);
    p = radial * majorRadius + n * minorRadius;
  });
  return Finish(m);
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = Mesh::Create("Quad");
  float w = width * 0.5f, h = height * 0.5f;
  uint32_t a = AddVertex(*m, {-w, -h, 0}, Vec3::back, {0, 0});
  uint32_t b = AddVertex(*m, {w, -h, 0}, Vec3::back, {1, 0});
  uint32_t c = AddVertex(*m, {w, h, 0}, Vec3::back, {1, 1});
  uint32_t d = AddVertex(*m, {-w, h, 0}, Vec3::back, {0, 1});
  // This corner order winds towards +z; AddTriangle turns it to match the -z normals.
  AddQuad(*m, a, b, c, d);
  return Finish(m);
}

std::shared_ptr<Mesh> Plane(float width, float depth) {
  auto m = Mesh::Create("Plane");
  float w = width * 0.5f, d = depth * 0.5f;
  uint32_t a = AddVertex(*m, {-w, 0, -d}, Vec3::up, {0, 0});
  uint32_t b = AddVertex(*m, {w, 0, -d}, Vec3::up, {1, 0});
  uint32_t c = AddVertex(*m, {w, 0, d}, Vec3::up, {1, 1});
  uint32_t e = AddVertex(*m, {-w, 0, d}, Vec3::up, {0, 1});
  AddQuad(*m, a, b, c, e);
  return Finish(m);
}

std::shared_ptr<Mesh> Terrain(const TerrainGrid& grid) {
  auto m = Mesh::Create("Terrain");
  // Fewer than two samples along a side make no cell, so the mesh stays empty; the UVs below would
  // also divide by zero.
  if (grid.columns < 2 || grid.rows < 2) return Finish(m);
  float cell = grid.cellSize;
  float x0 = -grid.width() * 0.5f, z0 = -grid.depth() * 0.5f;
  m->vertices.reserve(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows));
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      // Central differences: the normal of y = f(x, z) is (-df/dx, 1, -df/dz).
      Vector3 n{grid.At(c - 1, r) - grid.At(c + 1, r), 2.0f * cell, grid.At(c, r - 1) - grid.At(c, r + 1)};
      // With cell 1 and heights 0 to the left and 1 to the right, n is (-1, 2, 0) before
      // normalising: a slope of 0.5.
      AddVertex(*m, {x0 + static_cast<float>(c) * cell, grid.At(c, r), z0 + static_cast<float>(r) * cell},
                glm::normalize(n),
                {static_cast<float>(c) / static_cast<float>(grid.columns - 1),
                 static_cast<float>(r) / static_cast<float>(grid.rows - 1)});
    }
  auto at = [&](int c, int r) { return static_cast<uint32_t>(r * grid.columns + c); };
  for (int r = 0; r + 1 < grid.rows; ++r)
    for (int c = 0; c + 1 < grid.columns; ++c) AddQuad(*m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
  return Finish(m);
}
}  // namespace Primitives
