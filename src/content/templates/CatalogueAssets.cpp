/*
 * Registers factories for the meshes, paints and plane templates from one table of planes, so that
 * every id is put together from the same key. Meshes and paints are made inside their factories,
 * and the simple plane template then finds them again by those ids. MeshFromData turns plain
 * arrays into a Mesh and can be used on its own.
 */
#include "content/templates/CatalogueAssets.h"

#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace {
// The position is the planeID, so inserting or reordering entries renumbers the planes after them.
constexpr CataloguePlane kPlanes[] = {
    {"kestrel", PlaneStyle::Fighter},
    {"bulwark", PlaneStyle::Gunship},
    {"stiletto", PlaneStyle::Delta},
    {"heron", PlaneStyle::TwinBoom},
    {"anvil", PlaneStyle::Rammer},
    {"boar", PlaneStyle::Attacker},
    {"gannet", PlaneStyle::Diver},
    {"wraith", PlaneStyle::FlyingWing},
};
constexpr const char* kPatterns[] = {"solid", "stripes", "camo", "checkers", "twotone"};

std::shared_ptr<Material> PaintMaterial(const std::string& pattern) {
  auto m = Material::Create("Contrail/Plane", "paint/" + pattern);
  // The plane's key plays no part here: "paint/kestrel_camo" and "paint/boar_camo" both take the
  // texture "paint/camo".
  m->SetMainTexture(AssetRegistry<Texture>::Find("paint/" + pattern));
  m->SetFloat("_Glossiness", 0.45f);
  return m;
}

// A plane that only shows its model: what the templates build until the flight and battle
// components give them a body, a flight model and weapons.
GameObject* BuildPlaneVisual(const std::string& key) {
  GameObject* root = GameObject::Create(key);
  GameObject* viz = GameObject::Create("Visual", &root->transform());
  GameObject* body = GameObject::Create("Body", &viz->transform());
  auto* r = body->AddComponent<MeshRenderer>();
  r->mesh = AssetRegistry<Mesh>::Find("mesh/" + key);
  // Relies on "solid" being in kPatterns, since that entry is what registers this id.
  r->SetSharedMaterial(AssetRegistry<Material>::Find("paint/" + key + "_solid"));
  return root;
}
}  // namespace

const CataloguePlane* CataloguePlanes(size_t& count) {
  count = std::size(kPlanes);
  return kPlanes;
}

std::shared_ptr<Mesh> MeshFromData(const MeshData& data, const std::string& name) {
  auto mesh = Mesh::Create(name);
  mesh->vertices = data.positions;
  mesh->normals = data.normals;
  mesh->uv = data.uvs;
  mesh->colors = data.colors;
  mesh->uv2 = data.decalUvs;
  mesh->triangles = data.indices;
  // Comes last, once every array is in place.
  mesh->MarkModified();
  return mesh;
}

void RegisterCatalogueAssets() {
  for (const CataloguePlane& p : kPlanes) {
    // Captured by value, because key and style end with each turn of the loop while the factory
    // may run later.
    std::string key = p.key;
    PlaneStyle style = p.style;
    AssetRegistry<Mesh>::RegisterFactory("mesh/" + key, [key, style] { return MeshFromData(BuildPlaneModel(style), "mesh/" + key); });
    for (const char* pattern : kPatterns) {
      std::string pat = pattern;
      AssetRegistry<Material>::RegisterFactory(("paint/" + key + '_').append(pat), [pat] { return PaintMaterial(pat); });
    }
    // Templates may be replaced by fuller ones; registering again keeps the same handle.
    if (!Template::Find("plane/" + key)) Template::Register("plane/" + key, [key] { return BuildPlaneVisual(key); });
    // Checked apart from the player's template, so a fuller one may already exist for either
    // alone.
    if (!Template::Find("plane/" + key + "_ai"))
      Template::Register("plane/" + key + "_ai", [key] { return BuildPlaneVisual(key); });
  }
}
