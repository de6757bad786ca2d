// Triangle meshes: positions, normals, texture coordinates and colours per vertex, indexed.
// The data lives on the CPU so that headless runs can build and read meshes; the renderer
// uploads a mesh the first time it draws it and again after MarkModified.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Maths.h"

// Axis-aligned box, as a centre and half-sizes.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(const Vector3& p);
  // The box around this one after the affine transform `m`.
  Bounds Transformed(const Matrix4& m) const;
  static Bounds FromMinMax(const Vector3& lo, const Vector3& hi);
};

class Mesh {
 public:
  static std::shared_ptr<Mesh> Create(std::string name = {});
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  // Per vertex; normals, uv and colors may be left empty (up, (0, 0) and white are drawn).
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  // Second coordinates, for a decal: inside 0..1 where it sits, (-1, -1) (the default) elsewhere.
  std::vector<Vector2> uv2;
  std::vector<Color> colors;
  // Three indices per triangle. Front faces wind so that cross(b - a, c - a) points outwards,
  // which is clockwise as seen from the front in the game's left-handed space.
  std::vector<uint32_t> triangles;
  // Optional runs of `triangles`, in order and together covering them all: a renderer draws
  // only the runs a view can see. Big meshes that a view sees a corner of (ground) keep most
  // of their triangles out of the GPU's way.
  struct Part {
    uint32_t firstIndex = 0, indexCount = 0;
    Bounds bounds;  // of the vertices its indices name, refreshed with the mesh's own
  };
  std::vector<Part> parts;

  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Call after editing the arrays: refreshes the bounds and the GPU copy at the next draw.
  void MarkModified();
  uint64_t version() const { return version_; }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // Renderer-side state: GL names and whether they match the arrays.
  uint32_t glVao = 0, glVbo = 0, glIbo = 0;
  int gpuIndexCount = 0;  // indices uploaded; 0 when the indices were unusable
  size_t gpuVertexBytes = 0, gpuIndexBytes = 0;  // sizes of the GL buffers, kept for re-uploads
  bool gpuDirty = true;
  // Set by the renderer: frees a mesh's GL objects when the mesh dies.
  static void (*releaseGpu)(Mesh& mesh);

 private:
  explicit Mesh(std::string n) : name(std::move(n)) {}
  Bounds bounds_;
  uint64_t version_ = 0;
};
