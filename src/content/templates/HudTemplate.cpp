/*
 * Builds the battle and race HUDs as object hierarchies registered as templates, then places live
 * copies of them. BuildHudBase makes the canvas and the parts both HUDs share, and fills the HUD
 * component's fields with pointers to them; BuildBattleHud and BuildRaceHud add their own parts to
 * the same root. Pictures are registered as factories under string ids, which the builders look
 * up, so registration has to come before a template is built. Whether the canvas is a screen or a
 * world one is settled while building, and PlaceHud later reads that choice from the canvas. With
 * a headset and no rig yet, the HUD hangs on a mount that polls the game manager for its camera
 * and then moves onto it.
 */
#include "content/templates/HudTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/pictures/Canvas2D.h"
#include "content/templates/CombatMarks.h"
#include "content/templates/Sounds.h"
#include "content/templates/UiKit.h"
#include "content/templates/UiStyle.h"
#include "game/GameManager.h"
#include "input/VRInteractiveItem.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/FlightView.h"
#include "plane/GazeCameraManager.h"
#include "plane/SideColours.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Material.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/xr/VrRuntime.h"
#include "race/RaceHudUI.h"
#include "ui/BattleHudUI.h"
#include "ui/CombatHud.h"
#include "ui/SkillGauge.h"
#include "ui/UiEffect.h"

