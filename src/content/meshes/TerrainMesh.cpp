#include "content/meshes/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/math/Noise.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TerrainLod.h"
#include "platform/render/Texture.h"

namespace {
// Cells per side of a chunk's drawn parts: small enough that a view leaves out most of a near
// chunk, big enough that the parts it sees cost few draw calls.
constexpr int kPartCells = 16;
}  // namespace

TerrainLayout TerrainLayout::Centered(int samples, float cellSize, int chunkCells) {
  TerrainLayout s;
  s.samples = samples;
  s.cellSize = cellSize;
  s.chunkCells = chunkCells;
  float half = s.size() * 0.5f;
  s.origin = {-half, 0, -half};
  return s;
}

std::shared_ptr<HeightField> SampleHeightField(const TerrainLayout& layout, const TerrainHeightFn& height) {
  auto field = std::make_shared<HeightField>();
  field->width = field->depth = layout.samples;
  field->cellSize = layout.cellSize;
  field->heights.resize(static_cast<size_t>(layout.samples) * static_cast<size_t>(layout.samples));
  for (int z = 0; z < layout.samples; ++z)
    for (int x = 0; x < layout.samples; ++x) {
      float wx = layout.origin.x + static_cast<float>(x) * layout.cellSize;
      float wz = layout.origin.z + static_cast<float>(z) * layout.cellSize;
      field->heights[static_cast<size_t>(z) * static_cast<size_t>(layout.samples) + static_cast<size_t>(x)] =
          height(wx, wz) - layout.origin.y;
    }
  return field;
}

std::shared_ptr<Mesh> TerrainChunkMesh(const HeightField& field, int firstColumn, int firstRow, int cells,
                                       const TerrainPaintFn& paint, const Vector3& origin, int step) {
  auto mesh = Mesh::Create("Terrain Chunk");
  step = std::max(step, 1);
  int across = std::min(firstColumn + cells, field.width - 1) - firstColumn;
  int along = std::min(firstRow + cells, field.depth - 1) - firstRow;
  if (across < 1 || along < 1) return mesh;
  if (across % step != 0 || along % step != 0) step = 1;
  auto at = [&](int x, int z) {
    return field.At(std::clamp(x, 0, field.width - 1), std::clamp(z, 0, field.depth - 1));
  };
  float cell = field.cellSize;
  float uStep = 1.0f / static_cast<float>(field.width - 1), vStep = 1.0f / static_cast<float>(field.depth - 1);
  // Vertices are made on first use, one per field sample the chunk touches.
  std::vector<int32_t> made(static_cast<size_t>(across + 1) * static_cast<size_t>(along + 1), -1);
  auto vertex = [&](int c, int r) {
    int32_t& id = made[static_cast<size_t>(r) * static_cast<size_t>(across + 1) + static_cast<size_t>(c)];
    if (id >= 0) return static_cast<uint32_t>(id);
    int x = firstColumn + c, z = firstRow + r;
    Vector3 p{static_cast<float>(x) * cell, field.At(x, z), static_cast<float>(z) * cell};
    // Central differences: the normal of y = f(x, z) is (-df/dx, 1, -df/dz).
    Vector3 n = glm::normalize(Vector3(at(x - 1, z) - at(x + 1, z), 2.0f * cell, at(x, z - 1) - at(x, z + 1)));
    id = static_cast<int32_t>(mesh->vertices.size());
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back({static_cast<float>(x) * uStep, static_cast<float>(z) * vStep});
    mesh->colors.push_back(paint ? paint(p + origin, n) : Color::White());
    return static_cast<uint32_t>(id);
  };
  // Wound to face up whichever way the corners come.
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 &pa = mesh->vertices[a], &pb = mesh->vertices[b], &pc = mesh->vertices[c];
    if ((pb.z - pa.z) * (pc.x - pa.x) - (pb.x - pa.x) * (pc.z - pa.z) < 0) std::swap(b, c);
    mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
  };
  auto emitCell = [&](int c, int r) {
    int c1 = c + step, r1 = r + step;
    if (step == 1 || (c > 0 && r > 0 && c1 < across && r1 < along)) {
      // Split along the (c1, r)–(c, r1) diagonal, as the collider does.
      uint32_t a = vertex(c, r), b = vertex(c1, r), d = vertex(c, r1), e = vertex(c1, r1);
      triangle(a, d, b);
      triangle(b, d, e);
      return;
    }
    // A coarse cell on the chunk's border: a fan from its centre that takes in every sample
    // of its border sides, so the border is the same at every level and neighbours drawn
    // at different levels meet without cracks.
    uint32_t centre = vertex(c + step / 2, r + step / 2);
    struct Side {
      int c0, r0, dc, dr;
      bool onBorder;
    };
    const Side sides[] = {{c, r, 1, 0, r == 0}, {c1, r, 0, 1, c1 == across}, {c1, r1, -1, 0, r1 == along},
                          {c, r1, 0, -1, c == 0}};
    for (const Side& side : sides) {
      int stride = side.onBorder ? 1 : step;
      for (int k = 0; k < step; k += stride)
        triangle(centre, vertex(side.c0 + side.dc * k, side.r0 + side.dr * k),
                 vertex(side.c0 + side.dc * (k + stride), side.r0 + side.dr * (k + stride)));
    }
  };
  // Block by block, each block a part: a view draws only the blocks it can see. A block spans
  // whole cells of the level, so its triangles are those the row-by-row order would give.
  const int block = std::max(kPartCells / step, 1) * step;
  for (int br = 0; br < along; br += block)
    for (int bc = 0; bc < across; bc += block) {
      const auto first = static_cast<uint32_t>(mesh->triangles.size());
      for (int r = br; r < std::min(br + block, along); r += step)
        for (int c = bc; c < std::min(bc + block, across); c += step) emitCell(c, r);
      mesh->parts.push_back({first, static_cast<uint32_t>(mesh->triangles.size()) - first, {}});
    }
  mesh->MarkModified();  // the parts' boxes too
  return mesh;
}

