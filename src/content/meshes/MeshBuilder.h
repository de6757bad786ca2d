// Builds flat-shaded geometry for the game's models in code: boxes, tapered boxes, wings, fins
// and tubes placed by a transform, each face with its own normal and colour.
//
// Two UV sets: `uvs` project the model from above (x across, z along, each scaled to 0..1 over
// the model's extent set by SetPaintExtent) so that paint patterns wrap the whole plane;
// `decalUvs` are 0..1 over the faces marked for an emblem and (-1, -1) elsewhere, so a shader
// draws the decal only where it belongs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Maths.h"

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Vector2> decalUvs;
  std::vector<Color> colors;  // alpha 1 on painted parts (tinted), 0 on fixed ones (glass, metal)
  std::vector<uint32_t> indices;
};

class MeshBuilder {
 public:
  // Faces added after this call are placed by `m` (model space → mesh space).
  void SetTransform(const Matrix4& m) { xf_ = m; }
  void SetColor(const Color& c) { color_ = c; }
  // Faces added while on carry decal UVs (wing tops, fin sides): a square emblem is placed
  // by AddWing and AddFin on the outer part of the surface.
  void SetDecal(bool on) { decal_ = on; }
  // Model-space box that the paint UVs span: x from -halfWidth to +halfWidth, z over [zMin, zMax].
  void SetPaintExtent(float halfWidth, float zMin, float zMax) {
    halfWidth_ = halfWidth;
    zMin_ = zMin;
    zMax_ = zMax;
  }

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, Vector2 ua = {0, 0}, Vector2 ub = {1, 0},
                   Vector2 uc = {0, 1});
  // Corners ordered so that (b - a) x (c - a) points out of the shape.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 uvMin = {0, 0},
               Vector2 uvMax = {1, 1});
  // A box centred on `center` with the given full size.
  void AddBox(const Vector3& center, const Vector3& size);
  // A box along Z from z0 to z1 whose cross-section goes from size0 (x, y) to size1, with the
  // centre line shifted by offset0/offset1 in y: fuselages, noses, tail booms.
  void AddTaperedBox(float z0, Vector2 size0, float offset0, float z1, Vector2 size1, float offset1);
  // A flat wing panel: root chord at x = x0 (from zLead0 back to zTrail0), tip chord at x1,
  // with thickness and dihedral rise (y at the tip); UVs span 0..1 over the panel's top so a
  // decal can sit on it.
  void AddWing(float x0, float zLead0, float zTrail0, float x1, float zLead1, float zTrail1, float thickness,
               float tipRise, float y = 0);
  // A vertical fin: base chord at y = 0 from zLead0 to zTrail0, top chord at height h.
  void AddFin(float x, float zLead0, float zTrail0, float h, float zLead1, float zTrail1, float thickness);
  // A tube along Z with `sides` faces, radius r0 at z0 and r1 at z1, centred at (x, y).
  void AddTube(float x, float y, float z0, float r0, float z1, float r1, int sides, bool capEnds = true);

  const MeshData& data() const { return data_; }
  MeshData Take() { return std::move(data_); }

 private:
  Vector3 P(const Vector3& p) const { return Vector3(xf_ * Vector4(p, 1.0f)); }
  Vector2 PaintUv(const Vector3& p) const;
  // A quad whose decal UVs map the square of side `size` centred on `centre` in the plane of
  // the two model axes `u` and `v` (0 = x, 1 = y, 2 = z); `mirror` flips u for left wings.
  void AddDecalQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 centre, float size,
                    int u, int v, bool mirror);
  Matrix4 xf_{1.0f};
  Color color_ = Color::White();
  bool decal_ = false;
  float halfWidth_ = 1, zMin_ = -1, zMax_ = 1;
  MeshData data_;
};
