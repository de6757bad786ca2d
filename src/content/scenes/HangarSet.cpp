#include "content/scenes/HangarSet.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/pictures/Canvas2D.h"
#include "content/scenes/SceneKit.h"
#include "content/templates/CatalogueAssets.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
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
#include "ui/HangarPlane.h"
#include "ui/LightWiggleScript.h"
#include "ui/flickeringLight.h"

namespace {
// The viewer stands on a gallery this high above the hall floor, the stand this far ahead.
constexpr float kGalleryHeight = 4.6f;
constexpr float kStandDistance = 12;
constexpr float kStandRadius = 4.3f;
constexpr float kPlaneHeight = 2.0f;  // the model's centre above the floor

// The hall, in the set's own frame: the viewer at x 0, z 0, looking along +z.
constexpr float kHallHalfWidth = 24;
constexpr float kHallBack = 38;    // the hangar doors
constexpr float kHallFront = -12;  // behind the viewer
constexpr float kHallHeight = 16;

const Color kTubeColor{0.92f, 0.97f, 1.0f, 1};
const Color kTubeLight{0.78f, 0.85f, 0.95f, 1};
const Color kWindow{0.62f, 0.74f, 0.9f, 1};

// Ambient light of an enclosed hall, while it is shown; the menu's outdoor look comes back
// when it is hidden again.
class HangarLook : public Behaviour {
 public:
  void OnEnable() override {
    sky_ = RenderSettings::ambientSkyColor;
    ground_ = RenderSettings::ambientGroundColor;
    fog_ = RenderSettings::fog;
    RenderSettings::ambientSkyColor = {0.30f, 0.32f, 0.38f, 1};
    RenderSettings::ambientGroundColor = {0.17f, 0.16f, 0.15f, 1};
    RenderSettings::fog = false;
  }
  void OnDisable() override {
    RenderSettings::ambientSkyColor = sky_;
    RenderSettings::ambientGroundColor = ground_;
    RenderSettings::fog = fog_;
  }

 private:
  Color sky_, ground_;
  bool fog_ = false;
};

std::shared_ptr<Material> Unlit(const Color& c) {
  auto m = Material::Create("Contrail/Unlit");
  m->SetColor(c);
  return m;
}

std::shared_ptr<Material> Tiled(const char* texture, const Color& c, float gloss, Vector2 tiles) {
  auto m = Lit(c, gloss);
  m->SetMainTexture(AssetRegistry<Texture>::Find(texture));
  m->SetVector("_MainTex_ST", {tiles.x, tiles.y, 0, 0});
  return m;
}

GameObject* Box(const std::string& name, const std::shared_ptr<Material>& m, Vector3 centre, Vector3 size,
                Transform* parent) {
  GameObject* go = Shape(name, Primitives::Box(), m, centre, parent);
  go->transform().SetLocalScale(size);
  return go;
}

// --- pictures ------------------------------------------------------------------------------------

// Poured concrete in large slabs with dark joints and a few worn patches.
std::shared_ptr<Texture> FloorPicture() {
  Canvas2D c(256, 256, {0.78f, 0.78f, 0.77f, 1});
  c.Rect({0.1f, 0.55f}, {0.42f, 0.8f}, {0.74f, 0.74f, 0.73f, 1});
  c.Rect({0.58f, 0.12f}, {0.9f, 0.36f}, {0.81f, 0.81f, 0.8f, 1});
  c.Circle({0.7f, 0.7f}, 0.12f, {0.72f, 0.72f, 0.71f, 1});
  const Color joint{0.42f, 0.42f, 0.42f, 1};
  c.Rect({0, 0}, {1, 0.012f}, joint);
  c.Rect({0, 0.5f}, {1, 0.508f}, joint);
  c.Rect({0, 0}, {0.012f, 1}, joint);
  c.Rect({0.5f, 0}, {0.508f, 1}, joint);
  auto t = c.ToTexture();
  t->name = "hangar/floor";
  return t;
}

// Ribbed wall cladding: light and dark vertical bands.
std::shared_ptr<Texture> CladdingPicture() {
  Canvas2D c(128, 128, {0.8f, 0.82f, 0.86f, 1});
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i) / 8;
    c.Rect({x, 0}, {x + 0.03f, 1}, {0.55f, 0.57f, 0.62f, 1});
    c.Rect({x + 0.03f, 0}, {x + 0.045f, 1}, {0.95f, 0.96f, 0.98f, 1});
  }
  auto t = c.ToTexture();
  t->name = "hangar/cladding";
  return t;
}