namespace {
// Reading distance of the headset HUD and the size of one canvas unit there: 1280 x 720
// units make a 1.5 m x 0.86 m panel 1.4 m ahead, about 57 degrees across.
constexpr float kRigDistance = 1.4f;
// Shared by the HUD and reticle canvases, so one unit has the same physical size on both: 1280
// units make 1280 x 0.0012 = 1.54 m. Changing it also changes how large the reticle looks.
constexpr float kWorldUnitsPerPixel = 0.0012f;
// Taller than the screen's: the chase view puts the plane just below the middle, and the
// weapon buttons at the bottom edge must clear it rather than sit on its wings.
constexpr float kHeadsetHudHeight = 1040;
// The gaze reticle: just nearer than the HUD, and drawn after every page.
constexpr float kReticleDistance = 1.3f;
// In canvas units: 28 x 0.0012 is about 3.4 cm, which at 1.3 m covers roughly 1.5 degrees of the
// view.
constexpr float kReticleSize = 28;
constexpr int kReticleSortingOrder = 100;  // over the pause and results pages too

using UiStyle::kEnemy, UiStyle::kGaze, UiStyle::kReady, UiStyle::kReload;
constexpr const Color& kPlate = UiStyle::kHudPlate;
constexpr const Color& kRim = UiStyle::kHudRim;
constexpr const Color& kFigure = UiStyle::kHudFigure;

std::shared_ptr<Texture> Sprite(const char* id) { return AssetRegistry<Texture>::Find(id); }

// --- pictures --------------------------------------------------------------------------------
void RegisterPicture(const char* id, int size, void (*paint)(Canvas2D&)) {
  // The lambda keeps the `id` pointer, not a copy of the characters, so callers must pass a string
  // that outlives the registry entry, as the literals below do. Painting happens when the factory
  // is run, not here.
  AssetRegistry<Texture>::RegisterFactory(id, [id, size, paint] {
    Canvas2D c(size, size);
    paint(c);
    auto t = c.ToTexture();
    t->name = id;
    return t;
  });
}

void Disc(Canvas2D& c) {
  // The pale circle goes down first and the dark one over it, which leaves a rim 0.49 - 0.45 =
  // 0.04 of the picture wide, about 5 pixels at 128.
  c.Circle({0.5f, 0.5f}, 0.49f, {1, 1, 1, 0.35f});
  c.Circle({0.5f, 0.5f}, 0.45f, {0.03f, 0.05f, 0.09f, 1});
}
void Ring(Canvas2D& c) { c.Ring({0.5f, 0.5f}, 0.38f, 0.48f, kFigure); }
// A white ring in a dark one: seen against sky, ground and the pages' buttons alike.
void Reticle(Canvas2D& c) {
  // The dark band runs from 0.26 to 0.49 and the light one from 0.32 to 0.43, so 0.06 of dark
  // stays visible on both the inner and the outer side.
  c.Ring({0.5f, 0.5f}, 0.26f, 0.49f, {0, 0, 0, 0.6f});
  c.Ring({0.5f, 0.5f}, 0.32f, 0.43f, kFigure);
}
void Glow(Canvas2D& c) {
  // The soft edge comes from overlap: radii shrink from 0.48 to 0.48 - 7 x 0.055 = 0.095, so the
  // centre is covered eight times and the outermost band once.
  for (int i = 0; i < 8; ++i) c.Circle({0.5f, 0.5f}, 0.48f - 0.055f * static_cast<float>(i), {1, 1, 1, 0.14f});
}
void Health(Canvas2D& c) {
  const Color red{1.0f, 0.3f, 0.3f, 1};
  // Both light bars are drawn before either red one. Painting bar by bar would lay the second
  // light bar across the red of the first and break up the cross.
  c.Rect({0.34f, 0.08f}, {0.66f, 0.92f}, kFigure);
  c.Rect({0.08f, 0.34f}, {0.92f, 0.66f}, kFigure);
  c.Rect({0.39f, 0.13f}, {0.61f, 0.87f}, red);
  c.Rect({0.13f, 0.39f}, {0.87f, 0.61f}, red);
}
void Shield(Canvas2D& c) {
  // `g` pushes the outline outwards, so the same shape serves as rim and body: with 0.04 the right
  // side moves from 0.86 to 0.90 and the bottom tip from 0.04 to 0. The larger one must be painted
  // first.
  auto shape = [](float g) {
    return std::vector<Vector2>{{0.5f, 0.04f - g}, {0.86f + g, 0.34f}, {0.86f + g, 0.82f + g}, {0.5f, 0.94f + g},
                                {0.14f - g, 0.82f + g}, {0.14f - g, 0.34f}};
  };
  c.Polygon(shape(0.04f), kFigure);
  c.Polygon(shape(0), {0.35f, 0.7f, 1.0f, 1});
  c.Polygon({{0.5f, 0.16f}, {0.74f, 0.38f}, {0.74f, 0.76f}, {0.5f, 0.84f}}, {0.6f, 0.85f, 1.0f, 1});
}
void Gear(Canvas2D& c) {
  for (int i = 0; i < 8; ++i) {
    // Eight teeth, 45 degrees apart. `d` points outwards along the tooth and `n` is at right
    // angles to it, so each tooth is a quad that narrows from a half-width of 0.08 to 0.07.
    const float a = Mathf::PI * 2 * static_cast<float>(i) / 8;
    const Vector2 d{std::cos(a), std::sin(a)};
    const Vector2 n{-d.y, d.x};
    const Vector2 o{0.5f, 0.5f};
    c.Polygon({o + d * 0.2f - n * 0.08f, o + d * 0.46f - n * 0.07f, o + d * 0.46f + n * 0.07f, o + d * 0.2f + n * 0.08f},
              kFigure);
  }
  // The body's radius of 0.33 hides the tooth roots at 0.2, so no gaps show between them. The
  // centre is not cut out but painted in the dark of the Disc picture, and so passes for a hole
  // when the gear lies on that disc.
  c.Circle({0.5f, 0.5f}, 0.33f, kFigure);
  c.Circle({0.5f, 0.5f}, 0.14f, {0.03f, 0.05f, 0.09f, 1});
}
// An arrow pointing up, for the way to the next ring.
void Arrow(Canvas2D& c) {
  c.Polygon({{0.5f, 0.95f}, {0.9f, 0.5f}, {0.64f, 0.5f}, {0.64f, 0.05f}, {0.36f, 0.05f}, {0.36f, 0.5f}, {0.1f, 0.5f}},
            kFigure);
}

// --- building --------------------------------------------------------------------------------
Image* Picture(GameObject* go, std::shared_ptr<Texture> sprite, const Color& color) {
  auto* image = go->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  // Pictures are decoration by default and must not catch the pointer in place of the control they
  // lie on. A part that is meant to be hit has to turn this back on, as the settings disc does.
  image->raycastTarget = false;
  return image;
}

// A dark plate with a light rim, drawn as two quads; the plate itself sits at `offset` and
// the rim reaches 2 units beyond it on every side.
GameObject* Plate(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
  const Vector2 outward = Vector2(1) - anchor * 2.0f;  // from the anchor towards the far side
  // The rim grows by 4 units but stays pinned at its anchor, so it has to shift 2 units back for
  // the plate to land on `offset`. At anchor {0.5, 1} `outward` is {0, -1}: an offset of -20
  // becomes -18, and the plate inside starts at -20 again.
  GameObject* rim = Element(parent, name, anchor, size + Vector2(4, 4), offset - Vector2(2, 2) * outward);
  Picture(rim, nullptr, kRim);
  GameObject* plate = Element(rim, "Plate", {0.5f, 0.5f}, size);
  Picture(plate, nullptr, kPlate);
  // The caller gets the inner plate, whose parent is the rim. A component meant to act on the
  // whole panel belongs on that parent, as with the best-lap group in BuildRaceHud.
  return plate;
}

// The text fills its parent, so position and size are set by the element passed in. With wrapping
// off, a value too long for the box stays on one line.
Text* Figure(GameObject* parent, const std::string& name, const std::string& s, int size, TextAnchor align) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  RectTransform::Of(*go).Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->fontStyle = FontStyle::Bold;
  t->alignment = align;
  t->wrap = false;
  t->color = kFigure;
  t->raycastTarget = false;
  return t;
}

