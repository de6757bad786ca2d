/*
 * Collects triangles with position, normal, paint coordinates, decal coordinates and colour for
 * each vertex. The boxes, wings, fins and tubes break down into quads and triangles that all end
 * in AddTriangle, where the current transform, colour and decal switch take effect, so these must
 * be set before a shape is added. Corner order decides which way a face looks, and each shape
 * lists its corners so that faces point outwards.
 */
#include "content/meshes/MeshBuilder.h"

#include <algorithm>
#include <cmath>

void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, Vector2 ua, Vector2 ub, Vector2 uc) {
  // The normal is taken from the placed corners, so it turns with the transform.
  Vector3 pa = P(a), pb = P(b), pc = P(c);
  // The face normal follows the corner order: (b - a) x (c - a).
  Vector3 n = Vec3::Normalized(glm::cross(pb - pa, pc - pa));
  // Vertices are not shared between triangles: each face adds three of its own, which keeps its
  // normal and colour flat up to the edge.
  uint32_t base = static_cast<uint32_t>(data_.positions.size());
  const std::pair<Vector3, Vector2> corners[3] = {{a, ua}, {b, ub}, {c, uc}};
  const Vector3 placed[3] = {pa, pb, pc};
  for (int i = 0; i < 3; ++i) {
    data_.positions.push_back(placed[i]);
    data_.normals.push_back(n);
    // Uses the corner before placement, so the paint stays with the part wherever the transform
    // puts it.
    data_.uvs.push_back(PaintUv(corners[i].first));
    // Without a decal the coordinates are -1, outside the picture's 0..1 range.
    data_.decalUvs.push_back(decal_ ? corners[i].second : Vector2{-1, -1});
    data_.colors.push_back(color_);
  }
  data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
}

// Projects along y: x from -halfWidth_ to halfWidth_ becomes 0..1, and so does z from zMin_ to
// zMax_. With zMin_ -4 and zMax_ 6, z = 1 gives 0.5. Points above each other share paint. Neither
// range may be empty.
Vector2 MeshBuilder::PaintUv(const Vector3& p) const {
  return {(p.x + halfWidth_) / (2.0f * halfWidth_), (p.z - zMin_) / (zMax_ - zMin_)};
}

// Corners go round the edge, and the split runs from a to c. If the four are not in one plane, the
// halves get different normals and a crease shows there.
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 uvMin,
                          Vector2 uvMax) {
  AddTriangle(a, b, c, uvMin, {uvMax.x, uvMin.y}, uvMax);
  AddTriangle(a, c, d, uvMin, uvMax, {uvMin.x, uvMax.y});
}

// u and v pick the axes to project on: 0 is x, 1 is y, 2 is z. `centre` lands on 0.5 and `size`
// spans one picture: with centre 2 and size 4, a coordinate of 4 gives 1, or 0 when mirrored.
// `size` must not be 0.
void MeshBuilder::AddDecalQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 centre,
                               float size, int u, int v, bool mirror) {
  auto map = [&](const Vector3& p) {
    float pu = (p[u] - centre.x) / size;
    return Vector2((mirror ? -pu : pu) + 0.5f, (p[v] - centre.y) / size + 0.5f);
  };
  AddTriangle(a, b, c, map(a), map(b), map(c));
  AddTriangle(a, c, d, map(a), map(c), map(d));
}