// A soft round shadow: rings from dark in the middle to clear at the edge.
std::shared_ptr<Texture> ShadowPicture() {
  Canvas2D c(128, 128);
  constexpr int kRings = 14;
  for (int i = 0; i < kRings; ++i) {
    const float r = 0.5f * (1 - static_cast<float>(i) / kRings);
    c.Circle({0.5f, 0.5f}, r, {0, 0, 0, 0.07f});
  }
  auto t = c.ToTexture();
  t->name = "hangar/shadow";
  return t;
}

// --- the hall ------------------------------------------------------------------------------------

void BuildShell(Transform* hall) {
  const float width = kHallHalfWidth * 2;
  const float depth = kHallBack - kHallFront;
  const float midZ = (kHallBack + kHallFront) / 2;
  Box("Floor", Tiled("hangar/floor", {0.42f, 0.43f, 0.45f, 1}, 0.55f, {width / 8, depth / 8}), {0, -0.1f, midZ},
      {width, 0.2f, depth}, hall);
  auto cladding = Tiled("hangar/cladding", {0.5f, 0.55f, 0.62f, 1}, 0.2f, {depth / 6, 2});
  Box("Wall Left", cladding, {-kHallHalfWidth, kHallHeight / 2, midZ}, {0.4f, kHallHeight, depth}, hall);
  Box("Wall Right", cladding, {kHallHalfWidth, kHallHeight / 2, midZ}, {0.4f, kHallHeight, depth}, hall);
  Box("Wall Front", cladding, {0, kHallHeight / 2, kHallFront}, {width, kHallHeight, 0.4f}, hall);
  Box("Roof", Lit({0.13f, 0.14f, 0.17f, 1}, 0.1f), {0, kHallHeight + 0.2f, midZ}, {width, 0.4f, depth}, hall);

  // Steel frames: a column pair and a roof truss every few metres.
  auto steel = Lit({0.24f, 0.27f, 0.32f, 1}, 0.35f);
  for (float z = kHallFront + 6; z < kHallBack; z += 8) {
    for (float side : {-1.0f, 1.0f})
      Box("Column", steel, {side * (kHallHalfWidth - 0.6f), kHallHeight / 2, z}, {0.8f, kHallHeight, 0.8f}, hall);
    Box("Truss", steel, {0, kHallHeight - 1.2f, z}, {width, 0.7f, 0.5f}, hall);
    Box("Truss Chord", steel, {0, kHallHeight - 2.6f, z}, {width, 0.25f, 0.3f}, hall);
  }
  // Yellow-and-dark warning band along the foot of the walls.
  auto band = Lit({0.95f, 0.72f, 0.1f, 1}, 0.3f);
  for (float side : {-1.0f, 1.0f})
    Box("Wall Band", band, {side * (kHallHalfWidth - 0.25f), 0.5f, (kHallBack + kHallFront) / 2}, {0.1f, 1, depth}, hall);
}

// The doors at the far end: tall sliding leaves under a band of windows onto the daylight.
void BuildDoors(Transform* hall) {
  const Color leaves[] = {{0.62f, 0.67f, 0.74f, 1}, {0.56f, 0.6f, 0.68f, 1}};
  constexpr int kLeaves = 6;
  const float leafWidth = kHallHalfWidth * 2 / kLeaves;
  for (int i = 0; i < kLeaves; ++i) {
    const float x = -kHallHalfWidth + leafWidth * (static_cast<float>(i) + 0.5f);
    const float z = kHallBack - 0.3f * static_cast<float>(i % 2);
    Box("Door Leaf", Tiled("hangar/cladding", leaves[i % 2], 0.25f, {3, 2}), {x, 5.5f, z}, {leafWidth - 0.1f, 11, 0.3f},
        hall);
  }
  // The squadron's emblem painted large across the middle leaves.
  auto emblem = Material::Create("Contrail/UnlitTransparent");
  emblem->SetColor({0.95f, 0.8f, 0.35f, 0.85f});
  emblem->SetMainTexture(AssetRegistry<Texture>::Find("decal/wings"));
  Shape("Door Emblem", Primitives::Quad(7, 7), emblem, {0, 6, kHallBack - 0.75f}, hall);
  Box("Door Lintel", Lit({0.22f, 0.24f, 0.28f, 1}, 0.3f), {0, 11.4f, kHallBack - 0.4f}, {kHallHalfWidth * 2, 0.8f, 0.9f},
      hall);
  auto glass = Unlit(kWindow);
  auto mullion = Lit({0.2f, 0.22f, 0.26f, 1}, 0.2f);
  Box("Windows", glass, {0, 13.8f, kHallBack + 0.1f}, {kHallHalfWidth * 2, 3.6f, 0.1f}, hall);
  for (float x = -kHallHalfWidth + 3; x < kHallHalfWidth; x += 3)
    Box("Mullion", mullion, {x, 13.8f, kHallBack - 0.05f}, {0.25f, 3.6f, 0.2f}, hall);
  Box("Transom", mullion, {0, 13.8f, kHallBack - 0.05f}, {kHallHalfWidth * 2, 0.2f, 0.2f}, hall);
}

