/*
 * Turns a few shape parameters into flat-shaded triangles on a MeshBuilder. Rocks, tubes and roofs
 * work out their corners and pass them to AddOutward with a point inside the solid, which settles
 * the winding, so their corner order is free. The turned box relies on the builder's own box and
 * transform instead. Rock irregularity comes from hashes of the seed, so equal parameters give an
 * equal rock.
 */
#include "content/meshes/ArenaShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Noise.h"

namespace {
// A triangle turned so that it faces away from `inside`.
void AddOutward(MeshBuilder& b, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& inside) {
  // The sign of the dot product tells whether the normal points away from `inside`; if not, two
  // corners are swapped. For (0,0,0), (1,0,0), (0,1,0) the normal is +z, so with `inside` at
  // (0,0,1) the dot is -1 and the order flips. `inside` must not lie in the triangle's plane.
  Vector3 n = glm::cross(p1 - p0, p2 - p0);
  if (glm::dot(n, (p0 + p1 + p2) / 3.0f - inside) < 0) b.AddTriangle(p0, p2, p1);
  else b.AddTriangle(p0, p1, p2);
}

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Matrix4 Turned(const Vector3& at, float yawDegrees) {
  // The rotation applies first and the move second, so the shape turns about `at`, not about the
  // world origin.
  return glm::rotate(glm::translate(Matrix4(1.0f), at), yawDegrees * Mathf::Deg2Rad, Vector3(0, 1, 0));
}
}  // namespace

void AddRock(MeshBuilder& b, const RockShape& s, const RockStyle& style) {
  // Fewer than three sides encloses nothing, and zero rings would divide by zero below.
  int sides = std::max(s.sides, 3), rings = std::max(s.rings, 1);
  float sink = s.radius * 0.6f;  // below the foot, so slopes never show a gap under it
  std::vector<Vector3> points(static_cast<size_t>((rings + 1) * sides));
  std::vector<Vector3> axis(static_cast<size_t>(rings + 1));
  float twist = Noise::Hash01(static_cast<int>(s.seed), 7) * 6.2831853f;
  for (int k = 0; k <= rings; ++k) {
    float t = static_cast<float>(k) / static_cast<float>(rings);
    // With a height of 100, a radius of 20 and the base at 0, the sink is 12 and the rings run
    // from y -12 to 100.
    float y = s.base.y - sink + (s.height + sink) * t;
    // Narrowing faster near the top, with a bulge or two on the way.
    float taper = Mathf::LerpUnclamped(1.0f, s.topRadius, std::pow(t, 1.3f));
    taper *= 1.0f + 0.12f * Noise::Perlin(t * 3.0f, static_cast<float>(s.seed) * 0.37f, s.seed);
    // The lean grows with the square of t: halfway up, the centre has moved only a quarter of the
    // way.
    Vector3 centre{s.base.x + s.lean.x * t * t, y, s.base.z + s.lean.y * t * t};
    axis[static_cast<size_t>(k)] = centre;
    for (int i = 0; i < sides; ++i) {
      int id = k * sides + i;
      // The jitter is at most 0.175 of a side either way, so neighbouring points can't change
      // places and the ring doesn't fold.
      float a = twist + 6.2831853f * (static_cast<float>(i) + 0.35f * (Noise::Hash01(id, s.seed) - 0.5f)) /
                            static_cast<float>(sides);
      float r = s.radius * taper * (1.0f + s.roughness * (Noise::Hash01(id, s.seed + 17) * 2.0f - 1.0f));
      // The first and last rings stay level. Between them a point moves by at most 0.15 of height
      // / rings, less than the ring spacing, so rings don't cross.
      float dy = (k == 0 || k == rings) ? 0.0f : (Noise::Hash01(id, s.seed + 29) - 0.5f) * s.height / rings * 0.3f;
      points[static_cast<size_t>(id)] = centre + Vector3(std::sin(a) * r, dy, std::cos(a) * r);
    }
  }
  Vector3 top = axis.back() + Vector3(0, s.pointed ? s.radius * s.topRadius * 1.5f : s.radius * s.topRadius * 0.25f, 0);
  auto colour = [&](const Vector3& a, const Vector3& b2, const Vector3& c, int id) {
    Vector3 n = Vec3::Normalized(glm::cross(b2 - a, c - a));
    Vector3 centre = (a + b2 + c) / 3.0f;
    float t = Mathf::Clamp01((centre.y - s.base.y) / std::max(s.height, 1.0f));
    Color col = Color::Lerp(style.low, style.high, t);
    // The winding is not settled yet, so the normal may point either way; only its steepness
    // counts. Snow fades in from 0.45 to 0.7.
    float up = std::fabs(n.y);
    if (centre.y > style.snowLine && up > 0.45f) col = Color::Lerp(col, style.snow, Mathf::InverseLerp(0.45f, 0.7f, up));
    return Shade(col, 1.0f + style.variation * (Noise::Hash01(id, s.seed + 41) * 2.0f - 1.0f));
  };
  // Wraps the index so that i = sides returns to point 0 and closes the ring.
  auto P = [&](int k, int i) { return points[static_cast<size_t>(k) * static_cast<size_t>(sides) + static_cast<size_t>(((i % sides) + sides) % sides)]; };
  int face = 0;
  for (int k = 0; k < rings; ++k) {
    Vector3 inside = (axis[static_cast<size_t>(k)] + axis[static_cast<size_t>(k) + 1]) * 0.5f;
    for (int i = 0; i < sides; ++i) {
      Vector3 a = P(k, i), c = P(k, i + 1), d = P(k + 1, i), e = P(k + 1, i + 1);
      b.SetColor(colour(a, c, d, ++face));
      AddOutward(b, a, c, d, inside);
      b.SetColor(colour(c, e, d, ++face));
      AddOutward(b, c, e, d, inside);
    }
  }
  // The top is a fan around one raised point. The foot gets no cap, as it is sunk below the base.
  Vector3 inside = axis.back() - Vector3(0, s.height * 0.05f, 0);
  for (int i = 0; i < sides; ++i) {
    Vector3 a = P(rings, i), c = P(rings, i + 1);
    b.SetColor(colour(a, c, top, ++face));
    AddOutward(b, a, c, top, inside);
  }
}

