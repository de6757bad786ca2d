/*
 * Builds the battle's and the race's pause menus as templates, and puts live copies of them beside
 * a HUD. One shared builder makes the canvas, the menu component and the pause, audio and controls
 * pages; each menu's own builder then adds a results page, effects and jingles to the same root.
 * The builders create objects and store them in the menu's fields; switching pages is left to the
 * menu component. RegisterPauseMenuTemplate has to run before a menu is placed, since placing
 * looks the template up by name. A snapshot section reports on the battle menu.
 */
#include "content/templates/PauseMenuTemplate.h"

#include <string>
#include <vector>

#include "content/templates/ButtonSounds.h"
#include "content/templates/MenuKit.h"
#include "content/templates/UiKit.h"
#include "game/PlayerSnapshot.h"
#include "input/ToggleSpriteButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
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
#include "ui/GameplayModeDisplay.h"
#include "ui/RewardItem.h"

namespace {
using namespace MenuKit;

// In world space the 1280 by 720 layout comes to about 2.3 by 1.3 units (1280 * 0.0018 and 720 *
// 0.0018).
constexpr float kWorldUnitsPerPixel = 0.0018f;  // half as large again as the HUD: pages are read, not glanced at

// The result effects: streamers of the side's colours, shown in front of the viewer.
ParticleSystem* ResultEffect(GameObject* root, const char* name, const Color& a, const Color& b, float gravity) {
  // Created silent and looping: it runs from the moment it is played until it is stopped. At 90
  // particles a second, each living 3 seconds, about 270 are in the air once it has settled.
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
  // In world space, particles already in flight stay where they are when the menu's root moves; in
  // local space the whole shower would move with it.
  ps->simulationSpace = ParticleSimulationSpace::World;
  return ps;
}

// The canvas and the pages every match's pause menu has: pause, audio and controls.
template <class Menu>
Menu* BuildPausePages(const char* name, const Sounds& sounds, GameObject*& root) {
  // Read once, while the tree is built, so the render mode does not follow a later change of
  // headset. The root goes back through the reference because the callers hang their results page
  // on it.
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
  // Added before the pages, since the lines below fill its fields as they go and the callers read
  // victoryColor from it. A Menu type used here needs all these fields under the same names.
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
  // The order has to match the rows from top to bottom, because the up and down links are made
  // from it. A button left out would show on the page but have no place in the column.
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
  // The three layouts share the default offset and size, so they lie on top of one another and
  // only one may show at a time. The gamepad's starts shown, the other two hidden.
  menu->controllerBinding = Binding(c, "Gamepad Layout",
                                    {"Left stick - steer", "Right trigger / A - main weapon",
                                     "Left trigger / B - second weapon or skill", "Y - lock the next enemy ahead",
                                     "Start - pause"},
                                    true);
  menu->keyboardBinding = Binding(c, "Keyboard Layout",
                                  {"Mouse, W S A D or the arrows - steer (W dives, S climbs)",
                                   "Left button / Ctrl - main weapon", "Right button / Alt - second weapon or skill",
                                   "Tab / E - lock the next enemy ahead", "Esc - pause"},
                                  false);
  menu->vrBinding = Binding(c, "Headset Layout",
                            {"Look - steer", "Hold your aim on a plane - fire", "Look at the gear and wait - pause"}, false);
  // By the title, the device the game is reading now.
  auto* deviceImage = Element(c, "Device Picture", {0, 1}, {52, 52}, {22, -16})->AddComponent<Image>();
  // The mouse picture is set on the image itself and is what shows at first; the display component
  // is handed only the gamepad and headset pictures to put there.
  deviceImage->sprite = AssetRegistry<Texture>::Find("icon/device_mouse");
  deviceImage->raycastTarget = false;
  auto* device = deviceImage->gameObject()->AddComponent<GameplayModeDisplay>();
  device->gamepadSprite = AssetRegistry<Texture>::Find("icon/device_gamepad");
  device->vrSprite = AssetRegistry<Texture>::Find("icon/device_headset");
  device->targetImage = deviceImage;
  menu->deviceDisplay = device;
  menu->controlsBackButton = MenuButton(c, "Controls Back", "Back", {0, -190}, sounds);
  LinkColumn({menu->controlBindingButton.get(), menu->gazeEnabledButton.get(), menu->controlsBackButton.get()});

  return menu;
}

GameObject* BuildPauseMenu() {
  const Sounds sounds = MakeButtonSoundConfig();
  GameObject* root = nullptr;
  // The root is null until this call fills it, so nothing can be hung on it earlier.
  auto* menu = BuildPausePages<BattlePauseMenu>("BattlePauseMenu", sounds, root);

  // Results page.
  CanvasGroup* results = Page(root, "CG_Results", "", {520, 540});
  GameObject* r = results->gameObject();
  menu->CG_Results = results;
  // The page's own title is empty and the headline stands in its place. Each offset below is the
  // one above plus that element's height and a gap of 2: 24 + 90 + 2 = 116, then 116 + 46 + 2 =
  // 164.
  GameObject* headline = Element(r, "Headline", {0.5f, 1}, {480, 90}, {0, -24});
  menu->victoryText = Label(headline, "Headline Text", "VICTORY", 64, TextAnchor::MiddleCenter, menu->victoryColor,
                            FontStyle::Bold);
  GameObject* score = Element(r, "Final Score", {0.5f, 1}, {480, 46}, {0, -116});
  menu->finalScoreText = Label(score, "Final Score Text", "0 : 0", 40, TextAnchor::MiddleCenter, Color::White(),
                               FontStyle::Bold);
  GameObject* record = Element(r, "Player Record", {0.5f, 1}, {480, 30}, {0, -164});
  menu->playerStatsText = Label(record, "Player Record Text", "", 22, TextAnchor::MiddleCenter, Color::White());
  // A container of its own lets the coin and medal lines be hidden together; FillPauseMenu reports
  // its active flag as "shown".
  GameObject* rewards = Element(r, "Rewards", {0.5f, 0.5f}, {320, 130}, {0, 5});
  menu->rewardsContainer = rewards;
  menu->coinsItem = Reward(rewards, "Coins", "pause/coin", 32);
  menu->medalsItem = Reward(rewards, "Medals", "pause/medal", -32);
  menu->restartButton = MenuButton(r, "Restart", "Play Again", {0, -100}, sounds);
  menu->resultsLeaveButton = MenuButton(r, "Results Leave", "Leave", {0, -164}, sounds);
  LinkColumn({menu->restartButton.get(), menu->resultsLeaveButton.get()});

  // These hang on the root, not on the results page, so hiding the page does not by itself hide
  // them. The end colours have alpha 0, which lets the particles fade out instead of vanishing at
  // once.
  menu->victoryParticle = ResultEffect(root, "Victory Effect", {1.0f, 0.85f, 0.25f, 1}, {1.0f, 1.0f, 0.7f, 0}, 0.3f);
  menu->defeatParticle = ResultEffect(root, "Defeat Effect", {0.45f, 0.45f, 0.5f, 0.8f}, {0.2f, 0.2f, 0.25f, 0}, 0.5f);
  // The clips are looked up while the template is built, not when the match ends, so they belong
  // in the registry before that.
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
  // The count comes from the menu class, so the lines match its table. Lines are 40 high and 44
  // apart: the third, i = 2, sits at -146 - 88 = -234 from the page's top edge.
  for (int i = 0; i < RacePauseMenu::kTableSize; ++i) {
    const std::string n = "Place " + std::to_string(i + 1);
    GameObject* line = Element(r, n, {0.5f, 1}, {300, 40}, {0, -146 - 44.0f * static_cast<float>(i)});
    auto* backing = line->AddComponent<Image>();
    backing->color = menu->defColor;
    backing->raycastTarget = false;
    GameObject* place = Element(line, n + " Number", {0, 0.5f}, {60, 40}, {8, 0});
    Label(place, n + " Number Text", std::to_string(i + 1) + ".", 24, TextAnchor::MiddleLeft, kPanel, FontStyle::Bold);
    GameObject* time = Element(line, n + " Time", {1, 0.5f}, {200, 40}, {-12, 0});
    // Pushed in order of place, so scoreboard[0] is first place. The backing is kept with its text
    // so that a whole line can be recoloured; it starts in defColor.
    menu->scoreboard.push_back(
        {Label(time, n + " Time Text", "0.0", 26, TextAnchor::MiddleRight, kPanel, FontStyle::Bold), backing});
  }
  GameObject* rewards = Element(r, "Rewards", {0.5f, 0.5f}, {320, 60}, {0, -120});
  menu->rewardsContainer = rewards;
  menu->coinsItem = Reward(rewards, "Coins", "pause/coin", 0);
  menu->restartButton = MenuButton(r, "Restart", "Race Again", {0, -186}, sounds);
  menu->resultsLeaveButton = MenuButton(r, "Results Leave", "Leave", {0, -250}, sounds);
  LinkColumn({menu->restartButton.get(), menu->resultsLeaveButton.get()});
  // A child of the results page, unlike the battle's effects, so it is hidden along with the page.
  // The emission rate is 0, which leaves the burst as the only source: 40 sparks at time 0 of each
  // play.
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

// The order of the array is the priority: the first page whose own active flag is set wins, so
// results comes before pause if both are on. Empty references are skipped, and "none" means no
// page is up.
const char* PageShown(const BattlePauseMenu& m) {
  const std::pair<const Ref<CanvasGroup>*, const char*> pages[] = {{&m.CG_Results, "results"},
                                                                   {&m.CG_AudioSettings, "audio"},
                                                                   {&m.CG_ControlsSettings, "controls"},
                                                                   {&m.CG_Settings, "pause"}};
  for (const auto& [group, name] : pages)
    if (const CanvasGroup* g = group->get(); g && g->gameObject()->activeSelf()) return name;
  return "none";
}

// Covers the battle menu only. With none in the scene it returns before writing a key, so a reader
// has to tell an absent "page" from the value "none".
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
    // A missing item or text gives an empty string, so both reward keys are present whenever a
    // menu exists.
    out["rewards"][key] = t ? t->text : "";
  }
  const GameObject* rewards = m->rewardsContainer.get();
  out["rewards"]["shown"] = rewards && rewards->activeSelf();
  // Unlike the headline and rewards, the score and the record are left out altogether when their
  // text is missing.
  if (const Text* t = m->finalScoreText.get()) out["final_score"] = t->text;
  if (const Text* t = m->playerStatsText.get()) out["player_record"] = t->text;
}
}  // namespace