// Two rows of tubes hung from the trusses; the four over the stand light it.
void BuildTubes(Transform* hall) {
  auto tube = Unlit(kTubeColor);
  auto housing = Lit({0.3f, 0.32f, 0.36f, 1}, 0.2f);
  int n = 0;
  for (float z = kHallFront + 10; z < kHallBack - 2; z += 8) {
    for (float x : {-6.0f, 6.0f}) {
      GameObject* fitting = GameObject::Create("Fluorescent Tube " + std::to_string(++n), hall);
      fitting->transform().SetLocalPosition({x, kHallHeight - 3.4f, z});
      Box("Housing", housing, {0, 0.12f, 0}, {0.5f, 0.14f, 3.6f}, &fitting->transform());
      Box("Tube", tube, {0, 0, 0}, {0.16f, 0.12f, 3.4f}, &fitting->transform());
      const bool overStand = std::abs(z - kStandDistance) < 6;
      if (!overStand) continue;
      GameObject* lightObject = GameObject::Create("Tube Light", &fitting->transform());
      lightObject->transform().SetLocalPosition({0, -0.4f, 0});
      auto* light = lightObject->AddComponent<Light>();
      light->type = LightType::Point;
      light->color = kTubeLight;
      light->intensity = 0.95f;
      light->range = 20;
      // Old tubes: the left one is failing and stutters now and then, the right one barely.
      const bool failing = x < 0;
      auto* flicker = lightObject->AddComponent<flickeringLight>();
      flicker->flickeringLightStyle = flickeringLight::flickerinLightStyles::Fluorescent;
      flicker->FluorescentFlickerMax = light->intensity;
      flicker->FluorescentFlickerMin = failing ? 0.55f : 0.8f;
      flicker->FluorescentFlicerPercent = failing ? 0.96f : 0.995f;
    }
  }
}

// A storm lantern hung over the crates, its flame flickering and the lantern swaying a little
// on its wire: the one warm light in the hall.
void BuildLantern(Transform* hall) {
  GameObject* lantern = GameObject::Create("Lantern", hall);
  lantern->transform().SetLocalPosition({-13.4f, 3.6f, 23});
  auto dark = Lit({0.18f, 0.17f, 0.16f, 1}, 0.3f);
  constexpr float kWire = kHallHeight - 3.6f;
  Box("Lantern Wire", dark, {0, kWire / 2 + 0.35f, 0}, {0.03f, kWire, 0.03f}, &lantern->transform());
  Box("Lantern Cap", dark, {0, 0.36f, 0}, {0.44f, 0.12f, 0.44f}, &lantern->transform());
  Shape("Lantern Glass", Primitives::Cylinder(0.18f, 0.56f, 12), Unlit({1.0f, 0.72f, 0.38f, 1}), {0, 0, 0},
        &lantern->transform());
  Box("Lantern Base", dark, {0, -0.31f, 0}, {0.38f, 0.07f, 0.38f}, &lantern->transform());
  auto* wiggle = lantern->AddComponent<LightWiggleScript>();
  wiggle->frequency = 0.3f;
  wiggle->amplitude = 0.05f;

  GameObject* flame = GameObject::Create("Lantern Light", &lantern->transform());
  flame->transform().SetLocalPosition({0, -0.1f, 0});
  auto* light = flame->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = {1.0f, 0.62f, 0.3f, 1};
  auto* flicker = flame->AddComponent<flickeringLight>();
  flicker->campfireMethod = flickeringLight::campfireMethods::Both;
  flicker->campfireIntesityStyle = flickeringLight::campfireIntesityStyles::Sine;
  flicker->CampfireIntensityBaseValue = 1.2f;
  flicker->CampfireIntensityFlickerValue = 0.4f;
  flicker->CampfireSineCycleIntensitySpeed = 9;
  flicker->CampfireRangeBaseValue = 10;
  flicker->CampfireRangeFlickerValue = 1;
  light->intensity = flicker->CampfireIntensityBaseValue;
  light->range = flicker->CampfireRangeBaseValue;
}