GameObject* CreateTerrainChunks(const std::string& name, const TerrainLayout& layout, const HeightField& field,
                                const std::shared_ptr<Material>& material, const TerrainPaintFn& paint,
                                Transform* parent) {
  GameObject* root = GameObject::Create(name, parent);
  root->transform().SetPosition(layout.origin);
  float tiles = layout.size() / std::max(layout.textureTile, 1e-3f);
  material->SetVector("_MainTex_ST", {tiles, tiles, 0, 0});
  auto* lod = root->AddComponent<TerrainLod>();
  lod->nearDistance = layout.lodDistance;
  int cells = std::max(layout.chunkCells, 1);
  for (int z = 0; z < field.depth - 1; z += cells)
    for (int x = 0; x < field.width - 1; x += cells) {
      GameObject* chunk = GameObject::Create(name + " Chunk " + std::to_string(x / cells) + "," + std::to_string(z / cells),
                                             &root->transform());
      auto* r = chunk->AddComponent<MeshRenderer>();
      r->SetSharedMaterial(material);
      TerrainLod::Chunk c;
      c.renderer = r;
      // A level is made only where its step divides the chunk (edge chunks may be smaller);
      // otherwise the finer one stands in.
      int across = std::min(cells, field.width - 1 - x), along = std::min(cells, field.depth - 1 - z);
      for (int level = 0; level < TerrainLod::kLevels; ++level) {
        int step = 1 << level;
        bool fits = across % step == 0 && along % step == 0;
        c.levels[static_cast<size_t>(level)] = fits || level == 0
                                                   ? TerrainChunkMesh(field, x, z, cells, paint, layout.origin, step)
                                                   : c.levels[static_cast<size_t>(level - 1)];
      }
      r->mesh = c.levels[0];
      lod->chunks.push_back(std::move(c));
    }
  return root;
}

GameObject* CreateTerrain(const std::string& name, const TerrainLayout& layout, std::shared_ptr<const HeightField> field,
                          const std::shared_ptr<Material>& material, const TerrainPaintFn& paint, Transform* parent) {
  GameObject* root = CreateTerrainChunks(name, layout, *field, material, paint, parent);
  root->tag = "Scene";
  root->layer = Layers::kScenery;
  root->AddComponent<TerrainCollider>()->SetHeightField(std::move(field));
  return root;
}

std::shared_ptr<Texture> TerrainGrainTexture() {
  constexpr int kSize = 128, kCells = 8;  // lattice cells per side; the noise wraps with them
  auto wrapped = [](float x, float y, int period, uint32_t seed) {
    // Value noise on a lattice that repeats every `period` cells, so the picture tiles.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto v = [&](int cx, int cy) {
      cx = ((cx % period) + period) % period;
      cy = ((cy % period) + period) % period;
      return static_cast<float>(Noise::Hash(cx, cy, seed) >> 8) * (1.0f / 16777216.0f);
    };
    float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * fx;
    float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
  };
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      float n = 0.45f * wrapped(u * kCells, v * kCells, kCells, 11) +
                0.35f * wrapped(u * kCells * 2, v * kCells * 2, kCells * 2, 12) +
                0.20f * wrapped(u * kCells * 4, v * kCells * 4, kCells * 4, 13);
      auto g = static_cast<uint8_t>(255.0f * (0.80f + 0.20f * n));
      uint8_t* p = &px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  auto t = Texture::Create(kSize, kSize, std::move(px));
  t->name = "Terrain Grain";
  return t;
}