// Adds a centred picture with a UiEffect and hands the effect back to be stored in the HUD's
// fields. It sits on the object it belongs to, so it moves with that object and is hidden with it.
UiEffect* Effect(GameObject* parent, const std::string& name, const char* picture, Vector2 size, const Color& color,
                 float duration, float startScale, float endScale) {
  GameObject* go = Element(parent, name, {0.5f, 0.5f}, size);
  Picture(go, Sprite(picture), color);
  auto* e = go->AddComponent<UiEffect>();
  e->duration = duration;
  e->startScale = startScale;
  e->endScale = endScale;
  return e;
}

// Fills `stat` in place. The gain and loss effects are children of the icon, not the plate, so
// they spread from the icon. `offset` is from the bottom left corner: armour at 24 with a height
// of 64 ends at 88, which leaves 12 units below health at 100, less the two rims.
void BuildStat(GameObject* root, HudUI::StatDisplay& stat, const std::string& name, const char* icon, Vector2 offset,
               const std::string& value, const Color& plus) {
  GameObject* plate = Plate(root, name, {0, 0}, {196, 64}, offset);
  GameObject* iconObject = Element(plate, name + " Icon", {0, 0.5f}, {44, 44}, {12, 0});
  stat.icon = Picture(iconObject, Sprite(icon), kFigure);
  stat.plusParticle = Effect(iconObject, name + " Plus", "hud/ring", {56, 56}, plus, 0.6f, 0.8f, 2.0f);
  stat.minusParticle = Effect(iconObject, name + " Minus", "hud/glow", {56, 56}, kEnemy, 0.4f, 0.8f, 1.6f);
  GameObject* valueObject = Element(plate, name + " Value", {1, 0.5f}, {120, 56}, {-14, 0});
  stat.txt = Figure(valueObject, name + " Value Text", value, 38, TextAnchor::MiddleRight);
}