void AddUprightTube(MeshBuilder& b, const Vector3& base, float r0, float r1, float height, int sides) {
  sides = std::max(sides, 3);
  Vector3 inside = base + Vector3(0, height * 0.5f, 0);
  Vector3 topCentre = base + Vector3(0, height, 0);
  auto ring = [&](float r, float y, int i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    return base + Vector3(std::sin(a) * r, y, std::cos(a) * r);
  };
  for (int i = 0; i < sides; ++i) {
    Vector3 a = ring(r0, 0, i), c = ring(r0, 0, i + 1), d = ring(r1, height, i), e = ring(r1, height, i + 1);
    // A cone's upper ring would shrink to one point, so a single triangle per side replaces the
    // two and the cap is dropped.
    if (r1 > 0) {
      AddOutward(b, a, c, e, inside);
      AddOutward(b, a, e, d, inside);
      AddOutward(b, d, e, topCentre, topCentre - Vector3(0, 1, 0));
    } else {
      AddOutward(b, a, c, topCentre, inside);
    }
    if (r0 > 0) AddOutward(b, a, c, base, base + Vector3(0, 1, 0));
  }
}

void AddGableRoof(MeshBuilder& b, const Vector3& eaves, float width, float depth, float rise, float yawDegrees) {
  Matrix4 m = Turned(eaves, yawDegrees);
  auto P = [&](float x, float y, float z) { return Vector3(m * Vector4(x, y, z, 1.0f)); };
  float hw = width * 0.5f, hd = depth * 0.5f;
  Vector3 l0 = P(-hw, 0, -hd), l1 = P(-hw, 0, hd), r0 = P(hw, 0, -hd), r1 = P(hw, 0, hd);
  Vector3 t0 = P(0, rise, -hd), t1 = P(0, rise, hd);
  // Three tenths of the way up to the ridge lies between floor and slopes, so it serves all eight
  // triangles.
  Vector3 inside = P(0, rise * 0.3f, 0);
  AddOutward(b, l0, l1, t1, inside);
  AddOutward(b, l0, t1, t0, inside);
  AddOutward(b, r0, t0, t1, inside);
  AddOutward(b, r0, t1, r1, inside);
  AddOutward(b, l0, t0, r0, inside);
  AddOutward(b, l1, r1, t1, inside);
  AddOutward(b, l0, r0, r1, inside);
  AddOutward(b, l0, r1, l1, inside);
}

void AddTurnedBox(MeshBuilder& b, const Vector3& center, const Vector3& size, float yawDegrees) {
  // Replaces the transform the builder held and leaves the identity behind; a caller using its own
  // must set it again.
  b.SetTransform(Turned(center, yawDegrees));
  b.AddBox({0, 0, 0}, size);
  b.SetTransform(Matrix4(1.0f));
}
