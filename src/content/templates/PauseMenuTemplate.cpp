#include "content/templates/PauseMenuTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/pictures/Canvas2D.h"
#include "content/templates/ButtonSounds.h"
#include "content/templates/UiKit.h"
#include "game/PlayerSnapshot.h"
#include "input/ToggleSpriteButton.h"
#include "input/VRInteractiveItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/xr/VrRuntime.h"
#include "race/RaceHudUI.h"
#include "race/RacePauseMenu.h"
#include "ui/BattleHudUI.h"
#include "ui/BattlePauseMenu.h"
#include "ui/RewardItem.h"

namespace {
using Visual = VR_ButtonDecorator::SEVisual;
using Sounds = std::shared_ptr<const ButtonSoundConfig>;

constexpr float kWorldUnitsPerPixel = 0.0018f;  // half as large again as the HUD: pages are read, not glanced at
const Color kPanel{0.04f, 0.06f, 0.11f, 0.92f};
const Color kRim{1, 1, 1, 0.25f};
const Color kButton{0.17f, 0.22f, 0.33f, 1};
const Color kButtonHover{0.3f, 0.5f, 0.82f, 1};  // the selected button must stand out for a gamepad
const Color kDisabled{0.3f, 0.32f, 0.38f, 1};
const Color kGaze{0.35f, 0.85f, 1.0f, 1};
const Color kCaption{0.72f, 0.76f, 0.84f, 1};
constexpr float kRowPitch = 64;

// --- pictures --------------------------------------------------------------------------------
void Disc(Canvas2D& c, float cx, float cy, float r, const Color& col) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 40; ++i) {
    const float a = Mathf::PI * 2 * static_cast<float>(i) / 40;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  c.Polygon(pts, col);
}

std::shared_ptr<Texture> SwitchPicture(bool on) {
  Canvas2D c(64, 32);
  const Color track = on ? Color{0.2f, 0.75f, 0.4f, 1} : Color{0.32f, 0.34f, 0.4f, 1};
  Disc(c, 0.25f, 0.5f, 0.22f, track);
  Disc(c, 0.75f, 0.5f, 0.22f, track);
  c.Rect({0.25f, 0.06f}, {0.75f, 0.94f}, track);
  Disc(c, on ? 0.75f : 0.25f, 0.5f, 0.17f, on ? Color::White() : Color{0.75f, 0.77f, 0.82f, 1});
  auto t = c.ToTexture();
  t->name = on ? "pause/switch_on" : "pause/switch_off";
  return t;
}

std::shared_ptr<Texture> CoinPicture() {
  Canvas2D c(64, 64);
  c.Circle({0.5f, 0.5f}, 0.47f, {0.75f, 0.52f, 0.08f, 1});
  c.Circle({0.5f, 0.5f}, 0.38f, {1.0f, 0.8f, 0.2f, 1});
  c.Rect({0.44f, 0.26f}, {0.56f, 0.74f}, {0.75f, 0.52f, 0.08f, 1});
  auto t = c.ToTexture();
  t->name = "pause/coin";
  return t;
}

std::shared_ptr<Texture> MedalPicture() {
  Canvas2D c(64, 64);
  c.Polygon({{0.3f, 0.98f}, {0.45f, 0.98f}, {0.56f, 0.6f}, {0.44f, 0.6f}}, {0.85f, 0.2f, 0.2f, 1});
  c.Polygon({{0.55f, 0.98f}, {0.7f, 0.98f}, {0.56f, 0.6f}, {0.44f, 0.6f}}, {0.2f, 0.35f, 0.85f, 1});
  c.Circle({0.5f, 0.36f}, 0.3f, {0.72f, 0.74f, 0.8f, 1});
  c.Star({0.5f, 0.36f}, 0.22f, 0.1f, 5, 90, {1.0f, 0.85f, 0.3f, 1});
  auto t = c.ToTexture();
  t->name = "pause/medal";
  return t;
}

