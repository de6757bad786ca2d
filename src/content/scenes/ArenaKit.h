// What both battle arenas are built from: the sky and sun, the arena object with its spawn
// points, shared materials, and static scenery merged into a few solid meshes.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "content/meshes/MeshBuilder.h"
#include "content/scenes/SceneKit.h"
#include "platform/math/Maths.h"

class ArenaManager;
class GameObject;
struct HeightField;
class Material;
class Transform;


struct ArenaLayout {
  Vector3 center{0, 0, 0};     // the arena object's position: what AI pilots head for
  Vector3 spawnOffset{0, 0, 1200};  // the enemy spawn point from the centre; the ally's is opposite
  float battleRadius = 2250;
  float groundHeight = -2000;
  bool aiShouldSteer = true;
};
// The "ArenaManager" object at the centre, with "AllySpawn" and "EnemySpawn" children
// turned to face each other across it.
ArenaManager* CreateArenaManager(const ArenaLayout& layout);

// Where scenery may not stand: the spawn areas, with room to fly out of them, and the centre.
struct KeepOut {
  static constexpr float kSpawnClearance = 450;   // world units round each spawn point
  static constexpr float kCentreClearance = 300;  // round the centre
  Vector3 points[3];
  float radii[3];
  static KeepOut Around(const ArenaManager& arena);
  // Whether an upright column from `base`, `height` tall and `radius` thick, stays out.
  bool Clear(const Vector3& base, float height, float radius) const;
};

// World heights of a terrain's field, for placing things on the ground.
struct ArenaGround {
  std::shared_ptr<const HeightField> field;
  Vector3 origin;  // world position of the field's sample (0, 0)
  float At(float x, float z) const;
  // The lowest of the height at (x, z) and eight points round it `radius` away: a foot that
  // reaches this deep never shows a gap on a slope.
  float Lowest(float x, float z, float radius) const;
};

// A lit material drawn in its mesh's vertex colours.
std::shared_ptr<Material> VertexLit(const std::string& name, float gloss);
// An unlit one in vertex colours: lamps and windows that glow.
std::shared_ptr<Material> VertexGlow(const std::string& name);

// Static scenery merged per material and per cell of a coarse grid: one view draws a few
// meshes, and cells out of view are culled. Solid groups get a mesh collider of their own
// triangles and are tagged "Scene" on the scenery layer.
class SceneryBatch {
 public:
  explicit SceneryBatch(float cellSize) : cellSize_(cellSize) {}

  // The builder for a part standing at `anchor`; its transform and colour are the caller's
  // to set and are reset to identity and white for each part. It stays valid until Build,
  // however many more parts are asked for meanwhile.
  MeshBuilder& Part(const std::shared_ptr<Material>& material, const Vector3& anchor, bool solid = true);
  // Creates one object per group under `parent`, named after the material and cell.
  void Build(Transform* parent);

 private:
  struct Group {
    std::shared_ptr<Material> material;
    int cellX, cellZ;
    bool solid;
    MeshBuilder builder;
  };
  std::deque<Group> groups_;  // a few dozen at most: a linear search is fine; growing never moves one
  float cellSize_;
};