void BuildWeapon(GameObject* root, HudUI::WeaponButton& weapon, const std::string& name, float x, const char* icon) {
  // The container is 136 high: the disc takes 28 to 132 from the bottom and the reload track 8 to
  // 18, so they do not touch. Containers are 112 wide and placed 128 apart, which leaves 16
  // between neighbours.
  GameObject* container = Element(root, name, {0.5f, 0}, {112, 136}, {x, 24});
  weapon.container = container;

  GameObject* disc = Element(container, name + " Plate", {0.5f, 1}, {104, 104}, {0, -4});
  Picture(disc, Sprite("hud/disc"), Color::White());
  weapon.readyParticle = Effect(disc, name + " Ready", "hud/ring", {104, 104}, kReady, 0.8f, 1.0f, 1.45f);

  GameObject* buttonObject = Element(disc, name + " Button", {0.5f, 0.5f}, {64, 64});
  Image* iconImage = Picture(buttonObject, Sprite(icon), kFigure);
  auto* button = buttonObject->AddComponent<Button>();
  // The button's own state colours are switched off because the decorator shows the states; with
  // both active they would compete over the same image.
  button->transition = Transition::None;
  auto* deco = buttonObject->AddComponent<VR_ButtonDecorator>();
  // The decorator is given the icon, not the disc, so the disabled look greys the icon and leaves
  // the plate as it is. Click works on scale and disable on colour, and WeaponState tells the two
  // apart by which one was applied last.
  deco->myButtonImage = iconImage;
  deco->click = {VR_ButtonDecorator::SEVisual::Scale, -0.18f, 0.12f};
  deco->disable = {VR_ButtonDecorator::SEVisual::ImageColor, 0, 0.15f, {0.42f, 0.45f, 0.52f, 0.75f}};
  weapon.weaponButton = deco;

  weapon.fireParticle = Effect(disc, name + " Fire", "hud/glow", {96, 96}, {1.0f, 0.9f, 0.6f, 1}, 0.25f, 0.7f, 1.5f);

  GameObject* track = Element(container, name + " Reload Track", {0.5f, 0}, {88, 10}, {0, 8});
  Picture(track, nullptr, {0, 0, 0, 0.7f});
  GameObject* fill = Element(track, name + " Reload", {0.5f, 0.5f}, {84, 6});
  Image* bar = Picture(fill, nullptr, kReload);
  // A filled image is cut off by its fill amount instead of being resized, so the bar keeps its
  // place in the track. At 84 x 6 inside 88 x 10 it leaves a dark border of 2 units all round.
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  weapon.fillBar = bar;
}

// Over the skill button's place: the skill's state in a word, a bar, and its icon dimmed
// while it charges (the button covers it once the skill is earned).
void BuildSkillGauge(GameObject* root, float x) {
  GameObject* gauge = Element(root, "Skill Gauge", {0.5f, 0}, {112, 136}, {x, 24});
  auto* g = gauge->AddComponent<SkillGauge>();
  // Lies exactly where the skill button's icon will be: 24 to 88 units below the container's top.
  // BuildWeapon gets there by another way, with a 64 unit icon centred in a 104 unit disc that
  // starts 4 down. Move one and the other must follow.
  GameObject* iconObject = Element(gauge, "Skill Gauge Icon", {0.5f, 1}, {64, 64}, {0, -24});
  g->icon = Picture(iconObject, Sprite("icon/skill_kestrel"), kFigure);
  // The positive offset lifts the track above the container's top edge, to 0 to 8 units, with the
  // label above it at 10 to 36. Both therefore stay clear of the button that later covers the
  // icon.
  GameObject* track = Element(gauge, "Skill Gauge Track", {0.5f, 1}, {88, 8}, {0, 8});
  Picture(track, nullptr, {0, 0, 0, 0.7f});
  GameObject* fill = Element(track, "Skill Gauge Bar", {0.5f, 0.5f}, {84, 4});
  Image* bar = Picture(fill, nullptr, kGaze);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  // Starts empty, so that no charge is shown before the gauge has been updated for the first time.
  bar->fillAmount = 0;
  g->bar = bar;
  GameObject* labelObject = Element(gauge, "Skill Gauge Label", {0.5f, 1}, {160, 26}, {0, 36});
  g->label = Figure(labelObject, "Skill Gauge Text", "", 20, TextAnchor::MiddleCenter);
}

// `anchorX` must be 0 or 1 and mirrors the layout: the halves cover 0 to 140 and 160 to 300 of the
// 300 unit board, with the divider at 149 to 151, and each stripe sits 10 units in from the outer
// edge.
void BuildScore(GameObject* board, BattleHudUI::Score& score, const std::string& name, float anchorX, const Color& side) {
  GameObject* half = Element(board, name, {anchorX, 0.5f}, {140, 64});
  GameObject* stripe = Element(half, name + " Stripe", {anchorX, 0.5f}, {6, 48}, {anchorX < 0.5f ? 10.0f : -10.0f, 0});
  Picture(stripe, nullptr, side);
  score.score = Figure(half, name + " Text", "0", 44, TextAnchor::MiddleCenter);
  score.baseColor = kFigure;
  score.scoredColor = {1.0f, 0.84f, 0.2f, 1};
  score.scoreParticle = Effect(half, name + " Flash", "hud/glow", {120, 80}, side, 0.35f, 0.8f, 1.4f);
}