// --- building --------------------------------------------------------------------------------
// A page: a panel with a light rim and a title, hidden until the menu shows it.
CanvasGroup* Page(GameObject* root, const std::string& name, const std::string& title, Vector2 size) {
  GameObject* page = RimmedPanel(root, name, {0.5f, 0.5f}, size, {0, 0}, kRim, kPanel);
  auto* group = page->AddComponent<CanvasGroup>();
  GameObject* heading = Element(page, "Title", {0.5f, 1}, {size.x - 40, 56}, {0, -14});
  Label(heading, "Title Text", title, 34, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  return group;
}

// Row `i` of a page's buttons, from the top below the title.
Vector2 Row(int i, float top) { return {0, top - static_cast<float>(i) * kRowPitch}; }

// A menu button: a plate with a label, a gaze bar along its bottom edge, the gaze item and the
// decorator with the shared sounds.
template <class T = VR_ButtonDecorator>
T* MenuButton(GameObject* page, const std::string& name, const std::string& text, Vector2 offset, const Sounds& sounds,
              float width = 300) {
  GameObject* go = Element(page, name, {0.5f, 0.5f}, {width, 52}, offset);
  auto* plate = go->AddComponent<Image>();
  plate->color = kButton;
  auto* button = go->AddComponent<Button>();
  button->transition = Transition::None;
  Label(go, name + " Label", text, 24, TextAnchor::MiddleCenter);
  GameObject* barObject = Element(go, name + " Gaze Bar", {0.5f, 0}, {width - 8, 5}, {0, 3});
  auto* bar = barObject->AddComponent<Image>();
  bar->color = kGaze;
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->raycastTarget = false;
  go->AddComponent<VRInteractiveItem>();
  auto* deco = go->AddComponent<T>();
  deco->myButtonImage = plate;
  deco->selectionBar = bar;
  deco->selectTime = 1.5f;
  deco->hover = {Visual::ImageColor, 0, 0.12f, kButtonHover};
  deco->click = {Visual::Scale, -0.06f, 0.15f};
  deco->disable = {Visual::ImageColor, 0, 0.2f, kDisabled};
  deco->soundConfig = sounds;
  return deco;
}

// A switch: a button whose picture is the on/off track at its right end, label on the left.
ToggleSpriteButton* Switch(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                           const Sounds& sounds) {
  auto* toggle = MenuButton<ToggleSpriteButton>(page, name, text, offset, sounds, 360);
  GameObject* label = toggle->gameObject()->transform().Find(name + " Label")->gameObject();
  RectTransform::Of(*label).Stretch(24, 0, 90, 0);
  label->GetComponent<Text>()->alignment = TextAnchor::MiddleLeft;
  GameObject* track = Element(toggle->gameObject(), name + " Switch", {1, 0.5f}, {64, 32}, {-16, 0});
  auto* picture = track->AddComponent<Image>();
  picture->sprite = AssetRegistry<Texture>::Find("pause/switch_on");
  picture->raycastTarget = false;
  toggle->myButtonImage = picture;
  toggle->onSprite = picture->sprite;
  toggle->offSprite = AssetRegistry<Texture>::Find("pause/switch_off");
  toggle->hover = {Visual::Scale, 0.04f, 0.12f};
  toggle->disable = {};
  return toggle;
}

void LinkColumn(const std::vector<VR_ButtonDecorator*>& column) {
  const size_t n = column.size();
  for (size_t i = 0; i < n; ++i) {
    column[i]->myNav.downButton = column[(i + 1) % n];
    column[i]->myNav.upButton = column[(i + n - 1) % n];
  }
}

// A picture of one control layout: lines of "control — action".
CanvasGroup* Binding(GameObject* page, const std::string& name, const std::vector<std::string>& lines, bool shown) {
  GameObject* go = Element(page, name, {0.5f, 0.5f}, {460, 150}, {0, -60});
  auto* group = go->AddComponent<CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    GameObject* row = Element(go, name + " Line", {0.5f, 1}, {460, 28}, {0, -static_cast<float>(i) * 29});
    Label(row, name + " Line Text", lines[i], 20, TextAnchor::MiddleLeft, kCaption);
  }
  return group;
}

RewardItem* Reward(GameObject* parent, const std::string& name, const char* picture, float y) {
  GameObject* line = Element(parent, name, {0.5f, 0.5f}, {300, 52}, {0, y});
  GameObject* icon = Element(line, name + " Icon", {0, 0.5f}, {46, 46}, {10, 0});
  auto* image = icon->AddComponent<Image>();
  image->sprite = AssetRegistry<Texture>::Find(picture);
  image->raycastTarget = false;
  GameObject* value = Element(line, name + " Value", {0, 0.5f}, {230, 52}, {70, 0});
  auto* item = line->AddComponent<RewardItem>();
  item->container = line;
  item->text = Label(value, name + " Text", "0", 32, TextAnchor::MiddleLeft, Color::White(), FontStyle::Bold);
  return item;
}