void RegisterPauseMenuTemplate() {
  // The pictures come first, so they are registered by the time either builder makes its switches
  // and reward lines.
  MenuKit::RegisterPictures();
  Template::Register(kBattlePauseMenuTemplate, BuildPauseMenu);
  Template::Register(kRacePauseMenuTemplate, BuildRacePauseMenu);
  Snapshot::AddSection("pause_menu", FillPauseMenu);
  RegisterPlayerSnapshot();
}

namespace {
// Without a HUD the anchor keeps its default pose at the top of the scene, and the caller holds
// the only link to the menu. The menu is null if the template cannot be instantiated.
template <class Menu>
Menu* PlaceMenu(const char* name, HudUI* hud) {
  // The HUD fades its whole hierarchy out under the pages, so the menu is not placed inside
  // it but on an anchor beside it: where the HUD is, on whatever carries the HUD (the camera
  // rig with a headset). That anchor is the place a paused headset menu is left at.
  GameObject* anchor = GameObject::Create("PauseMenuAnchor");
  if (hud) {
    Transform& h = hud->transform();
    // The anchor gets the HUD's parent first and the HUD's local pose after, because local values
    // mean the same place only under the same parent. The pose is copied once: the anchor follows
    // the parent, not later moves of the HUD itself.
    anchor->transform().SetParent(h.parent(), false);
    anchor->transform().SetLocalPosition(h.localPosition());
    anchor->transform().SetLocalRotation(h.localRotation());
  }
  GameObject* go = Instantiate(Template::Find(name), Vec3::zero, Quat::identity,
                               &anchor->transform());
  if (!go) return nullptr;
  // Whatever space Instantiate reads its pose in, these two lines put the menu exactly on the
  // anchor.
  go->transform().SetLocalPosition(Vec3::zero);
  go->transform().SetLocalRotation(Quat::identity);
  auto* menu = go->GetComponent<Menu>();
  // This is the link through which the HUD opens the menu; the HUD does not own it in the
  // hierarchy.
  if (hud) hud->pauseMenu = menu;
  return menu;
}
}  // namespace

// The menu type and the template name have to agree: GetComponent looks for the very component
// that the template's builder added.
BattlePauseMenu* PlacePauseMenu(BattleHudUI* hud) { return PlaceMenu<BattlePauseMenu>(kBattlePauseMenuTemplate, hud); }

RacePauseMenu* PlaceRacePauseMenu(RaceHudUI* hud) { return PlaceMenu<RacePauseMenu>(kRacePauseMenuTemplate, hud); }
