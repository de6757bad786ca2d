#include "content/templates/CombatMarks.h"

#include "content/pictures/Canvas2D.h"
#include "content/templates/Sounds.h"
#include "content/templates/UiKit.h"
#include "plane/ArenaBoundary.h"
#include "plane/TargetFinder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/CombatHud.h"

namespace {
const Color kShadow{0, 0, 0, 0.55f};
const Color kWhite{1, 1, 1, 1};

void RegisterPicture(const char* id, int size, void (*paint)(Canvas2D&)) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, size, paint] {
    Canvas2D c(size, size);
    paint(c);
    auto t = c.ToTexture();
    t->name = id;
    return t;
  });
}

// The marks are painted white on a dark outline and tinted when drawn, so one picture serves
// every colour and each reads against sky and ground alike.

// A broken ring with a centre dot: the gap lets the lead marker show through it.
void Aim(Canvas2D& c) {
  c.Ring({0.5f, 0.5f}, 0.30f, 0.44f, kShadow);
  c.Ring({0.5f, 0.5f}, 0.33f, 0.41f, kWhite);
  for (float sx : {-1.0f, 1.0f}) {
    c.Rect({0.5f + sx * 0.5f - 0.02f * (sx + 1), 0.475f}, {0.5f + sx * 0.5f + 0.02f * (1 - sx), 0.525f}, kShadow);
    c.Rect({0.5f - 0.03f, 0.5f + sx * 0.36f - 0.03f}, {0.5f + 0.03f, 0.5f + sx * 0.36f + 0.03f}, kShadow);
  }
  c.Rect({0.02f, 0.485f}, {0.2f, 0.515f}, kWhite);
  c.Rect({0.8f, 0.485f}, {0.98f, 0.515f}, kWhite);
  c.Circle({0.5f, 0.5f}, 0.06f, kShadow);
  c.Circle({0.5f, 0.5f}, 0.035f, kWhite);
}

// A diamond outline with a dot: where to put the reticle to hit.
void Lead(Canvas2D& c) {
  c.Polygon({{0.5f, 0.02f}, {0.98f, 0.5f}, {0.5f, 0.98f}, {0.02f, 0.5f}}, kShadow);
  c.Polygon({{0.5f, 0.1f}, {0.9f, 0.5f}, {0.5f, 0.9f}, {0.1f, 0.5f}}, kWhite);
  c.Polygon({{0.5f, 0.26f}, {0.74f, 0.5f}, {0.5f, 0.74f}, {0.26f, 0.5f}}, kShadow);
  c.Circle({0.5f, 0.5f}, 0.08f, kWhite);
}

// A chevron pointing right, towards the enemy.
void Arrow(Canvas2D& c) {
  c.Polygon({{0.98f, 0.5f}, {0.1f, 0.04f}, {0.32f, 0.5f}, {0.1f, 0.96f}}, kShadow);
  c.Polygon({{0.9f, 0.5f}, {0.18f, 0.14f}, {0.36f, 0.5f}, {0.18f, 0.86f}}, kWhite);
}

// A heavy wedge pointing right, towards the threat.
void Threat(Canvas2D& c) {
  c.Polygon({{0.98f, 0.5f}, {0.04f, 0.06f}, {0.04f, 0.94f}}, kShadow);
  c.Polygon({{0.88f, 0.5f}, {0.12f, 0.16f}, {0.12f, 0.84f}}, kWhite);
  c.Rect({0.3f, 0.44f}, {0.56f, 0.56f}, kShadow);
}

Text* Caption(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset, int fontSize,
              const Color& color) {
  GameObject* box = Element(parent, name, anchor, size, offset);
  return Label(box, name + " Text", "", fontSize, TextAnchor::MiddleCenter, color, FontStyle::Bold);
}
}  // namespace

void RegisterCombatMarkPictures() {
  RegisterPicture("hud/aim", 64, Aim);
  RegisterPicture("hud/lead", 64, Lead);
  RegisterPicture("hud/arrow", 64, Arrow);
  RegisterPicture("hud/threat", 64, Threat);
}

void BuildCombatMarks(GameObject* hudRoot) {
  GameObject* marks = Element(hudRoot, "Combat Marks", {0.5f, 0.5f}, {0, 0});
  auto* hud = marks->AddComponent<CombatHud>();
  hud->reticleSprite = AssetRegistry<Texture>::Find("hud/aim");
  hud->leadSprite = AssetRegistry<Texture>::Find("hud/lead");
  hud->arrowSprite = AssetRegistry<Texture>::Find("hud/arrow");
  hud->warningSprite = AssetRegistry<Texture>::Find("hud/threat");

  hud->distanceText = Caption(hudRoot, "Target Distance", {0, 0}, {120, 30}, {0, 0}, 20, {1.0f, 0.75f, 0.7f, 1});
  hud->distanceText->gameObject()->SetActive(false);

  // Under the plane and clear of the skill gauge's label below it.
  GameObject* warning = Element(hudRoot, "Warning", {0.5f, 0.5f}, {420, 44}, {0, -126});
  hud->warningGroup = warning->AddComponent<CanvasGroup>();
  hud->warningGroup->alpha = 0;
  hud->warningText = Label(warning, "Warning Text", "", 30, TextAnchor::MiddleCenter, {1.0f, 0.55f, 0.1f, 1},
                           FontStyle::Bold);

  GameObject* notice = RimmedPanel(hudRoot, "Arena Edge", {0.5f, 0.5f}, {460, 116}, {0, 150}, {1.0f, 0.55f, 0.1f, 0.7f},
                                   {0.03f, 0.05f, 0.09f, 0.72f});
  hud->noticeGroup = notice->AddComponent<CanvasGroup>();
  hud->noticeGroup->alpha = 0;
  Caption(notice, "Arena Edge Title", {0.5f, 1}, {440, 50}, {0, -8}, 34, kWhite)->text = "Return to the battle";
  hud->noticeCountdown = Caption(notice, "Arena Edge Countdown", {0.5f, 0}, {120, 54}, {0, 6}, 44, {1.0f, 0.75f, 0.3f, 1});
}

void AddCombatAwareness(GameObject* plane) {
  auto* finder = plane->AddComponent<TargetFinder>();
  finder->lockTone = AssetRegistry<AudioClip>::Find("weapon/lock_tone");
  finder->lockedTone = AssetRegistry<AudioClip>::Find("weapon/locked");
  finder->warningTone = AssetRegistry<AudioClip>::Find("hud/warning");
  // The cockpit's own source, heard flat in both ears like the HUD's sounds.
  GameObject* cockpit = GameObject::Create("Cockpit Tones", &plane->transform());
  auto* tones = cockpit->AddComponent<AudioSource>();
  tones->playOnAwake = false;
  tones->spatialBlend = 0;
  tones->outputAudioMixerGroup = MixerGroup("FX");
  finder->toneSource = tones;
  plane->AddComponent<ArenaBoundary>();
}