// The canvas and the parts every match HUD shares: the health and armour read-outs, the
// settings button for gaze input, the countdown and its sounds. `root` receives the canvas.
template <class Hud>
Hud* BuildHudBase(const char* name, GameObject*& root) {
  // Asked once, while the hierarchy is being built. Copies carry the canvas mode with them, so a
  // headset that appears later does not change a HUD already built.
  const bool headset = VrRuntime::Current().headsetPresent();
  root = GameObject::Create(name);
  auto* canvas = root->AddComponent<Canvas>();
  if (headset) {
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldUnitsPerPixel = kWorldUnitsPerPixel;
    // A world canvas has no screen to take its size from, so it is set here: 1280 x 1040 units
    // make about 1.54 m x 1.25 m.
    RectTransform::Of(*root).sizeDelta = {1280, kHeadsetHudHeight};
  } else {
    canvas->referenceResolution = {1280, 720};
    // Weighs width and height equally when the 1280 x 720 layout is scaled to a screen of another
    // shape.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = 5;
  }
  auto* group = root->AddComponent<CanvasGroup>();
  auto* audio = root->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->outputAudioMixerGroup = MixerGroup("FX");
  auto* hud = root->AddComponent<Hud>();
  // Despite its name, this field takes the canvas group, through which the HUD can be faded as a
  // whole, and not the Canvas.
  hud->hudCanvas = group;

  BuildStat(root, hud->hpDisplay, "Health", "hud/health", {24, 100}, "100", kReady);
  BuildStat(root, hud->armDisplay, "Armour", "hud/armour", {24, 24}, "0", kGaze);

  GameObject* settings = Element(root, "Settings", {1, 1}, {76, 76}, {-24, -24});
  // The disc is the hit area for the whole button. The gear and the ring on top of it keep their
  // raycasts off, so a gaze at either still lands on the disc.
  Picture(settings, Sprite("hud/disc"), Color::White())->raycastTarget = true;
  GameObject* gear = Element(settings, "Gear", {0.5f, 0.5f}, {46, 46});
  Picture(gear, Sprite("hud/gear"), kFigure);
  GameObject* barObject = Element(settings, "Gaze Bar", {0.5f, 0.5f}, {76, 76});
  Image* bar = Picture(barObject, Sprite("hud/ring"), kGaze);
  // The ring gets a material of its own, since the progress is kept in the material; sharing one
  // would make other gaze bars fill along with it.
  bar->material = Material::Create("Contrail/UIProgress", "Gaze Ring");  // the button fills it
  bar->material->SetFloat("_Radial", 1);  // clockwise from the top
  settings->AddComponent<Button>()->transition = Transition::None;
  settings->AddComponent<VRInteractiveItem>();
  auto* settingsButton = settings->AddComponent<VR_ButtonDecorator>();
  settingsButton->selectionBar = bar;
  settingsButton->selectTime = 1.5f;
  settingsButton->hover = {VR_ButtonDecorator::SEVisual::Scale, 0.1f, 0.15f};
  settingsButton->click = {VR_ButtonDecorator::SEVisual::Scale, -0.1f, 0.15f};
  hud->settingsButton = settingsButton;

  GameObject* countdownObject = Element(root, "Countdown Group", {0.5f, 0.5f}, {400, 400}, {0, 40});
  hud->countdownGroup = countdownObject->AddComponent<CanvasGroup>();
  // The digit grows to a fixed 0.12 of its own size; this frame scales it back up so that
  // 0.12 shows the digit at its natural size.
  GameObject* frame = Element(countdownObject, "Countdown Frame", {0.5f, 0.5f}, {0, 0});
  // With a text scale of 0.12 the frame is scaled by about 8.33, so a 200 unit digit ends at 200 x
  // 0.12 x 8.33 = 200. Taking the factor from the HUD's constant keeps the two in step.
  frame->transform().SetLocalScale(Vector3(1.0f / HudUI::kCountdownTextScale));
  // The digit and its dark disc are one element, so that they grow and shrink together.
  GameObject* digit = Element(frame, "Countdown", {0.5f, 0.5f}, {200, 200});
  Picture(digit, Sprite("hud/disc"), Color::White());
  auto* digitText = digit->AddComponent<Text>();
  digitText->fontSize = 132;
  digitText->fontStyle = FontStyle::Bold;
  digitText->alignment = TextAnchor::MiddleCenter;
  digitText->wrap = false;
  digitText->color = kFigure;
  digitText->raycastTarget = false;
  hud->countdown = digitText;
  hud->threeSound = AssetRegistry<AudioClip>::Find("hud/beep");
  hud->twoSound = AssetRegistry<AudioClip>::Find("hud/beep");
  hud->oneSound = AssetRegistry<AudioClip>::Find("hud/beep");
  hud->goSound = {AssetRegistry<AudioClip>::Find("hud/go")};
  return hud;
}

