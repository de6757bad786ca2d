// Ground built from one height array: the collider's height field and the renderer's mesh,
// cut into square chunks so that the camera culls the parts it does not see. Both split each
// cell along the same diagonal (see platform/HeightField.h), so what is drawn is what is hit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/math/Maths.h"
#include "platform/physics/HeightField.h"

class GameObject;
class Material;
class Mesh;
class Texture;
class Transform;

using TerrainHeightFn = std::function<float(float x, float z)>;  // world height at a world (x, z)
using TerrainPaintFn = std::function<Color(const Vector3& position, const Vector3& normal)>;

struct TerrainLayout {
  int samples = 257;          // heights per side (the field is square)
  float cellSize = 20.0f;     // world units between neighbouring samples
  Vector3 origin{0, 0, 0};    // world position of sample (0, 0); the field runs along +x and +z
  int chunkCells = 32;        // cells per side of one drawn chunk
  float textureTile = 40.0f;  // world units per repeat of the material's main texture
  float lodDistance = 1000.0f;  // chunks nearer than this are drawn in full (see TerrainLod)

  float size() const { return static_cast<float>(samples - 1) * cellSize; }
  // A layout of `samples` per side centred on (0, 0) in x and z.
  static TerrainLayout Centered(int samples, float cellSize, int chunkCells);
};

// Samples `height` on the layout's grid (heights relative to origin.y).
std::shared_ptr<HeightField> SampleHeightField(const TerrainLayout& layout, const TerrainHeightFn& height);

// One chunk of `cells` × `cells` cells starting at sample (firstColumn, firstRow), clipped to
// the field, in the field's own frame (sample (0, 0) at the local origin). Inside, it uses
// every `step`-th sample (a power of two; every sample when the step does not divide the
// chunk); along its border it keeps every sample, so chunks drawn at different steps meet
// without cracks. Normals and colours are those of the full field at each sample, so coarser
// levels shade alike; `paint` gets world positions (field frame plus `origin`).
std::shared_ptr<Mesh> TerrainChunkMesh(const HeightField& field, int firstColumn, int firstRow, int cells,
                                       const TerrainPaintFn& paint, const Vector3& origin, int step = 1);

// Drawn chunks of `field` under one object at the layout's origin, with a TerrainLod that draws
// far chunks coarser. Sets the material's texture tiling from the layout.
GameObject* CreateTerrainChunks(const std::string& name, const TerrainLayout& layout, const HeightField& field,
                                const std::shared_ptr<Material>& material, const TerrainPaintFn& paint,
                                Transform* parent = nullptr);

// The ground object: the chunks above plus a terrain collider on `field`, tagged "Scene" on
// the scenery layer.
GameObject* CreateTerrain(const std::string& name, const TerrainLayout& layout, std::shared_ptr<const HeightField> field,
                          const std::shared_ptr<Material>& material, const TerrainPaintFn& paint,
                          Transform* parent = nullptr);

// Tileable grain close to white, so that vertex colours keep their hue; breaks up flat colour
// when flying low.
std::shared_ptr<Texture> TerrainGrainTexture();