// The result effects: streamers of the side's colours, shown in front of the viewer.
ParticleSystem* ResultEffect(GameObject* root, const char* name, const Color& a, const Color& b, float gravity) {
  auto* ps = GameObject::Create(name, &root->transform())->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = true;
  ps->duration = 2;
  // Wide enough to show around the results page, which covers the middle of the view.
  ps->shape = ParticleShape::Cone;
  ps->shapeAngle = 55;
  ps->shapeRadius = 14;
  ps->emissionRateOverTime = 90;
  ps->startSpeed = 9;
  ps->startLifetime = 3;
  ps->startSize = 0.9f;
  ps->endSize = 0.4f;
  ps->startColor = a;
  ps->endColor = b;
  ps->gravityModifier = gravity;
  ps->simulationSpace = ParticleSimulationSpace::World;
  return ps;
}

// The canvas and the pages every match's pause menu has: pause, audio and controls.
template <class Menu>
Menu* BuildPausePages(const char* name, const Sounds& sounds, GameObject*& root) {
  const bool headset = VrRuntime::Current().headsetPresent();
  root = GameObject::Create(name);
  auto* canvas = root->AddComponent<Canvas>();
  // Over the HUD: on the screen, or with a headset in the HUD's plane.
  canvas->renderMode = headset ? RenderMode::WorldSpace : RenderMode::ScreenSpace;
  canvas->worldUnitsPerPixel = kWorldUnitsPerPixel;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = 10;
  RectTransform::Of(*root).Place({0.5f, 0.5f}, {1280, 720});
  auto* menu = root->AddComponent<Menu>();

  // Pause page.
  CanvasGroup* settings = Page(root, "CG_Settings", "PAUSED", {440, 380});
  GameObject* s = settings->gameObject();
  menu->CG_Settings = settings;
  menu->cancelButton = MenuButton(s, "Resume", "Resume", Row(0, 80), sounds);
  menu->audioButton = MenuButton(s, "Audio", "Audio", Row(1, 80), sounds);
  menu->controlsButton = MenuButton(s, "Controls", "Controls", Row(2, 80), sounds);
  menu->leaveButton = MenuButton(s, "Leave", "Leave Match", Row(3, 80), sounds);
  menu->initialButton = menu->cancelButton;
  LinkColumn({menu->cancelButton.get(), menu->audioButton.get(), menu->controlsButton.get(), menu->leaveButton.get()});

  // Audio page.
  CanvasGroup* audio = Page(root, "CG_AudioSettings", "AUDIO", {480, 440});
  GameObject* a = audio->gameObject();
  menu->CG_AudioSettings = audio;
  menu->muteAllButton = Switch(a, "Master", "All Sound", Row(0, 110), sounds);
  menu->muteMusicButton = Switch(a, "Music", "Music", Row(1, 110), sounds);
  menu->muteSFXButton = Switch(a, "Effects", "Effects", Row(2, 110), sounds);
  menu->muteAmbientButton = Switch(a, "Ambient", "Ambience", Row(3, 110), sounds);
  menu->audioBackButton = MenuButton(a, "Audio Back", "Back", Row(4, 110), sounds);
  LinkColumn({menu->muteAllButton.get(), menu->muteMusicButton.get(), menu->muteSFXButton.get(),
              menu->muteAmbientButton.get(), menu->audioBackButton.get()});

  // Controls page.
  CanvasGroup* controls = Page(root, "CG_ControlsSettings", "CONTROLS", {540, 480});
  GameObject* c = controls->gameObject();
  menu->CG_ControlsSettings = controls;
  // The gaze switch goes without a headset: below the control switch it leaves only a gap
  // above the layout, not a hole under the title.
  menu->controlBindingButton = Switch(c, "Headset Controls", "Headset Controls", Row(0, 140), sounds);
  menu->gazeEnabledButton = Switch(c, "Gaze", "Gaze Input", Row(1, 140), sounds);
  menu->controllerBinding = Binding(c, "Gamepad Layout",
                                    {"Left stick - steer", "Right trigger / A - main weapon",
                                     "Left trigger / B - second weapon or skill", "Start - pause"},
                                    true);  // the mouse and keyboard modes keep it: the closest layout
  menu->vrBinding = Binding(c, "Headset Layout",
                            {"Look - steer", "Hold your aim on a plane - fire", "Look at the gear and wait - pause"}, false);
  menu->controlsBackButton = MenuButton(c, "Controls Back", "Back", {0, -190}, sounds);
  LinkColumn({menu->controlBindingButton.get(), menu->gazeEnabledButton.get(), menu->controlsBackButton.get()});

  return menu;
}