GameObject* BuildBattleHud() {
  GameObject* root = nullptr;
  auto* hud = BuildHudBase<BattleHudUI>("BattleHUD", root);
  BuildWeapon(root, hud->mainWeapon, "Main Weapon", -128, "icon/gun");
  BuildWeapon(root, hud->secondWeapon, "Second Weapon", 0, "icon/missile");
  // Has the same x as the skill button and must be built before it: the button is then the later
  // child and is drawn over the gauge.
  BuildSkillGauge(root, 128);
  BuildWeapon(root, hud->skillWeapon, "Skill Weapon", 128, "icon/skill_kestrel");

  GameObject* board = Plate(root, "Scoreboard", {0.5f, 1}, {300, 72}, {0, -20});
  hud->scoreGroup = board->AddComponent<CanvasGroup>();
  GameObject* divider = Element(board, "Divider", {0.5f, 0.5f}, {2, 44});
  Picture(divider, nullptr, kRim);
  BuildScore(board, hud->allyScore, "Ally Score", 0, SideColours::kAlly);
  BuildScore(board, hud->enemyScore, "Enemy Score", 1, SideColours::kEnemy);
  BuildCombatMarks(root);
  return root;
}

// An alert: a banner with its words, faded as a whole through its own group.
Image* BuildAlert(GameObject* root, const std::string& name, const std::string& words, const Color& color) {
  // The alerts all land on the same spot, 150 units above the middle, so they can be read only one
  // at a time. Alpha starts at 0 and covers the words too, since they are children of the banner.
  GameObject* go = Element(root, name, {0.5f, 0.5f}, {520, 96}, {0, 150});
  go->AddComponent<CanvasGroup>()->alpha = 0;
  Image* banner = Picture(go, nullptr, kPlate);
  Text* t = Figure(go, name + " Text", words, 56, TextAnchor::MiddleCenter);
  t->color = color;
  return banner;
}