// Things that make it a working hangar: tool cabinets, crates, drums and a stair ladder.
void BuildProps(Transform* hall) {
  auto red = Lit({0.72f, 0.12f, 0.1f, 1}, 0.5f);
  auto wood = Lit({0.55f, 0.42f, 0.27f, 1}, 0.1f);
  auto blue = Lit({0.12f, 0.3f, 0.62f, 1}, 0.4f);
  auto yellow = Lit({0.9f, 0.7f, 0.12f, 1}, 0.4f);
  auto steel = Lit({0.5f, 0.53f, 0.57f, 1}, 0.6f);
  for (int i = 0; i < 3; ++i)
    Box("Tool Cabinet", red, {-kHallHalfWidth + 1.2f, 0.9f, 8 + 1.3f * static_cast<float>(i)}, {1.2f, 1.8f, 1.2f},
        hall);
  Box("Crate", wood, {-16, 0.8f, 24}, {1.6f, 1.6f, 1.6f}, hall);
  Box("Crate", wood, {-14.2f, 0.7f, 24.4f}, {1.4f, 1.4f, 1.4f}, hall);
  Box("Crate", wood, {-15.3f, 2.3f, 24.2f}, {1.3f, 1.4f, 1.3f}, hall)->transform().SetLocalRotation(Quat::Euler(0, 20, 0));
  for (int i = 0; i < 4; ++i)
    Shape("Drum", Primitives::Cylinder(0.45f, 1.3f, 16), i % 2 ? yellow : blue,
          {15.0f + 1.0f * static_cast<float>(i % 2), 0.65f, 20.0f + 1.0f * static_cast<float>(i / 2)}, hall);
  // A wheeled stair: a frame with steps, parked by the right wall.
  GameObject* stair = GameObject::Create("Service Stair", hall);
  stair->transform().SetLocalPosition({13, 0, 9});
  stair->transform().SetLocalRotation(Quat::Euler(0, -35, 0));
  for (int i = 0; i < 6; ++i) {
    const float f = static_cast<float>(i);
    Box("Step", steel, {0, 0.4f + 0.45f * f, 0.5f * f}, {1.2f, 0.08f, 0.45f}, &stair->transform());
  }
  for (float x : {-0.65f, 0.65f})
    Box("Stringer", yellow, {x, 1.5f, 1.3f}, {0.08f, 0.12f, 3.6f}, &stair->transform())
        ->transform()
        .SetLocalRotation(Quat::Euler(-42, 0, 0));
  // Floor markings: a lane to the doors.
  auto paint = Lit({0.9f, 0.75f, 0.15f, 1}, 0.3f);
  for (float x : {-7.5f, 7.5f}) Box("Lane Line", paint, {x, 0.01f, 26}, {0.25f, 0.02f, 22}, hall);
}

// The display stand: a dark base with a glowing rim and the turntable that carries the plane.
HangarPlane* BuildStand(Transform* hall) {
  GameObject* standObject = GameObject::Create("Stand", hall);
  standObject->transform().SetLocalPosition({0, 0, kStandDistance});
  Transform* stand = &standObject->transform();
  GameObject* base = Shape("Stand Base", Primitives::Cylinder(kStandRadius + 0.4f, 0.3f, 48),
                           Lit({0.1f, 0.11f, 0.13f, 1}, 0.7f), {0, 0.15f, 0}, stand);
  GameObject* rim = Shape("Stand Rim", Primitives::Torus(kStandRadius + 0.42f, 0.06f, 64, 6), Unlit({0.35f, 0.8f, 1, 1}),
                          {0, 0.28f, 0}, stand);
  rim->transform().SetLocalRotation(Quat::Euler(90, 0, 0));
  GameObject* ring = Shape("Safety Ring", Primitives::Torus(kStandRadius + 1.6f, 0.12f, 64, 4),
                           Lit({0.9f, 0.75f, 0.15f, 1}, 0.3f), {0, 0.0f, 0}, stand);
  ring->transform().SetLocalRotation(Quat::Euler(90, 0, 0));
  ring->transform().SetLocalScale({1, 1, 0.1f});

  GameObject* turntableObject = GameObject::Create("Turntable", stand);
  Transform* turntable = &turntableObject->transform();
  turntable->SetLocalPosition({0, 0.3f, 0});
  turntable->SetLocalRotation(Quat::Euler(0, 215, 0));  // the front three-quarter first
  Shape("Turntable Top", Primitives::Cylinder(kStandRadius, 0.2f, 48), Lit({0.24f, 0.25f, 0.29f, 1}, 0.8f),
        {0, 0.1f, 0}, turntable);
  GameObject* shadow = Shape("Plane Shadow", Primitives::Plane(8, 9), nullptr, {0, 0.21f, 0}, turntable);
  auto shadowMat = Material::Create("Contrail/UnlitTransparent");
  shadowMat->SetColor({1, 1, 1, 1});
  shadowMat->SetMainTexture(AssetRegistry<Texture>::Find("hangar/shadow"));
  shadow->GetComponent<MeshRenderer>()->SetSharedMaterial(shadowMat);
  Shape("Pylon", Primitives::Cylinder(0.18f, kPlaneHeight - 0.6f, 12), Lit({0.6f, 0.63f, 0.68f, 1}, 0.7f),
        {0, (kPlaneHeight - 0.3f) / 2, 0}, turntable);

  GameObject* model = GameObject::Create("Plane Model", turntable);
  model->transform().SetLocalPosition({0, kPlaneHeight - 0.3f, 0});
  auto* modelRenderer = model->AddComponent<MeshRenderer>();
  // Painted as the battle paints its planes: the paint material's shader, its values replaced.
  modelRenderer->SetSharedMaterial(Material::Create("Contrail/Plane", "hangar/plane"));

  // A warm light low in front lifts the nose and belly out of the tubes' shade.
  GameObject* fill = GameObject::Create("Stand Fill Light", stand);
  fill->transform().SetLocalPosition({0, 1.4f, -6});
  auto* fillLight = fill->AddComponent<Light>();
  fillLight->type = LightType::Point;
  fillLight->color = {1.0f, 0.86f, 0.7f, 1};
  fillLight->intensity = 0.55f;
  fillLight->range = 12;

  auto* plane = standObject->AddComponent<HangarPlane>();
  plane->rnd = base->GetComponent<MeshRenderer>();
  plane->mf = modelRenderer;
  plane->turntable = turntable;
  return plane;
}
}  // namespace