GameObject* BuildPauseMenu() {
  const Sounds sounds = MakeButtonSoundConfig();
  GameObject* root = nullptr;
  auto* menu = BuildPausePages<BattlePauseMenu>("BattlePauseMenu", sounds, root);

  // Results page.
  CanvasGroup* results = Page(root, "CG_Results", "", {520, 460});
  GameObject* r = results->gameObject();
  menu->CG_Results = results;
  GameObject* headline = Element(r, "Headline", {0.5f, 1}, {480, 90}, {0, -24});
  menu->victoryText = Label(headline, "Headline Text", "VICTORY", 64, TextAnchor::MiddleCenter, menu->victoryColor,
                            FontStyle::Bold);
  GameObject* rewards = Element(r, "Rewards", {0.5f, 0.5f}, {320, 130}, {0, 30});
  menu->rewardsContainer = rewards;
  menu->coinsItem = Reward(rewards, "Coins", "pause/coin", 32);
  menu->medalsItem = Reward(rewards, "Medals", "pause/medal", -32);
  menu->restartButton = MenuButton(r, "Restart", "Play Again", {0, -100}, sounds);
  menu->resultsLeaveButton = MenuButton(r, "Results Leave", "Leave", {0, -164}, sounds);
  LinkColumn({menu->restartButton.get(), menu->resultsLeaveButton.get()});

  menu->victoryParticle = ResultEffect(root, "Victory Effect", {1.0f, 0.85f, 0.25f, 1}, {1.0f, 1.0f, 0.7f, 0}, 0.3f);
  menu->defeatParticle = ResultEffect(root, "Defeat Effect", {0.45f, 0.45f, 0.5f, 0.8f}, {0.2f, 0.2f, 0.25f, 0}, 0.5f);
  menu->victorySounds = {AssetRegistry<AudioClip>::Find("music/victory")};
  menu->defeatSounds = {AssetRegistry<AudioClip>::Find("music/defeat")};
  return root;
}

// The race's results: the headline, the race's fastest lap, the track's five best times and
// the coins earned, then race again or leave.
GameObject* BuildRacePauseMenu() {
  const Sounds sounds = MakeButtonSoundConfig();
  GameObject* root = nullptr;
  auto* menu = BuildPausePages<RacePauseMenu>("RacePauseMenu", sounds, root);
  CanvasGroup* results = Page(root, "CG_Results", "", {520, 620});
  GameObject* r = results->gameObject();
  menu->CG_Results = results;
  GameObject* headline = Element(r, "Headline", {0.5f, 1}, {480, 80}, {0, -20});
  menu->victoryText = Label(headline, "Headline Text", "NEW RECORD", 58, TextAnchor::MiddleCenter, menu->victoryColor,
                            FontStyle::Bold);
  GameObject* fastest = Element(r, "Fastest Lap", {0.5f, 1}, {480, 36}, {0, -100});
  menu->fastestLapText = Label(fastest, "Fastest Lap Text", "Fastest Lap: 0.0", 26, TextAnchor::MiddleCenter, kCaption);
  for (int i = 0; i < RacePauseMenu::kTableSize; ++i) {
    const std::string n = "Place " + std::to_string(i + 1);
    GameObject* line = Element(r, n, {0.5f, 1}, {300, 40}, {0, -146 - 44.0f * static_cast<float>(i)});
    auto* backing = line->AddComponent<Image>();
    backing->color = menu->defColor;
    backing->raycastTarget = false;
    GameObject* place = Element(line, n + " Number", {0, 0.5f}, {60, 40}, {8, 0});
    Label(place, n + " Number Text", std::to_string(i + 1) + ".", 24, TextAnchor::MiddleLeft, kPanel, FontStyle::Bold);
    GameObject* time = Element(line, n + " Time", {1, 0.5f}, {200, 40}, {-12, 0});
    menu->scoreboard.push_back(
        {Label(time, n + " Time Text", "0.0", 26, TextAnchor::MiddleRight, kPanel, FontStyle::Bold), backing});
  }
  GameObject* rewards = Element(r, "Rewards", {0.5f, 0.5f}, {320, 60}, {0, -120});
  menu->rewardsContainer = rewards;
  menu->coinsItem = Reward(rewards, "Coins", "pause/coin", 0);
  menu->restartButton = MenuButton(r, "Restart", "Race Again", {0, -186}, sounds);
  menu->resultsLeaveButton = MenuButton(r, "Results Leave", "Leave", {0, -250}, sounds);
  LinkColumn({menu->restartButton.get(), menu->resultsLeaveButton.get()});
  auto* spark = GameObject::Create("Winning Place Effect", &r->transform())->AddComponent<ParticleSystem>();
  spark->playOnAwake = false;
  spark->loop = false;
  spark->duration = 0.6f;
  spark->emissionRateOverTime = 0;
  spark->bursts.push_back({0, 40});
  spark->shape = ParticleShape::Sphere;
  spark->shapeRadius = 0.2f;
  spark->startSpeed = 3;
  spark->startLifetime = 0.8f;
  spark->startSize = 0.3f;
  spark->endSize = 0.05f;
  spark->startColor = {1.0f, 0.9f, 0.4f, 1};
  spark->endColor = {1.0f, 1.0f, 0.8f, 0};
  menu->winningPlaceParticle = spark;
  menu->victorySounds = {AssetRegistry<AudioClip>::Find("music/victory")};
  menu->defeatSounds = {AssetRegistry<AudioClip>::Find("music/defeat")};
  return root;
}