// Leaves the weapon fields of the HUD unset, so code that works on a plain HudUI has to expect
// null there, as WeaponState does.
GameObject* BuildRaceHud() {
  GameObject* root = nullptr;
  auto* hud = BuildHudBase<RaceHudUI>("RaceHUD", root);
  GameObject* timer = Plate(root, "Lap Timer", {0.5f, 1}, {240, 72}, {0, -20});
  hud->timer_CG = timer->AddComponent<CanvasGroup>();
  GameObject* icon = Element(timer, "Timer Icon", {0, 0.5f}, {40, 40}, {14, 0});
  hud->timerIcon = Picture(icon, Sprite("hud/ring"), kReload);
  GameObject* value = Element(timer, "Lap Time", {1, 0.5f}, {170, 64}, {-16, 0});
  hud->lapTimer = Figure(value, "Lap Time Text", "0.0", 44, TextAnchor::MiddleRight);
  // The timer's plate ends 20 + 72 = 92 units below the top edge, so starting at 104 leaves 12
  // between the two.
  GameObject* best = Plate(root, "Best Lap", {0.5f, 1}, {300, 44}, {0, -104});
  // On the rim, which holds the plate: the whole panel stays hidden until a first lap.
  hud->previousTime_CG = best->transform().parent()->gameObject()->AddComponent<CanvasGroup>();
  hud->previousTime_CG->alpha = 0;
  hud->timeToBeat = Figure(best, "Best Lap Text", "Fastest Lap: 0.0", 26, TextAnchor::MiddleCenter);
  hud->keepFlying = BuildAlert(root, "Keep Flying", "KEEP FLYING", kReady);
  hud->newFastest = BuildAlert(root, "New Fastest", "NEW FASTEST LAP", {1.0f, 0.84f, 0.2f, 1});
  hud->niceTry = BuildAlert(root, "Nice Try", "NICE TRY", kReload);
  hud->missedCheckpoint = BuildAlert(root, "Missed Checkpoint", "MISSED RING", kEnemy);
  hud->wrongWay = BuildAlert(root, "Wrong Way", "WRONG WAY", kEnemy);
  // A child of the wrong-way banner, so it appears and fades with it. It hangs 12 to 84 units
  // below the banner's lower edge.
  GameObject* arrow = Element(hud->wrongWay->gameObject(), "Wrong Way Arrow", {0.5f, 0}, {72, 72}, {0, -84});
  hud->wrongWayArrow = Picture(arrow, Sprite("hud/arrow"), kEnemy);
  return root;
}

// The gaze pointer's mark at the centre of the view: a small ring just in front of the HUD,
// turning with the head.
void AddGazeReticle(Transform& head) {
  GameObject* go = GameObject::Create("GazeReticle", &head);
  go->SetActive(false);  // woken once its parts are in place
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldUnitsPerPixel = kWorldUnitsPerPixel;
  canvas->sortingOrder = kReticleSortingOrder;
  RectTransform::Of(*go).sizeDelta = {kReticleSize, kReticleSize};
  go->transform().SetLocalPosition({0, 0, kReticleDistance});
  Image* ring = Picture(Element(go, "Reticle", {0.5f, 0.5f}, {kReticleSize, kReticleSize}), Sprite("hud/reticle"),
                        Color::White());
  // The manager receives its ring while the object is still inactive, so it does not wake without
  // one.
  go->AddComponent<GazeCameraManager>()->reticle = ring;
  go->SetActive(true);
}

// Boards the match camera's rig: the chase camera is made with the player's plane, after
// the arena and its HUD were built.
class HeadsetRigMount final : public Behaviour {
 public:
  // Tries again each frame until the game manager exists and has a camera. It then does its work
  // once and switches itself off; running on would add another reticle every frame.
  void LateUpdate() override {
    const GameManager* gm = GameManager::gm_instance;
    GameObject* camera = gm ? gm->cameraInstance.get() : nullptr;
    if (!camera) return;
    FlightView* view = camera->GetComponentInChildren<FlightView>();
    // The dolly is preferred over the camera object when the flight view has one. Children of this
    // mount, the HUD among them, keep their local offsets, so the HUD ends up 1.4 m ahead of
    // whichever was chosen.
    Transform* rig = view && view->dolly ? view->dolly : &camera->transform();
    transform().SetParent(rig, false);
    transform().SetLocalPosition(Vec3::zero);
    transform().SetLocalRotation(Quat::identity);
    // The reticle goes on the view and not on the rig, because it must follow the head while the
    // HUD stays with the rig. Without a flight view none is made.
    if (view) AddGazeReticle(view->transform());
    SetEnabled(false);
  }
};

// Accepts a weapon with no parts: `shown` and both effects then read false, `fill` is JSON null
// and `look` is "none".
nlohmann::json WeaponState(const HudUI::WeaponButton& w) {
  nlohmann::json out;
  const GameObject* container = w.container.get();
  out["shown"] = container && container->activeSelf();
  const Image* bar = w.fillBar.get();
  out["fill"] = bar ? Snapshot::Num(bar->fillAmount) : nlohmann::json();
  const VR_ButtonDecorator* b = w.weaponButton.get();
  // Compares addresses, not contents: `lastEffect` points at one of the decorator's own effects,
  // so two effects with equal settings are still told apart. Whatever is neither disable nor
  // click, including no effect yet, reads as "ready".
  const char* look = "ready";
  if (!b) look = "none";
  else if (b->lastEffect == &b->disable) look = "disabled";
  else if (b->lastEffect == &b->click) look = "clicked";
  out["look"] = look;
  const UiEffect* ready = w.readyParticle.get();
  out["ready_effect"] = ready && ready->isPlaying();
  const UiEffect* fire = w.fireParticle.get();
  out["fire_effect"] = fire && fire->isPlaying();
  return out;
}
}  // namespace

