/*
 * Turns a height function into a grid of samples, and the grid into chunk meshes at several levels
 * of detail under one root object. The spec gives the grid's size and origin; SampleHeightField
 * fills the field, CreateTerrainChunks calls TerrainChunkMesh for each chunk and level and hands
 * the results to TerrainLod, and CreateTerrain adds the collider on the same field. Heights and
 * vertices are relative to the spec's origin, and the root is placed there, so the two must stay
 * in step. A separate function paints a grey texture that tiles.
 */
#include "content/TerrainMesh.h"

#include <algorithm>
#include <cmath>

#include "content/Noise.h"
#include "content/TerrainLod.h"
#include "game/Layers.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/TerrainCollider.h"
#include "platform/Texture.h"

// The origin goes back by half the size on x and z, which puts the middle of the terrain at zero.
// The fields are filled in first, since size() is asked of this same spec.
TerrainSpec TerrainSpec::Centered(int samples, float cellSize, int chunkCells) {
  TerrainSpec s;
  s.samples = samples;
  s.cellSize = cellSize;
  s.chunkCells = chunkCells;
  float half = s.size() * 0.5f;
  s.origin = {-half, 0, -half};
  return s;
}

// Samples are stored row by row: with 5 samples a side, x = 2 and z = 1 land at index 1 * 5 + 2 =
// 7. The height function gets world coordinates and returns a world height; origin.y is taken off
// because the root object's position adds it again.
std::shared_ptr<HeightField> SampleHeightField(const TerrainSpec& spec, const TerrainHeightFn& height) {
  auto field = std::make_shared<HeightField>();
  field->width = field->depth = spec.samples;
  field->cellSize = spec.cellSize;
  field->heights.resize(static_cast<size_t>(spec.samples) * static_cast<size_t>(spec.samples));
  for (int z = 0; z < spec.samples; ++z)
    for (int x = 0; x < spec.samples; ++x) {
      float wx = spec.origin.x + static_cast<float>(x) * spec.cellSize;
      float wz = spec.origin.z + static_cast<float>(z) * spec.cellSize;
      field->heights[static_cast<size_t>(z) * static_cast<size_t>(spec.samples) + static_cast<size_t>(x)] =
          height(wx, wz) - spec.origin.y;
    }
  return field;
}

// Takes every `step`-th sample of a block of cells. Vertices are in the space of the whole field,
// not of the chunk, so chunk objects stay at the root's own origin.
std::shared_ptr<Mesh> TerrainChunkMesh(const HeightField& field, int firstColumn, int firstRow, int cells,
                                       const TerrainPaintFn& paint, const Vector3& origin, int step, float skirt) {
  auto mesh = Mesh::Create("Terrain Chunk");
  step = std::max(step, 1);
  // The last sample is included, so neighbouring chunks share their border samples. In a field 129
  // wide, 32 cells from column 96 end at 128, and step 4 gives 32 / 4 + 1 = 9 columns. A step that
  // does not divide the block would stop short of its border.
  int lastColumn = std::min(firstColumn + cells, field.width - 1);
  int lastRow = std::min(firstRow + cells, field.depth - 1);
  int columns = (lastColumn - firstColumn) / step + 1, rows = (lastRow - firstRow) / step + 1;
  // One row or column makes no triangle, so the mesh goes back empty. This also keeps a field one
  // sample wide from reaching the division by width - 1 below.
  if (columns < 2 || rows < 2) return mesh;
  // Normals read the neighbours from the whole field and one cell away at each step, so two chunks
  // get the same normal at a shared border vertex. The clamp repeats the outermost sample at the
  // field's edge.
  auto at = [&](int x, int z) {
    return field.At(std::clamp(x, 0, field.width - 1), std::clamp(z, 0, field.depth - 1));
  };
  float cell = field.cellSize;
  // Texture coordinates run from 0 to 1 over the whole field, not over a chunk, so the tiling set
  // on the material counts repeats across the entire terrain.
  float uStep = 1.0f / static_cast<float>(field.width - 1), vStep = 1.0f / static_cast<float>(field.depth - 1);
  auto addVertex = [&](int x, int z, float drop) {
    Vector3 p{static_cast<float>(x) * cell, field.At(x, z), static_cast<float>(z) * cell};
    // Central differences: the normal of y = f(x, z) is (-df/dx, 1, -df/dz).
    Vector3 n = glm::normalize(Vector3(at(x - 1, z) - at(x + 1, z), 2.0f * cell, at(x, z - 1) - at(x, z + 1)));
    mesh->vertices.push_back(p - Vector3(0, drop, 0));
    mesh->normals.push_back(n);
    mesh->uv.push_back({static_cast<float>(x) * uStep, static_cast<float>(z) * vStep});
    // The painter gets the world position before the drop, so a skirt vertex has the same colour
    // as the edge vertex above it.
    mesh->colors.push_back(paint ? paint(p + origin, n) : Color::White());
  };
  size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  mesh->vertices.reserve(count);
  mesh->normals.reserve(count);
  mesh->uv.reserve(count);
  mesh->colors.reserve(count);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) addVertex(firstColumn + c * step, firstRow + r * step, 0.0f);
  auto index = [&](int c, int r) { return static_cast<uint32_t>(r * columns + c); };
  mesh->triangles.reserve(static_cast<size_t>(columns - 1) * static_cast<size_t>(rows - 1) * 6);
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      uint32_t a = index(c, r), b = index(c + 1, r), d = index(c, r + 1), e = index(c + 1, r + 1);
      // Split along b–d as the collider does; wound to face up.
      mesh->triangles.insert(mesh->triangles.end(), {a, d, b, b, d, e});
    }
  if (skirt > 0) {
    // Round the border once; each edge vertex gets a twin `skirt` below it.
    std::vector<std::pair<int, int>> ring;
    // Each loop leaves out its last corner, which the next one starts with, so no border vertex
    // comes twice: a 3 by 3 grid gives 2 + 2 + 2 + 2 = 8 entries.
    for (int c = 0; c < columns - 1; ++c) ring.emplace_back(c, 0);
    for (int r = 0; r < rows - 1; ++r) ring.emplace_back(columns - 1, r);
    for (int c = columns - 1; c > 0; --c) ring.emplace_back(c, rows - 1);
    for (int r = rows - 1; r > 0; --r) ring.emplace_back(0, r);
    // Must be read before the skirt vertices are added: the twin of ring[i] is then vertex first +
    // i.
    uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (auto [c, r] : ring) addVertex(firstColumn + c * step, firstRow + r * step, skirt);
    uint32_t n = static_cast<uint32_t>(ring.size());
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t top0 = index(ring[i].first, ring[i].second), top1 = index(ring[(i + 1) % n].first, ring[(i + 1) % n].second);
      uint32_t low0 = first + i, low1 = first + (i + 1) % n;
      // Each skirt quad is added in both windings, so it shows from either side. The modulo joins
      // the last ring entry to the first.
      mesh->triangles.insert(mesh->triangles.end(), {top0, top1, low1, top0, low1, low0, top0, low1, top1, top0, low0, low1});
    }
  }
  mesh->MarkModified();
  return mesh;
}

