/*
 * Builds a still scene from code and leaves one behaviour running in it. BuildGallery sets the
 * sky, sun and floor, then makes two copies of each plane with different paint, tint and decal,
 * and hands their transforms to one Turntable. From then on Turntable derives a pose from the
 * scene clock every frame and gives it to all of them. The meshes, paints and decals are looked up
 * by name, so they must be in the registries before the builder runs.
 */
#include "content/devscenes/PlaneGalleryScene.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/templates/CatalogueAssets.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace {
constexpr float kPoseSeconds = 2.0f;  // each of the three poses
// Front three-quarter from above, left side, rear three-quarter from above, seen from the
// camera behind the line-up.
const Vector3 kPoses[] = {{-12, 200, 8}, {0, 270, 0}, {-25, 25, -10}};

// Turns every plane of the line-up through the poses in turn, so one run shows each model
// from three angles: screenshots at 1, 3 and 5 s.
class Turntable : public Behaviour {
 public:
  // Not owned. BuildGallery fills the list, and Update uses each entry unchecked, so a plane
  // destroyed while the scene runs must be taken out first.
  std::vector<Transform*> planes;
  void Update() override {
    // The pose comes from the clock alone, so no state is kept between frames. At 5 s, 5 / 2 = 2.5
    // is cut to pose 2; at 6 s fmod wraps to 0 and the cycle restarts.
    const int pose = static_cast<int>(std::fmod(Time::time, 3 * kPoseSeconds) / kPoseSeconds) % 3;
    const Vector3& e = kPoses[pose];
    for (Transform* t : planes) t->SetRotation(Quat::Euler(e.x, e.y, e.z));
  }
};

struct Show {
  const char* pattern;
  Color tint;
  const char* decal;
};

void BuildGallery() {
  RenderSettings::skyTopColor = {0.20f, 0.40f, 0.75f, 1};
  RenderSettings::skyHorizonColor = {0.75f, 0.84f, 0.92f, 1};
  RenderSettings::ambientSkyColor = {0.42f, 0.46f, 0.55f, 1};
  RenderSettings::ambientGroundColor = {0.25f, 0.23f, 0.2f, 1};

  GameObject* sun = GameObject::Create("Sun");
  // The vector points up towards the sun, on the camera's side (-z); negating it aims the object's
  // forward down at the planes.
  sun->transform().SetRotation(Quat::LookRotation(-Vector3(0.5f, 0.8f, -0.35f)));
  sun->AddComponent<Light>()->intensity = 1.1f;

  GameObject* floor = GameObject::Create("Floor");
  auto* fr = floor->AddComponent<MeshRenderer>();
  fr->mesh = Primitives::Box();
  auto floorMat = Material::Create("Contrail/Lit");
  floorMat->SetColor({0.45f, 0.47f, 0.5f, 1});
  fr->SetSharedMaterial(floorMat);
  floor->transform().SetLocalScale({80, 0.2f, 70});
  floor->transform().SetPosition({0, -2.2f, 20});

  size_t count = 0;
  const CataloguePlane* planes = CataloguePlanes(count);
  const Show shows[2] = {{"solid", {0.85f, 0.12f, 0.1f, 1}, "decal/roundel"}, {"camo", {0.36f, 0.42f, 0.2f, 1}, "decal/star"}};
  const char* second[] = {"camo", "checkers", "twotone", "checkers", "checkers", "camo", "camo", "twotone"};
  // The loop below is bounded by this array too, so a ninth plane would be left out, not read past
  // the end.
  static_assert(std::size(second) >= 8, "a second paint for every catalogue plane");
  auto* turntable = GameObject::Create("Turntable")->AddComponent<Turntable>();
  // Four planes to a line, each line two rows deep (its two paints).
  for (size_t i = 0; i < count && i < std::size(second); ++i) {
    // For i = 5, row 1: column 1 gives x = -6, block 28 plus 14 gives z = 42. Eight planes span z
    // 0 to 42, and the camera aims at the middle, 21.
    const float column = static_cast<float>(i % 4), block = static_cast<float>(i / 4) * 28.0f;
    for (int row = 0; row < 2; ++row) {
      GameObject* plane = GameObject::Create(std::string(planes[i].key) + (row ? " b" : " a"));
      auto* r = plane->AddComponent<MeshRenderer>();
      r->mesh = AssetRegistry<Mesh>::Find(std::string("mesh/") + planes[i].key);
      std::string pattern = row ? second[i] : shows[0].pattern;
      r->SetSharedMaterial(AssetRegistry<Material>::Find(std::string("paint/") + planes[i].key + "_" + pattern));
      Material* m = r->material();
      m->SetColor("_TintColor", shows[row].tint);
      m->SetTexture("_Decal", AssetRegistry<Texture>::Find(shows[row].decal));
      plane->transform().SetPosition({-18.0f + 12.0f * column, 0, block + row * 14.0f});
      // Matches pose 0, so the planes already stand correctly before Turntable first updates.
      plane->transform().SetRotation(Quat::Euler(kPoses[0].x, kPoses[0].y, kPoses[0].z));
      turntable->planes.push_back(&plane->transform());
    }
  }

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 24, -30});
  camera->transform().LookAt({0, 0, 21});
  camera->AddComponent<Camera>()->fieldOfView = 55;
}
}  // namespace

void RegisterPlaneGalleryScene() { SceneManager::Register("PlaneGallery", 200, BuildGallery); }