void RegisterBattleHudTemplate() {
  RegisterPicture("hud/disc", 128, Disc);
  RegisterPicture("hud/ring", 128, Ring);
  RegisterPicture("hud/reticle", 64, Reticle);
  RegisterPicture("hud/glow", 64, Glow);
  RegisterPicture("hud/health", 64, Health);
  RegisterPicture("hud/armour", 64, Shield);
  RegisterPicture("hud/gear", 64, Gear);
  RegisterPicture("hud/arrow", 64, Arrow);
  RegisterCombatMarkPictures();
  Template::Register(kBattleHudTemplate, BuildBattleHud);
  Template::Register(kRaceHudTemplate, BuildRaceHud);

  Snapshot::AddSection("hud", [](nlohmann::json& out) {
    const HudUI* hud = HudUI::instance;
    if (!hud) return;
    // Inactive texts are included. The object's name is the key, so two texts with the same name
    // would overwrite each other; a fresh HUD gives "Health Value Text" as "100".
    for (const Text* t : hud->GetComponentsInChildren<Text>(true)) out["labels"][t->gameObject()->name] = t->text;
    out["weapons"]["main"] = WeaponState(hud->mainWeapon);
    out["weapons"]["second"] = WeaponState(hud->secondWeapon);
    out["weapons"]["skill"] = WeaponState(hud->skillWeapon);
    const CanvasGroup* countdown = hud->countdownGroup.get();
    out["countdown_shown"] = countdown && countdown->gameObject()->activeSelf();
    const VR_ButtonDecorator* settings = hud->settingsButton.get();
    out["settings_shown"] = settings && settings->gameObject()->activeSelf();
    const Canvas* canvas = hud->GetComponent<Canvas>();
    out["space"] = canvas && canvas->renderMode == RenderMode::WorldSpace ? "world" : "screen";
    if (const CombatHud* marks = hud->GetComponentInChildren<CombatHud>()) marks->WriteSnapshot(out);
  });
}

namespace {
GameObject* PlaceHud(const char* name, Transform* cameraRig) {
  // Returns null when no copy could be made, and both public functions pass that null on to their
  // callers.
  GameObject* go = Instantiate(Template::Find(name));
  if (!go) return nullptr;
  const Canvas* canvas = go->GetComponent<Canvas>();
  // On a screen canvas `cameraRig` is ignored and the copy stays where it was instantiated.
  if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
    // Without a rig yet, the HUD waits on a mount that boards the match camera's rig when
    // the game manager makes it; whatever is placed beside the HUD rides along.
    if (!cameraRig) {
      GameObject* mount = GameObject::Create("HeadsetHudMount");
      mount->AddComponent<HeadsetRigMount>();
      cameraRig = &mount->transform();
    }
    // Parented without keeping the world position, then placed in the rig's own space, so the HUD
    // sits straight ahead of the rig wherever that is at the moment.
    go->transform().SetParent(cameraRig, false);
    go->transform().SetLocalPosition({0, 0, kRigDistance});
    go->transform().SetLocalRotation(Quat::identity);
  }
  return go;
}
}  // namespace

BattleHudUI* PlaceBattleHud(Transform* cameraRig) {
  GameObject* go = PlaceHud(kBattleHudTemplate, cameraRig);
  return go ? go->GetComponent<BattleHudUI>() : nullptr;
}

RaceHudUI* PlaceRaceHud(Transform* cameraRig) {
  GameObject* go = PlaceHud(kRaceHudTemplate, cameraRig);
  return go ? go->GetComponent<RaceHudUI>() : nullptr;
}