GameObject* CreateTerrainChunks(const std::string& name, const TerrainSpec& spec, const HeightField& field,
                                const std::shared_ptr<Material>& material, const TerrainPaintFn& paint,
                                Transform* parent) {
  GameObject* root = GameObject::Create(name, parent);
  root->transform().SetPosition(spec.origin);
  // Repeats across the terrain: a size of 2048 with a tile of 8 gives 256. The lower bound keeps a
  // tile of zero from dividing by zero. The value is written to the material passed in, so
  // whatever else uses that material gets it too.
  float tiles = spec.size() / std::max(spec.textureTile, 1e-3f);
  material->SetVector("_MainTex_ST", {tiles, tiles, 0, 0});
  auto* lod = root->AddComponent<TerrainLod>();
  lod->nearDistance = spec.lodDistance;
  int cells = std::max(spec.chunkCells, 1);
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
      // Levels go from fine to coarse, since a level that does not fit reuses the one before it.
      // In a chunk 6 cells across, step 2 can fit but step 4 cannot, so that level shares the
      // previous mesh. Level 0 has step 1 and fits any chunk.
      for (int level = 0; level < TerrainLod::kLevels; ++level) {
        int step = 1 << level;
        // Deep enough to cover the gap a neighbour drawn at another level can leave.
        float skirt = spec.cellSize * static_cast<float>(step) * 4.0f;
        bool fits = across % step == 0 && along % step == 0;
        c.levels[static_cast<size_t>(level)] =
            fits || level == 0 ? TerrainChunkMesh(field, x, z, cells, paint, spec.origin, step, skirt)
                               : c.levels[static_cast<size_t>(level - 1)];
      }
      r->mesh = c.levels[0];
      lod->chunks.push_back(std::move(c));
    }
  return root;
}

GameObject* CreateTerrain(const std::string& name, const TerrainSpec& spec, std::shared_ptr<const HeightField> field,
                          const std::shared_ptr<Material>& material, const TerrainPaintFn& paint, Transform* parent) {
  GameObject* root = CreateTerrainChunks(name, spec, *field, material, paint, parent);
  root->tag = "Scene";
  root->layer = Layers::kScenery;
  // Moving the field comes last, after the meshes have been built from it.
  root->AddComponent<TerrainCollider>()->SetHeightField(std::move(field));
  return root;
}

// Adds three layers of noise with 8, 16 and 32 cells a side. Each wraps at its own cell count, so
// opposite edges of the picture meet. The weights add up to 1, which keeps `n` between 0 and 1 and
// the grey between 204 and 255: a light texture that darkens what it multiplies by a fifth at
// most.
std::shared_ptr<Texture> TerrainGrainTexture() {
  constexpr int kSize = 128, kCells = 8;  // lattice cells per side; the noise wraps with them
  auto wrapped = [](float x, float y, int period, uint32_t seed) {
    // Value noise on a lattice that repeats every `period` cells, so the picture tiles.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Eases the blend so that its slope is zero at the lattice points and cell borders do not show
    // as creases; 0.25 becomes 0.156 and 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto v = [&](int cx, int cy) {
      // Brings the cell into 0..period-1, negative ones too: with period 8, cell 8 becomes 0 and
      // cell -1 becomes 7.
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
      uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  auto t = Texture::Create(kSize, kSize, std::move(px));
  t->name = "Terrain Grain";
  return t;
}
