/*
 * Bind is the way in for drawing: a dirty mesh, or one without a vertex array, goes through
 * Upload, which interleaves its separate attribute lists into Vertex records and checks its
 * indices, while others are just bound. The GL names, buffer capacities and dirty flag live in the
 * Mesh itself. A set of uploaded meshes lets Detach find them all, and the hook set by Attach
 * takes a mesh out of it.
 */
#include "platform/render/gl/MeshGL.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/Mesh.h"

namespace {
// Tightly packed at 44 bytes, with offsets 0, 12, 24, 32 and 36; Upload's attribute pointers take
// their stride and offsets from it.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  float uv2[2];
};

std::unordered_set<Mesh*>& Uploaded() {
  static std::unordered_set<Mesh*> uploaded;
  return uploaded;
}

// Leaves the set alone, because Detach calls this while iterating over it. Zeroed capacities make
// the next Fill allocate storage for the new buffers.
void Delete(Mesh& m) {
  GLuint vao = m.glVao, vbo = m.glVbo, ibo = m.glIbo;
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  m.glVao = m.glVbo = m.glIbo = 0;
  m.gpuVertexBytes = m.gpuIndexBytes = 0;
  m.gpuDirty = true;
}

void Release(Mesh& m) {
  Delete(m);
  Uploaded().erase(&m);
}

// Adding 0.5 rounds to nearest: 0.5 gives 128, and values outside 0 to 1 are clamped first.
uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fills the bound buffer, keeping its storage when the data fits: meshes rebuilt every frame
// (speed lines) then cost no new buffer.
void Fill(GLenum target, size_t& capacity, size_t bytes, const void* data) {
  // With a capacity of 100, 80 bytes are written in place and the capacity stays 100; 120 bytes
  // reallocate.
  if (bytes > capacity || capacity == 0) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, capacity == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}

void Upload(Mesh& m) {
  if (!m.glVao) {
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    m.glVao = vao;
    m.glVbo = buffers[0];
    m.glIbo = buffers[1];
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo);
    auto attrib = [](GLuint index, GLint size, GLenum type, GLboolean norm, size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, type, norm, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    attrib(4, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv2));
    Uploaded().insert(&m);
  } else {
    glBindVertexArray(m.glVao);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, which Fill
    // writes through.
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
  }

  size_t n = m.vertices.size();
  // Shared by every upload, so a warm frame that rebuilds a mesh allocates nothing.
  static std::vector<Vertex> data;
  data.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = data[i];
    const Vector3& p = m.vertices[i];
    // Attribute lists may be shorter than the vertex list; the missing entries get defaults.
    Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vec3::up;
    Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0, 0);
    Color c = i < m.colors.size() ? m.colors[i] : Color::White();
    Vector2 uv2 = i < m.uv2.size() ? m.uv2[i] : Vector2(-1, -1);
    v = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {uv.x, uv.y}, {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}, {uv2.x, uv2.y}};
  }
  Fill(GL_ARRAY_BUFFER, m.gpuVertexBytes, n * sizeof(Vertex), data.data());

  // Indices past the last vertex would make the GPU read outside the buffer: draw nothing.
  bool valid = m.triangles.size() % 3 == 0 &&
               std::all_of(m.triangles.begin(), m.triangles.end(), [n](uint32_t i) { return i < n; });
  if (!valid) Debug::LogError("Mesh '" + m.name + "' has indices past its vertices or a partial triangle; not drawn");
  // With 4 vertices, index 4 fails the check. The dirty flag is still cleared, so the error is
  // logged once per change, not at each draw.
  m.gpuIndexCount = valid ? static_cast<int>(m.triangles.size()) : 0;
  if (valid) Fill(GL_ELEMENT_ARRAY_BUFFER, m.gpuIndexBytes, m.triangles.size() * sizeof(uint32_t), m.triangles.data());
  m.gpuDirty = false;
}
}  // namespace

namespace MeshGL {
void Attach() { Mesh::releaseGpu = Release; }

void Detach() {
  for (Mesh* m : Uploaded()) Delete(*m);
  Uploaded().clear();
  Mesh::releaseGpu = nullptr;
}

int Bind(Mesh& mesh) {
  if (mesh.gpuDirty || !mesh.glVao) Upload(mesh);
  else glBindVertexArray(mesh.glVao);
  return mesh.gpuIndexCount;
}
}  // namespace MeshGL
