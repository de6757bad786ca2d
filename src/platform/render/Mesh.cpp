/*
 * Does the box arithmetic and derives a mesh's normals and bounds from its arrays. Code that edits
 * the arrays calls MarkModified, which recomputes the bounds and flags the GPU copy as stale.
 * Normals are not part of that: RecalculateNormals is a separate call, made before MarkModified so
 * that the upload includes them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

void (*Mesh::releaseGpu)(Mesh&) = nullptr;

// A default box counts as the point at the origin, not as empty: adding (2, 0, 0) gives centre (1,
// 0, 0) and half-sizes (1, 0, 0).
void Bounds::Encapsulate(const Vector3& p) {
  Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Bounds Bounds::FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds Bounds::Transformed(const Matrix4& m) const {
  // Arvo's method: the new half-sizes are the absolute matrix applied to the old ones.
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e{0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

std::shared_ptr<Mesh> Mesh::Create(std::string name) { return std::shared_ptr<Mesh>(new Mesh(std::move(name))); }

Mesh::~Mesh() {
  if (glVao && releaseGpu) releaseGpu(*this);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0, 0, 0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalized: its length is twice the triangle's area, which is what weights the sum.
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex in no triangle, or whose sum cancels out, has no direction to normalize and would get
  // NaN.
  for (auto& n : normals) n = Vec3::SqrMagnitude(n) > 0 ? glm::normalize(n) : Vec3::up;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const auto& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  for (Part& part : parts) {
    bool any = false;
    const size_t end = std::min(triangles.size(), static_cast<size_t>(part.firstIndex) + part.indexCount);
    for (size_t i = part.firstIndex; i < end; ++i) {
      if (triangles[i] >= vertices.size()) continue;
      const Vector3& v = vertices[triangles[i]];
      // The first valid index restarts the box, so lo and hi from the whole mesh or the previous
      // part do not leak in.
      lo = any ? glm::min(lo, v) : v;
      hi = any ? glm::max(hi, v) : v;
      any = true;
    }
    part.bounds = any ? Bounds::FromMinMax(lo, hi) : Bounds{};
  }
}

void Mesh::MarkModified() {
  RecalculateBounds();
  gpuDirty = true;
  ++version_;
}