const char* PageShown(const BattlePauseMenu& m) {
  const std::pair<const Ref<CanvasGroup>*, const char*> pages[] = {{&m.CG_Results, "results"},
                                                                   {&m.CG_AudioSettings, "audio"},
                                                                   {&m.CG_ControlsSettings, "controls"},
                                                                   {&m.CG_Settings, "pause"}};
  for (const auto& [group, name] : pages)
    if (const CanvasGroup* g = group->get(); g && g->gameObject()->activeSelf()) return name;
  return "none";
}

void FillPauseMenu(nlohmann::json& out) {
  const BattlePauseMenu* m = FindObjectOfType<BattlePauseMenu>();
  if (!m) return;
  out["page"] = PageShown(*m);
  const Text* headline = m->victoryText.get();
  out["headline"] = headline ? headline->text : "";
  out["matchVictory"] = m->matchVictory;
  out["detached"] = m->needsReParent;
  for (const auto& [key, item] : {std::pair{"coins", &m->coinsItem}, std::pair{"medals", &m->medalsItem}}) {
    const RewardItem* r = item->get();
    const Text* t = r ? r->text.get() : nullptr;
    out["rewards"][key] = t ? t->text : "";
  }
  const GameObject* rewards = m->rewardsContainer.get();
  out["rewards"]["shown"] = rewards && rewards->activeSelf();
}
}  // namespace

void RegisterPauseMenuTemplate() {
  AssetRegistry<Texture>::RegisterFactory("pause/switch_on", [] { return SwitchPicture(true); });
  AssetRegistry<Texture>::RegisterFactory("pause/switch_off", [] { return SwitchPicture(false); });
  AssetRegistry<Texture>::RegisterFactory("pause/coin", CoinPicture);
  AssetRegistry<Texture>::RegisterFactory("pause/medal", MedalPicture);
  Template::Register(kBattlePauseMenuTemplate, BuildPauseMenu);
  Template::Register(kRacePauseMenuTemplate, BuildRacePauseMenu);
  Snapshot::AddSection("pause_menu", FillPauseMenu);
  RegisterPlayerSnapshot();
}

namespace {
template <class Menu>
Menu* PlaceMenu(const char* name, HudUI* hud) {
  // The HUD fades its whole hierarchy out under the pages, so the menu is not placed inside
  // it but on an anchor beside it: where the HUD is, on whatever carries the HUD (the camera
  // rig with a headset). That anchor is the place a paused headset menu is left at.
  GameObject* anchor = GameObject::Create("PauseMenuAnchor");
  if (hud) {
    Transform& h = hud->transform();
    anchor->transform().SetParent(h.parent(), false);
    anchor->transform().SetLocalPosition(h.localPosition());
    anchor->transform().SetLocalRotation(h.localRotation());
  }
  GameObject* go = Instantiate(Template::Find(name), Vec3::zero, Quat::identity,
                               &anchor->transform());
  if (!go) return nullptr;
  go->transform().SetLocalPosition(Vec3::zero);
  go->transform().SetLocalRotation(Quat::identity);
  auto* menu = go->GetComponent<Menu>();
  if (hud) hud->pauseMenu = menu;
  return menu;
}
}  // namespace

BattlePauseMenu* PlacePauseMenu(BattleHudUI* hud) { return PlaceMenu<BattlePauseMenu>(kBattlePauseMenuTemplate, hud); }

RacePauseMenu* PlaceRacePauseMenu(RaceHudUI* hud) { return PlaceMenu<RacePauseMenu>(kRacePauseMenuTemplate, hud); }