void MeshBuilder::AddBox(const Vector3& c, const Vector3& s) {
  Vector3 h = s * 0.5f;
  // Corners 0 to 3 go round the -z face, and 4 to 7 repeat them at +z.
  Vector3 v[8] = {
      {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
      {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
      {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z},
  };
  AddQuad(v[0], v[3], v[2], v[1]);  // back (-z)
  AddQuad(v[5], v[6], v[7], v[4]);  // front (+z)
  AddQuad(v[4], v[7], v[3], v[0]);  // left (-x)
  AddQuad(v[1], v[2], v[6], v[5]);  // right (+x)
  AddQuad(v[3], v[7], v[6], v[2]);  // top (+y)
  AddQuad(v[4], v[0], v[1], v[5]);  // bottom (-y)
}

// Each end has its own width, height and vertical offset, centred on x = 0: height 1 with offset
// 0.5 spans y 0 to 1. z1 must be greater than z0, or the faces turn inwards.
void MeshBuilder::AddTaperedBox(float z0, Vector2 s0, float o0, float z1, Vector2 s1, float o1) {
  Vector2 h0 = s0 * 0.5f, h1 = s1 * 0.5f;
  Vector3 b[4] = {{-h0.x, o0 - h0.y, z0}, {h0.x, o0 - h0.y, z0}, {h0.x, o0 + h0.y, z0}, {-h0.x, o0 + h0.y, z0}};
  Vector3 f[4] = {{-h1.x, o1 - h1.y, z1}, {h1.x, o1 - h1.y, z1}, {h1.x, o1 + h1.y, z1}, {-h1.x, o1 + h1.y, z1}};
  AddQuad(b[0], b[3], b[2], b[1]);  // rear cap
  AddQuad(f[1], f[2], f[3], f[0]);  // front cap
  AddQuad(f[0], f[3], b[3], b[0]);  // left
  AddQuad(b[1], b[2], f[2], f[1]);  // right
  AddQuad(b[3], f[3], f[2], b[2]);  // top
  AddQuad(f[0], b[0], b[1], f[1]);  // bottom
}

void MeshBuilder::AddWing(float x0, float zl0, float zt0, float x1, float zl1, float zt1, float t, float rise, float y) {
  // `t` is the thickness at the root; the tip has half of it, so 0.2 tapers to 0.1. The leading
  // edge needs the larger z for the faces to look outwards.
  float h = t * 0.5f;
  // Top and bottom of the panel, root to tip.
  Vector3 rt{x0, y + h, zt0}, rl{x0, y + h, zl0}, tl{x1, y + rise + h * 0.5f, zl1}, tt{x1, y + rise + h * 0.5f, zt1};
  Vector3 rtb{x0, y - h, zt0}, rlb{x0, y - h, zl0}, tlb{x1, y + rise - h * 0.5f, zl1}, ttb{x1, y + rise - h * 0.5f, zt1};
  bool right = x1 > x0;
  // The emblem sits two thirds of the way out, as wide as the chord there (a little less).
  float f = 0.66f;
  // Both edges are interpolated to 66% of the span and averaged, which puts the emblem at
  // mid-chord. A wing from x 1 to 4 has it at 2.98.
  Vector2 centre{x0 + (x1 - x0) * f, (zl0 + (zl1 - zl0) * f + zt0 + (zt1 - zt0) * f) * 0.5f};
  float size = std::fabs((zl0 + (zl1 - zl0) * f) - (zt0 + (zt1 - zt0) * f)) * 0.85f;
  // Order the corners so faces point outwards on either side of the plane.
  if (right) {
    // Only the top gets the centred emblem. The root end has no face on either side.
    AddDecalQuad(rt, rl, tl, tt, centre, size, 0, 2, false);
    AddQuad(rtb, ttb, tlb, rlb, {0, 0}, {1, 1});
    AddQuad(rl, rlb, tlb, tl);
    AddQuad(rt, tt, ttb, rtb);
    AddQuad(tt, tl, tlb, ttb);
  } else {
    AddDecalQuad(rt, tt, tl, rl, centre, size, 0, 2, true);
    AddQuad(rtb, rlb, tlb, ttb, {0, 0}, {1, 1});
    AddQuad(rl, tl, tlb, rlb);
    AddQuad(rt, rtb, ttb, tt);
    AddQuad(tt, ttb, tlb, tl);
  }
}

void MeshBuilder::AddFin(float x, float zl0, float zt0, float hgt, float zl1, float zt1, float t) {
  float h = t * 0.5f;
  Vector3 bl{x - h, 0, zl0}, bt{x - h, 0, zt0}, tl{x - h * 0.5f, hgt, zl1}, tt{x - h * 0.5f, hgt, zt1};
  Vector3 br{x + h, 0, zl0}, btr{x + h, 0, zt0}, tlr{x + h * 0.5f, hgt, zl1}, ttr{x + h * 0.5f, hgt, zt1};
  // The emblem on both sides, centred on the fin, reading the right way round from each side.
  Vector2 centre{(zl0 + zt0 + zl1 + zt1) * 0.25f, hgt * 0.45f};
  // The smaller of 70% of the height and 90% of the mean chord, so the emblem fits both ways. For
  // height 2 and chord 1.2 that is 1.08. The centre is given as (z, y) to match axes 2 and 1
  // below.
  float size = std::min(hgt * 0.7f, std::fabs((zl0 + zl1) * 0.5f - (zt0 + zt1) * 0.5f) * 0.9f);
  AddDecalQuad(bl, tl, tt, bt, centre, size, 2, 1, true);    // left side
  AddDecalQuad(ttr, tlr, br, btr, centre, size, 2, 1, false);  // right side
  AddQuad(br, tlr, tl, bl);                    // leading edge
  AddQuad(tt, ttr, btr, bt);                   // trailing edge
  AddQuad(tlr, ttr, tt, tl);                   // top
}

// Runs along z around (x, y), with a radius for each end. `sides` must be at least 3 for a solid;
// 6 makes steps of 60 degrees. z1 has to exceed z0 for the faces to point outwards.
void MeshBuilder::AddTube(float x, float y, float z0, float r0, float z1, float r1, int sides, bool capEnds) {
  const float step = 2.0f * Mathf::PI / static_cast<float>(sides);
  for (int i = 0; i < sides; ++i) {
    float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    Vector3 p00{x + std::cos(a0) * r0, y + std::sin(a0) * r0, z0}, p01{x + std::cos(a1) * r0, y + std::sin(a1) * r0, z0};
    Vector3 p10{x + std::cos(a0) * r1, y + std::sin(a0) * r1, z1}, p11{x + std::cos(a1) * r1, y + std::sin(a1) * r1, z1};
    AddQuad(p00, p01, p11, p10);
    if (capEnds) {
      // The two caps list the rim in opposite orders, so one faces -z and the other +z.
      AddTriangle({x, y, z0}, p01, p00);
      AddTriangle({x, y, z1}, p10, p11);
    }
  }
}
