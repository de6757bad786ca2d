#include "content/templates/RadarTemplate.h"

#include <cmath>
#include <vector>

#include "content/pictures/Canvas2D.h"
#include "plane/RadarSystem.h"
#include "plane/SideColours.h"
#include "plane/ThreeDIndicator.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/xr/VrRuntime.h"
#include "ui/HudUI.h"

namespace {
constexpr float kMarkerSize = 16;  // metres across: rings a plane seen from any side
constexpr int kRadarSize = 240;    // pixels
// World metres per radar pixel: the radar shows 720 m around the player. Icons are drawn at
// their picture's size divided by the scale, so they are painted that much larger.
constexpr float kRadarScale = 6;
constexpr int kIconSize = 60;

void RegisterPicture(const char* id, int size, void (*paint)(Canvas2D&)) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, size, paint] {
    Canvas2D c(size, size);
    paint(c);
    auto t = c.ToTexture(false);
    t->name = id;
    return t;
  });
}

// The face draws over the icons: a clear middle with range rings, a cross and a rim.
void Face(Canvas2D& c) {
  const Color line{0.55f, 1.0f, 0.7f, 0.55f};
  c.Ring({0.5f, 0.5f}, 0.485f, 0.5f, {0.55f, 1.0f, 0.7f, 0.9f});
  c.Ring({0.5f, 0.5f}, 0.33f, 0.338f, line);
  c.Ring({0.5f, 0.5f}, 0.165f, 0.173f, line);
  c.Rect({0.497f, 0.02f}, {0.503f, 0.98f}, {0.55f, 1.0f, 0.7f, 0.3f});
  c.Rect({0.02f, 0.497f}, {0.98f, 0.503f}, {0.55f, 1.0f, 0.7f, 0.3f});
}

// Under the icons: a dark disc, so that a bright cloud behind the radar does not wash out its
// rings and blips.
void Back(Canvas2D& c) { c.Circle({0.5f, 0.5f}, 0.49f, {0.03f, 0.05f, 0.09f, 0.7f}); }

// A north-pointing arrow: red tip up, pale tail down.
void Compass(Canvas2D& c) {
  c.Polygon({{0.5f, 0.95f}, {0.62f, 0.5f}, {0.38f, 0.5f}}, {1.0f, 0.3f, 0.25f, 1});
  c.Polygon({{0.5f, 0.05f}, {0.38f, 0.5f}, {0.62f, 0.5f}}, {0.9f, 0.92f, 0.95f, 0.9f});
  c.Circle({0.5f, 0.5f}, 0.08f, {0.15f, 0.2f, 0.25f, 1});
}

void AllyIcon(Canvas2D& c) {
  c.Circle({0.5f, 0.5f}, 0.48f, {0, 0, 0, 0.6f});
  c.Circle({0.5f, 0.5f}, 0.36f, SideColours::kAlly);
}

void EnemyIcon(Canvas2D& c) {
  c.Polygon({{0.5f, 0.98f}, {0.98f, 0.5f}, {0.5f, 0.02f}, {0.02f, 0.5f}}, {0, 0, 0, 0.6f});
  c.Polygon({{0.5f, 0.86f}, {0.86f, 0.5f}, {0.5f, 0.14f}, {0.14f, 0.5f}}, SideColours::kEnemy);
}
// The radar is part of the HUD: it shows while the HUD does, so not under the pause and
// results pages, and never with a headset, where a screen overlay would float over one eye.
class RadarWithHud final : public Behaviour {
 public:
  RadarSystem* radar = nullptr;  // on the same object

  void LateUpdate() override {
    if (!radar) return;
    const HudUI* hud = HudUI::instance;
    const CanvasGroup* group = hud ? hud->hudCanvas.get() : nullptr;
    radar->Show = !VrRuntime::Current().headsetPresent() && (!group || group->alpha > 0);
  }
};
}  // namespace

void RegisterRadarTemplate() {
  RegisterPicture("radar/face", kRadarSize, Face);
  RegisterPicture("radar/back", kRadarSize, Back);
  RegisterPicture("radar/compass", 36, Compass);
  RegisterPicture("radar/ally", kIconSize, AllyIcon);
  RegisterPicture("radar/enemy", kIconSize, EnemyIcon);
}

ThreeDIndicator* AddLockOnMarker(GameObject* plane) {
  // Under the plane's visible part, so that it goes when a dead plane is hidden.
  Transform* visual = plane->transform().Find("Visual");
  GameObject* quad = GameObject::Create("LockOnMarker", visual ? visual : &plane->transform());
  auto* renderer = quad->AddComponent<MeshRenderer>();
  renderer->mesh = Primitives::Quad(kMarkerSize, kMarkerSize);
  static std::shared_ptr<Material> shared = Material::Create("Contrail/LockOn", "lock-on marker");
  renderer->SetSharedMaterial(shared);
  auto* marker = plane->AddComponent<ThreeDIndicator>();
  marker->primaryWeapon.rend = renderer;
  marker->billboardTransform = &quad->transform();
  return marker;
}

RadarSystem* AddRadar(GameObject* plane) {
  GameObject* go = GameObject::Create("Radar", &plane->transform());
  auto* radar = go->AddComponent<RadarSystem>();
  radar->Size = kRadarSize;
  radar->Scale = kRadarScale;
  radar->Distance = kRadarSize / 2.0f;  // times the scale: out to the radar's rim
  radar->Alpha = 0.85f;
  radar->PositionAlignment = RadarAlignment::RightTop;
  radar->PositionOffset = {-24, 120};  // under the settings button
  radar->MapRotation = true;
  radar->EnemyTag = {"Ally", "Enemy"};
  radar->Navtexture = {AssetRegistry<Texture>::Find("radar/ally"), AssetRegistry<Texture>::Find("radar/enemy")};
  radar->NavBG = AssetRegistry<Texture>::Find("radar/face");
  radar->NavBack = AssetRegistry<Texture>::Find("radar/back");
  radar->NavCompass = AssetRegistry<Texture>::Find("radar/compass");
  go->AddComponent<RadarWithHud>()->radar = radar;
  return radar;
}
