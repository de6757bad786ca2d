/*
 * Builds the shared pieces of a battle arena: a manager object with two opposed spawn points, a
 * test for where scenery may stand, terrain heights and merged static meshes. CreateArenaManager
 * comes first, since KeepOut::Around copies the positions of its spawn points and centre and does
 * not follow later moves. Scenery passes through a SceneryBatch: Part picks the group's builder
 * for the caller to fill, then Build turns the groups into objects and empties the batch.
 */
#include "content/scenes/ArenaKit.h"

#include <algorithm>
#include <cmath>

#include "content/templates/CatalogueAssets.h"
#include "game/ArenaManager.h"
#include "game/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

ArenaManager* CreateArenaManager(const ArenaLayout& layout) {
  GameObject* go = GameObject::Create("ArenaManager");
  go->transform().SetPosition(layout.center);
  auto* arena = go->AddComponent<ArenaManager>();
  arena->battleRadius = layout.battleRadius;
  arena->groundHeight = layout.groundHeight;
  arena->aiShouldSteer = layout.aiShouldSteer;
  auto spawn = [&](const char* name, const Vector3& offset) {
    GameObject* point = GameObject::Create(name, &go->transform());
    point->transform().SetLocalPosition(offset);
    Vector3 towardsCentre = -offset;
    // Dropping the height keeps the point level when the offset has one. The offset needs a
    // horizontal part, as a zero vector gives no direction to face.
    towardsCentre.y = 0;
    point->transform().SetRotation(Quat::LookRotation(Vec3::Normalized(towardsCentre)));
    return &point->transform();
  };
  arena->allyRespawnPoint = spawn("AllySpawn", -layout.spawnOffset);
  arena->enemyRespawnPoint = spawn("EnemySpawn", layout.spawnOffset);
  return arena;
}

KeepOut KeepOut::Around(const ArenaManager& arena) {
  return {{arena.allyRespawnPoint->position(), arena.enemyRespawnPoint->position(), arena.transform().position()},
          {kSpawnClearance, kSpawnClearance, kCentreClearance}};
}

bool KeepOut::Clear(const Vector3& base, float height, float radius) const {
  for (int i = 0; i < 3; ++i) {
    // Height on the column's axis nearest the point: with base.y 0 and height 100, a point at y
    // 250 is measured from y 100.
    float y = std::clamp(points[i].y, base.y, base.y + height);
    if (Vec3::Distance(points[i], {base.x, y, base.z}) < radii[i] + radius) return false;
  }
  return true;
}

float ArenaGround::At(float x, float z) const { return origin.y + field->HeightAt(x - origin.x, z - origin.z); }

float ArenaGround::Lowest(float x, float z, float radius) const {
  float h = At(x, z);
  for (int i = 0; i < 8; ++i) {
    // Steps of an eighth of a turn, in radians, so eight samples close the circle.
    float a = 0.785398f * static_cast<float>(i);
    h = std::min(h, At(x + std::sin(a) * radius, z + std::cos(a) * radius));
  }
  return h;
}

std::shared_ptr<Material> VertexLit(const std::string& name, float gloss) {
  auto m = Material::Create("Contrail/Lit", name);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

std::shared_ptr<Material> VertexGlow(const std::string& name) { return Material::Create("Contrail/Unlit", name); }

MeshBuilder& SceneryBatch::Part(const std::shared_ptr<Material>& material, const Vector3& anchor, bool solid) {
  // Rounding down keeps cells equal in size across zero: with cells of 500, x = -10 falls in cell
  // -1, where a plain cast would put it in cell 0.
  int cx = static_cast<int>(std::floor(anchor.x / cellSize_)), cz = static_cast<int>(std::floor(anchor.z / cellSize_));
  Group* group = nullptr;
  for (Group& g : groups_)
    if (g.material == material && g.cellX == cx && g.cellZ == cz && g.solid == solid) group = &g;
  if (!group) group = &groups_.emplace_back(Group{material, cx, cz, solid, {}});
  group->builder.SetTransform(Matrix4(1.0f));
  group->builder.SetColor(Color::White());
  return group->builder;
}

void SceneryBatch::Build(Transform* parent) {
  for (Group& g : groups_) {
    MeshData data = g.builder.Take();
    if (data.indices.empty()) continue;
    std::string name = g.material->name + " " + std::to_string(g.cellX) + "," + std::to_string(g.cellZ);
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshFromData(data, name);
    r->SetSharedMaterial(g.material);
    if (!g.solid) continue;
    go->tag = "Scene";
    go->layer = Layers::kScenery;
    // Must follow MeshFromData, because the moves take the arrays out of `data`.
    go->AddComponent<MeshCollider>()->SetMesh(std::move(data.positions), std::move(data.indices));
  }
  groups_.clear();
}