HangarSet BuildHangarSet(const Vector3& eye, float yawDegrees) {
  GameObject* root = GameObject::Create("HangarScene");
  root->SetActive(false);
  root->transform().SetPosition({eye.x, eye.y - kGalleryHeight, eye.z});
  root->transform().SetRotation(Quat::Euler(0, yawDegrees, 0));
  root->AddComponent<HangarLook>();
  Transform* hall = &root->transform();
  BuildShell(hall);
  BuildDoors(hall);
  BuildTubes(hall);
  BuildProps(hall);
  BuildLantern(hall);

  // Daylight from the high windows, falling towards the viewer: it glints on the paint.
  GameObject* daylight = GameObject::Create("Window Light", hall);
  daylight->transform().SetLocalRotation(Quat::LookRotation(Vec3::Normalized({0.25f, -0.8f, -0.55f})));
  auto* sun = daylight->AddComponent<Light>();
  sun->color = {0.86f, 0.9f, 1.0f, 1};
  sun->intensity = 0.6f;

  HangarSet set;
  set.root = root;
  set.stand = BuildStand(hall);
  return set;
}

namespace {
// Turns the catalogue's models on the stand in turn, each shown for two seconds, so one run
// shows the hall with every plane: screenshots at 1, 3, 5, ...
class ModelCycle : public Behaviour {
 public:
  HangarPlane* stand = nullptr;
  void Update() override {
    size_t count = 0;
    const CataloguePlane* planes = CataloguePlanes(count);
    const size_t i = static_cast<size_t>(Time::time / 2) % count;
    if (i == shown_) return;
    shown_ = i;
    const std::string key = planes[i].key;
    stand->SetModel(AssetRegistry<Mesh>::Find("mesh/" + key));
    if (auto paint = AssetRegistry<Material>::Find("paint/" + key + "_stripes")) stand->ApplyPaintJob(*paint);
    stand->SetTint({0.85f, 0.2f, 0.15f, 1});
    stand->SetDecal(AssetRegistry<Texture>::Find("decal/star"));
  }

 private:
  size_t shown_ = ~size_t{0};
};

void BuildHangarSetScene() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 1.6f, 0});
  camera->transform().SetRotation(Quat::Euler(12, 0, 0));
  camera->AddComponent<Camera>();
  HangarSet set = BuildHangarSet({0, 1.6f, 0}, 0);
  set.root->SetActive(true);
  GameObject::Create("Model Cycle")->AddComponent<ModelCycle>()->stand = set.stand;
}
}  // namespace

void RegisterHangarSet() {
  AssetRegistry<Texture>::RegisterFactory("hangar/floor", FloorPicture);
  AssetRegistry<Texture>::RegisterFactory("hangar/cladding", CladdingPicture);
  AssetRegistry<Texture>::RegisterFactory("hangar/shadow", ShadowPicture);
  SceneManager::Register("HangarSet", 210, BuildHangarSetScene);
}
