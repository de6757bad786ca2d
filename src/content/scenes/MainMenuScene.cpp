/*
 * Builds the main menu scene and adds two snapshot sections that report its state as JSON.
 * BuildMainMenu runs when the scene is loaded: managers and camera first, then the sky and the
 * inactive hangar hall, then one canvas with a group for each page. The page builders hang their
 * widgets under the canvas root and store the buttons, selectors and groups in the MainMenu
 * component, which is how the running menu reaches them. Order matters in places: buttons pushed
 * into homeButtons are known by position, the confirm dialog needs the hangar menu, and later
 * pages draw over earlier ones. Whether a headset is present is read once and decides the canvas
 * mode, the number of home buttons and the layout of the controls page.
 */
#include "content/scenes/MainMenuScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioGroupManager.h"
#include "audio/AudioSourceManager.h"
#include "content/scenes/HangarSet.h"
#include "content/scenes/RaceTracks.h"
#include "content/scenes/SceneKit.h"
#include "content/templates/ButtonSounds.h"
#include "content/templates/ControlsPageTemplate.h"
#include "content/templates/GraphicsPage.h"
#include "content/templates/HangarPage.h"
#include "content/templates/MenuKit.h"
#include "content/templates/Sounds.h"
#include "content/templates/UiKit.h"
#include "game/GameManager.h"
#include "input/GazeInputModule.h"
#include "input/InputManager.h"
#include "input/ToggleSpriteButton.h"
#include "input/VREyeRaycaster.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/GazeCameraManager.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CloudBank.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/xr/VrRuntime.h"
#include "ui/ConfirmMenu.h"
#include "ui/ControlsPage.h"
#include "ui/GameplayModeDisplay.h"
#include "ui/GraphicsMenu.h"
#include "ui/HangarMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"
#include "ui/MenuHeadView.h"
#include "ui/RewardItem.h"
#include "ui/RewardMenu.h"
#include "ui/UnlockableListButton.h"
#include "ui/VRCanvasScaler.h"
#include "ui/VR_Enable.h"

namespace {
using namespace MenuKit;

// The one viewpoint everything is placed from: the camera rig, the centre of the fly-by loops, the
// headset canvas and the hangar hall. Moving only one of them would put the pages or the stand out
// of the view.
const Vector3 kEye{0, 1.6f, 0};
// With a headset the pages hang 2.6 m ahead: 1280 x 720 units make a 3.2 m x 1.8 m wall,
// about 63 degrees across, so a page (500 units, 25 degrees) is read without turning the head.
constexpr float kPageDistance = 2.6f;
constexpr float kWorldUnitsPerPixel = 0.0025f;
constexpr float kReticleDistance = 2.4f;  // just in front of the pages
// In canvas units: 30 x 0.0025 is 7.5 cm, which at 2.4 m covers a little under 2 degrees of the
// view.
constexpr float kReticleSize = 30;
const Vector2 kPageOffset{0, -70};  // below the title and the currency
// A column of n rows is centred by starting it n - 1 half pitches above its middle.
constexpr float kHalfRow = kRowPitch / 2;

// --- the sky -----------------------------------------------------------------------------------
// A plane flying a wide loop around the viewer, banked into the turn and rising and falling
// a little, so the sky behind the pages has something going on.
class Flyby : public Behaviour {
 public:
  Vector3 centre{0, 0, 0};
  float radius = 200;        // metres
  float lapSeconds = 40;     // one loop; negative flies the other way round
  float phase = 0;           // radians at time 0
  float bobHeight = 12;      // metres up and down over a loop
  float bank = 25;           // degrees into the turn

  // The pose is worked out afresh from the clock, not added up frame by frame, so it does not
  // depend on the frame rate and cannot drift. With the default values at 10 s, a is a quarter
  // turn: the plane is 200 m along +x from the centre and heads towards -z. lapSeconds divides, so
  // it must not be zero.
  void Update() override {
    const float a = phase + Time::time * 2 * Mathf::PI / lapSeconds;
    // A negative lap makes the angle run backwards; dir then turns both the nose and the bank
    // round, or the plane would fly tail first and lean out of its turn.
    const float dir = lapSeconds > 0 ? 1.0f : -1.0f;
    // The height uses twice the angle, so the plane rises and falls two times in each loop.
    const Vector3 at = centre + Vector3{std::sin(a) * radius, std::sin(a * 2) * bobHeight, std::cos(a) * radius};
    // The derivative of the circle in x and z. The climb is left out, so the nose stays level
    // while the plane bobs.
    const Vector3 ahead = Vector3{std::cos(a), 0, -std::sin(a)} * dir;
    // The roll is on the right of the product, so it acts about the plane's own nose before the
    // heading is applied.
    transform().SetPositionAndRotation(at, Quat::LookRotation(ahead) * Quat::Euler(0, 0, -bank * dir));
  }
};

// The fog starts at 800 m, well beyond the fly-by planes at 150 to 320 m, while the outer clouds,
// at up to about 2035 m, lie within its range.
void BuildSky() {
  ApplyOutdoorLook({
      .skyTop = {0.13f, 0.32f, 0.72f},
      .skyHorizon = {0.78f, 0.84f, 0.92f},
      .skyGround = {0.52f, 0.58f, 0.68f},
      .ambientSky = {0.55f, 0.6f, 0.7f},
      .ambientGround = {0.4f, 0.4f, 0.42f},
      .fogStart = 800.0f,
      .fogEnd = 6000.0f,
      .towardsSun = {0.45f, 0.5f, 0.75f},
      .sunColor = {1.0f, 0.94f, 0.82f},
      .sunIntensity = 1.1f,
  });
}

// Everything that belongs to the sky backdrop must sit under the returned object, since the hangar
// menu is handed this one root to swap with the hall. Anything left outside it would stay visible
// in the hangar.
GameObject* BuildCloudScene() {
  GameObject* scene = GameObject::Create("CloudScene");
  std::vector<Vector3> puffs;
  // A deck of clouds below the viewer, higher ones around, and a few drifting past the pages.
  for (int i = 0; i < 36; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
    // The square root keeps the clouds from crowding towards the middle as the circles widen: i =
    // 0 gives 260 m, i = 9 gives 1160 m and i = 35 about 2035 m.
    const float r = 260.0f + 1800.0f * std::sqrt(static_cast<float>(i) / 36.0f);
    // Every third cloud goes above the viewer, at 120 to 200 m; the other 24 form the deck below,
    // at -70 to -100 m.
    const float y = i % 3 == 0 ? 120.0f + 20.0f * static_cast<float>(i % 5) : -70.0f - 10.0f * static_cast<float>(i % 4);
    // 57 turns radians into degrees closely enough here, so each cloud is turned along with its
    // bearing. All the arguments come from i alone, which keeps the layout the same from run to
    // run.
    AddCloud(puffs, {std::sin(a) * r, y, std::cos(a) * r}, {90.0f + 4.0f * static_cast<float>(i % 7), 30, 70}, a * 57.0f,
             7 + i % 5, static_cast<uint32_t>(4100 + i));
  }
  // All the clouds go into one object. The list is moved into it, so puffs must not be read after
  // this line.
  GameObject* bank = CreateCloudBank("Clouds", std::move(puffs), 95.0f, {1, 1, 1, 0.9f}, CloudPuffMaterial());
  bank->transform().SetParent(&scene->transform(), true);

  struct Pass {
    const char* key;
    const char* paint;
    float radius, lap, phase, height;
  };
  // The radii keep the three loops at least 80 m apart, and the negative lap sends the stiletto
  // round against the other two. The heights are above eye level and the default bob of 12 m is
  // added to them: the heron, at 10, swings between 2 m below the eye and 22 m above it.
  const Pass passes[] = {{"kestrel", "paint/kestrel_stripes", 150, 34, 0.6f, 28},
                         {"stiletto", "paint/stiletto_solid", 230, -46, 2.4f, 48},
                         {"heron", "paint/heron_twotone", 320, 58, 4.4f, 10}};
  for (const Pass& p : passes) {
    GameObject* plane = Shape(std::string("Flyby ") + p.key, AssetRegistry<Mesh>::Find(std::string("mesh/") + p.key),
                              AssetRegistry<Material>::Find(p.paint), {0, 0, 0}, &scene->transform());
    // At these distances three times the mesh's size makes a plane look three times as wide, so it
    // still reads as a plane.
    plane->transform().SetLocalScale(Vector3{3, 3, 3});
    auto* fly = plane->AddComponent<Flyby>();
    fly->centre = kEye + Vector3{0, p.height, 0};
    fly->radius = p.radius;
    fly->lapSeconds = p.lap;
    fly->phase = p.phase;
  }
  return scene;
}

// --- managers ------------------------------------------------------------------------------------
// Started on its own (the harness's --scene) the menu brings the managers the start-up scene
// would have made; after the start-up scene they are there already.
void BuildManagersIfMissing() {
  // The game manager stands for the whole set: if it exists, none of the others is made, which
  // prevents a second event system and second input modules.
  if (GameManager::gm_instance) return;
  GameObject* system = GameObject::Create("GameManager");
  system->AddComponent<EventSystem>();
  system->AddComponent<StandaloneInputModule>();
  system->AddComponent<GazeInputModule>()->SetEnabled(false);  // the game manager turns it on for a headset
  // Added last, after the input modules it switches between.
  system->AddComponent<GameManager>();
}

// The rig carries the position and the camera only a local rotation. With a headset that rotation
// is left untouched, so the rig stays level and faces +z, straight at the pages.
GameObject* BuildCamera(bool headset) {
  GameObject* rig = GameObject::Create("Camera Rig");
  rig->transform().SetPosition(kEye);
  GameObject* camera = GameObject::Create("Main Camera", &rig->transform());
  camera->tag = "MainCamera";
  // On a screen the view looks a little up, so the pages stand against the sky.
  if (!headset) camera->transform().SetLocalRotation(Quat::Euler(-4, 0, 0));
  camera->AddComponent<Camera>();
  camera->AddComponent<AudioListener>();
  camera->AddComponent<MenuHeadView>();
  AudioListener::volume = PlayableController::kListenerVolume;  // also when started here
  auto* music = camera->AddComponent<AudioSource>();
  music->clip = AssetRegistry<AudioClip>::Find("music/menu");
  music->loop = true;
  // Routed through the mixer's Music group, so the level of that group applies to it.
  music->outputAudioMixerGroup = MixerGroup("Music");
  if (headset) {
    // A child of the camera, so the ring stays in the middle of the view however the head turns.
    // It has a small canvas of its own because the pages' canvas stands still in the world.
    GameObject* go = GameObject::Create("GazeReticle", &camera->transform());
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldUnitsPerPixel = kWorldUnitsPerPixel;
    // Puts the ring over the pages' canvas, whose sorting order is left at its default.
    canvas->sortingOrder = 100;
    RectTransform::Of(*go).sizeDelta = {kReticleSize, kReticleSize};
    go->transform().SetLocalPosition({0, 0, kReticleDistance});
    auto* ring = Element(go, "Reticle", {0.5f, 0.5f}, {kReticleSize, kReticleSize})->AddComponent<Image>();
    ring->sprite = AssetRegistry<Texture>::Find("hud/reticle");
    // The ring lies exactly where the viewer looks; as a raycast target it would catch the gaze in
    // place of the button behind it.
    ring->raycastTarget = false;
    go->AddComponent<GazeCameraManager>()->reticle = ring;
  }
  return camera;
}

// --- pages -----------------------------------------------------------------------------------
Text* CurrencyLine(GameObject* parent, const std::string& name, const char* icon, float y) {
  GameObject* line = Element(parent, name, {1, 1}, {220, 40}, {-130, y});
  auto* image = Element(line, name + " Icon", {0, 0.5f}, {34, 34}, {0, 0})->AddComponent<Image>();
  image->sprite = AssetRegistry<Texture>::Find(icon);
  image->raycastTarget = false;
  GameObject* value = Element(line, name + " Value", {0, 0.5f}, {176, 40}, {46, 0});
  return Label(value, name + " Text", "", 26, TextAnchor::MiddleLeft, Color::White(), FontStyle::Bold);
}

// Left and right both lead to the other button, so either direction goes back and forth between
// the two. Up and down are left alone, which lets LinkSelectorPage set them separately.
void LinkRow(VR_ButtonDecorator* a, VR_ButtonDecorator* b) {
  a->myNav.rightButton = a->myNav.leftButton = b;
  b->myNav.rightButton = b->myNav.leftButton = a;
}

// Sets both ends of the link, replacing whatever from had below it and to had above it.
void LinkDown(VR_ButtonDecorator* from, VR_ButtonDecorator* to) {
  from->myNav.downButton = to;
  to->myNav.upButton = from;
}

// Rows of selectors above two buttons: each arrow leads down to the arrow below; the last
// row leads to the buttons, the buttons back up to it.
void LinkSelectorPage(const std::vector<ListButton*>& rows, VR_ButtonDecorator* back, VR_ButtonDecorator* next) {
  // Writing the test as i + 1 avoids subtracting from an unsigned size. For three rows it links 0
  // to 1 and 1 to 2. The list must still hold at least one row, because back() and front() are
  // used below.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    LinkDown(rows[i]->leftArrowBtn.get(), rows[i + 1]->leftArrowBtn.get());
    LinkDown(rows[i]->rightArrowBtn.get(), rows[i + 1]->rightArrowBtn.get());
  }
  LinkDown(rows.back()->leftArrowBtn.get(), back);
  rows.back()->rightArrowBtn->myNav.downButton = next;
  next->myNav.upButton = rows.back()->rightArrowBtn;
  // Down from the buttons wraps round to the first row, each button to the arrow on its own side.
  // The upward links of the first row are left as they are.
  back->myNav.downButton = rows.front()->leftArrowBtn;
  next->myNav.downButton = rows.front()->rightArrowBtn;
  LinkRow(back, next);
}

void BuildHome(MainMenu* menu, GameObject* root, const Sounds& sounds, bool headset) {
  // With a headset there is no Quit button, and menu->quitButton stays unset; code that uses it
  // has to allow for that.
  const int rows = headset ? 4 : 5;
  CanvasGroup* home = Page(root, "CG_MainMenu", "", {400, 60 + rows * kRowPitch}, kPageOffset);
  GameObject* h = home->gameObject();
  // Centres the column a little below the middle of the page. With five rows the first stands two
  // full pitches above -8, which puts the third at -8; with four, the middle falls between the
  // second and third.
  const float top = (rows - 1) * kHalfRow - 8;
  menu->CG_MainMenu = home;
  menu->AirBattleButton = MenuButton(h, "Battle", "Battle", Row(0, top), sounds);
  menu->AirRaceButton = MenuButton(h, "Race", "Race", Row(1, top), sounds);
  menu->HangarButton = MenuButton(h, "Hangar", "Hangar", Row(2, top), sounds);
  menu->SettingsMenuButton = MenuButton(h, "Settings", "Settings", Row(3, top), sounds);
  std::vector<VR_ButtonDecorator*> column{menu->AirBattleButton.get(), menu->AirRaceButton.get(), menu->HangarButton.get(),
                                          menu->SettingsMenuButton.get()};
  if (!headset) {
    menu->quitButton = MenuButton(h, "Quit", "Quit", Row(4, top), sounds);
    column.push_back(menu->quitButton.get());
  }
  // The order of the list is the order in which up and down step through the buttons, so it must
  // follow the order on the page.
  LinkColumn(column);
  menu->initialButton = menu->AirBattleButton;
  menu->homeGroup = home;
}

// One line at the foot of the view on how the menus are worked, with a headset or on a
// desktop. A headset shows the whole canvas smaller: the line is drawn larger there, and a
// little lower to stay clear of the page above it.
void BuildHints(GameObject* universal) {
  GameObject* hints = Element(universal, "Hints", {0.5f, 0}, {900, 34}, {0, 36});
  auto* scaler = hints->AddComponent<VRCanvasScaler>();
  // The 900 unit line becomes 1170 wide, still inside the 1280 of the canvas, and its text grows
  // from 20 to 26.
  scaler->vrScale = {1.3f, 1.3f, 1};
  scaler->vrPosOffset = {0, -24, 0};
  GameObject* desktop = Element(hints, "Desktop Hint", {0.5f, 0.5f}, {900, 34});
  Label(desktop, "Desktop Hint Text", "Point and click, or use a gamepad - Escape goes back", 20,
        TextAnchor::MiddleCenter, kCaption);
  // Both hints are built whatever the mode, and the VR_Enable on each decides which one shows.
  // This one is set to show without a headset; the other keeps the component's default.
  desktop->AddComponent<VR_Enable>()->enableWithVR = false;
  GameObject* headset = Element(hints, "Headset Hint", {0.5f, 0.5f}, {900, 34});
  Label(headset, "Headset Hint Text", "Rest your gaze on a button to press it", 20, TextAnchor::MiddleCenter,
        kCaption);
  headset->AddComponent<VR_Enable>();
}

void BuildUniversal(MainMenu* menu, GameObject* root) {
  GameObject* u = Element(root, "CG_Universal", {0.5f, 0.5f}, {1280, 720});
  // The title, the tagline, the currency lines and the hints have a group apart from the pages, so
  // they can stay up while pages change and be hidden on their own. The snapshot reports that as
  // "universal".
  menu->CG_Universal = u->AddComponent<CanvasGroup>();
  GameObject* title = Element(u, "Title", {0.5f, 1}, {900, 110}, {0, -66});
  Text* text = Label(title, "Title Text", "Contrail", 100, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  // Keeps the title on a single line even if the text comes out wider than its box.
  text->wrap = false;
  GameObject* tag = Element(u, "Tagline", {0.5f, 1}, {900, 30}, {0, -172});
  Label(tag, "Tagline Text", "Dogfights and races above the clouds", 22, TextAnchor::MiddleCenter, kCaption);
  menu->coinsText = CurrencyLine(u, "Coins", "pause/coin", -40);
  menu->medalsText = CurrencyLine(u, "Medals", "pause/medal", -86);
  BuildHints(u);
}

void BuildRaceSelect(MainMenu* menu, GameObject* root, const Sounds& sounds) {
  CanvasGroup* race = Page(root, "CG_RaceSelect", "CHOOSE TRACK", {420, 370}, kPageOffset);
  GameObject* r = race->gameObject();
  menu->CG_RaceSelect = race;
  // The button number is the track index, and the track's name serves as both object name and
  // caption. A renamed track therefore also changes the name that the snapshot reports for the
  // selected button.
  menu->Level0 = MenuButton(r, RaceTrackName(0), RaceTrackName(0), Row(0, 76), sounds);
  menu->Level1 = MenuButton(r, RaceTrackName(1), RaceTrackName(1), Row(1, 76), sounds);
  menu->Level2 = MenuButton(r, RaceTrackName(2), RaceTrackName(2), Row(2, 76), sounds);
  VR_ButtonDecorator* back = MenuButton(r, "Race Back", "Back", Row(3, 76), sounds);
  LinkColumn({menu->Level0.get(), menu->Level1.get(), menu->Level2.get(), back});
  // Entry 0 of homeButtons. The arena and settings pages add entries 1 and 2 and the credits page
  // entry 3, so changing the order of the builder calls changes what a position means.
  menu->homeButtons.push_back(back);
}

// Three pages that follow one another: arena, match settings, sides. Only the first has a Back
// button in homeButtons; the other two step back one page and keep theirs in fields of their own.
void BuildBattleSetup(MainMenu* menu, GameObject* root, const Sounds& sounds) {
  CanvasGroup* level = Page(root, "CG_PickLevel", "CHOOSE ARENA", {420, 310}, kPageOffset);
  GameObject* l = level->gameObject();
  menu->CG_PickLevel = level;
  menu->altitudeArena = MenuButton(l, "Altitude", "Altitude", Row(0, 44), sounds);
  menu->gatorBay = MenuButton(l, "Gator Bay", "Gator Bay", Row(1, 44), sounds);
  VR_ButtonDecorator* back = MenuButton(l, "Arena Back", "Back", Row(2, 44), sounds);
  LinkColumn({menu->altitudeArena.get(), menu->gatorBay.get(), back});
  menu->homeButtons.push_back(back);

  CanvasGroup* settings = Page(root, "CG_PickSettings", "MATCH SETTINGS", {660, 360}, kPageOffset);
  GameObject* s = settings->gameObject();
  menu->CG_PickSettings = settings;
  menu->victoryPoints = Selector(s, "Kills To Win", "Kills to win", Row(0, 90), sounds);
  menu->allyTeamSize = Selector(s, "Your Side", "Your side", Row(1, 90), sounds);
  menu->enemyTeamSize = Selector(s, "Enemy Side", "Enemy side", Row(2, 90), sounds);
  // The two buttons are 240 wide and centred 150 to either side, which leaves a gap of 60 between
  // them.
  menu->backToLevels = MenuButton(s, "Settings Back", "Back", {-150, -132}, sounds, 240);
  menu->acceptSettings = MenuButton(s, "Settings Next", "Next", {150, -132}, sounds, 240);
  // The rows are passed from top to bottom as they stand on the page, since the links are made
  // between neighbours in this list.
  LinkSelectorPage({menu->victoryPoints.get(), menu->allyTeamSize.get(), menu->enemyTeamSize.get()},
                   menu->backToLevels.get(), menu->acceptSettings.get());

  CanvasGroup* teams = Page(root, "CG_PickTeams", "CHOOSE SIDES", {700, 300}, kPageOffset);
  GameObject* t = teams->gameObject();
  menu->CG_PickTeams = teams;
  // The sides use the selector that can show a locked entry, unlike the plain ones on the settings
  // page.
  menu->allyTeamForce = UnlockableSelector(t, "Your Team", "Your team", Row(0, 60), sounds);
  menu->enemyTeamForce = UnlockableSelector(t, "Enemy Team", "Enemy team", Row(1, 60), sounds);
  menu->backToSettings = MenuButton(t, "Teams Back", "Back", {-150, -102}, sounds, 240);
  menu->acceptTeams = MenuButton(t, "Teams Next", "Continue", {150, -102}, sounds, 240);
  LinkSelectorPage({menu->allyTeamForce.get(), menu->enemyTeamForce.get()}, menu->backToSettings.get(),
                   menu->acceptTeams.get());
}

CanvasGroup* LinesPanel(GameObject* page, const std::string& name, const std::vector<std::string>& lines, float y) {
  // 29 units a line, the spacing the layouts on the controls page use as well: their four lines
  // are given 116.
  return Binding(page, name, lines, true, {0, y}, {480, 29.0f * static_cast<float>(lines.size())});
}

void BuildSettings(MainMenu* menu, GameObject* root, const Sounds& sounds, bool headset) {
  CanvasGroup* settings = Page(root, "CG_SettingsMenu", "SETTINGS", {420, 434}, kPageOffset);
  GameObject* s = settings->gameObject();
  menu->CG_SettingsMenu = settings;
  menu->audioButton = MenuButton(s, "Audio", "Audio", Row(0, 108), sounds);
  menu->graphicsButton = MenuButton(s, "Graphics", "Graphics", Row(1, 108), sounds);
  menu->controlsButton = MenuButton(s, "Controls", "Controls", Row(2, 108), sounds);
  menu->creditsButton = MenuButton(s, "Credits", "Credits", Row(3, 108), sounds);
  VR_ButtonDecorator* home = MenuButton(s, "Settings Home", "Back", Row(4, 108), sounds);
  LinkColumn({menu->audioButton.get(), menu->graphicsButton.get(), menu->controlsButton.get(), menu->creditsButton.get(),
              home});
  menu->graphicsMenu = BuildGraphicsPage(root, sounds);
  // The graphics page makes its own group; the menu keeps a second reference to it so that it can
  // be shown like the other pages.
  menu->CG_GraphicsSettings = menu->graphicsMenu->page;
  menu->homeButtons.push_back(home);

  CanvasGroup* audio = Page(root, "CG_AudioSettings", "AUDIO", {480, 430}, kPageOffset);
  GameObject* a = audio->gameObject();
  menu->CG_AudioSettings = audio;
  menu->muteAllButton = Switch(a, "Master", "All Sound", Row(0, 108), sounds);
  menu->muteMusicButton = Switch(a, "Music", "Music", Row(1, 108), sounds);
  menu->muteSFXButton = Switch(a, "Effects", "Effects", Row(2, 108), sounds);
  menu->muteAmbientButton = Switch(a, "Ambient", "Ambience", Row(3, 108), sounds);
  VR_ButtonDecorator* audioBack = MenuButton(a, "Audio Back", "Back", Row(4, 108), sounds);
  LinkColumn({menu->muteAllButton.get(), menu->muteMusicButton.get(), menu->muteSFXButton.get(),
              menu->muteAmbientButton.get(), audioBack});
  // Entry 0 of backToSettingsButtons; the controls page adds entry 1 and the credits page entry 2.
  menu->backToSettingsButtons.push_back(audioBack);

  // Controls: with a headset the control and gaze switches lead; the layout picture shows the
  // mode in use; the mouse and keyboard have a page of their own.
  // Two rows below the layout for the progress actions, which go through the confirm dialog.
  const float actions = 3 * kRowPitch;
  // A margin more below, so that the last button sits inside the rim.
  CanvasGroup* controls = Page(root, "CG_ControlsSettings", "CONTROLS", {560, (headset ? 470.0f : 350.0f) + actions + 30},
                               kPageOffset);
  GameObject* c = controls->gameObject();
  menu->CG_ControlsSettings = controls;
  // The page grows evenly about its centre, so the rows added for the actions push its top edge up
  // by half their height. The picture moves up by the same half to keep its distance from the
  // title.
  const float pictureTop = (headset ? 34 : 94) + actions / 2;
  std::vector<VR_ButtonDecorator*> column;
  // The switches (shown with a headset) stand clear above the layout's first line.
  const float switchTop = pictureTop + 110;
  // Both switches are created with or without a headset, so the menu's fields are set in either
  // case.
  menu->controlBindingButton = Switch(c, "Headset Controls", "Headset Controls", Row(0, switchTop), sounds);
  menu->gazeEnabledButton = Switch(c, "Gaze", "Gaze Input", Row(1, switchTop), sounds);
  // Without a headset the switches are not shown; leaving them out of the column keeps a gamepad
  // or the arrow keys from stepping onto a hidden button.
  if (headset) column = {menu->controlBindingButton.get(), menu->gazeEnabledButton.get()};
  // The centre is half the panel's height below pictureTop (58 of 116 here, 44 of 88 for the
  // headset layout), so both layouts hang from the same top edge and can take each other's place.
  // The flag sets which of them is shown at first.
  menu->controllerBinding = Binding(c, "Gamepad Layout",
                                    {"Left stick - steer", "Right trigger / A - main weapon",
                                     "Left trigger / B - second weapon or skill", "Start - pause"},
                                    !headset, {0, pictureTop - 58}, {460, 116});
  menu->vrBinding = Binding(c, "Headset Layout",
                            {"Look - steer", "Hold your aim on a plane - fire", "Look at the gear and wait - pause"},
                            headset, {0, pictureTop - 44}, {460, 88});
  // By the title, the device the game is reading now.
  GameObject* device = Element(c, "Device Picture", {0, 1}, {52, 52}, {22, -16});
  auto* deviceImage = device->AddComponent<Image>();
  // The mouse is the picture the image starts with; the display component below is given only the
  // gamepad and headset pictures to change to.
  deviceImage->sprite = AssetRegistry<Texture>::Find("icon/device_mouse");
  deviceImage->raycastTarget = false;
  auto* display = device->AddComponent<GameplayModeDisplay>();
  display->gamepadSprite = AssetRegistry<Texture>::Find("icon/device_gamepad");
  display->vrSprite = AssetRegistry<Texture>::Find("icon/device_headset");
  display->targetImage = deviceImage;
  menu->deviceDisplay = display;
  // Raised by the same half as the picture, so the gap between them does not depend on the extra
  // rows. Without a headset the layout ends 116 below pictureTop and the first button is centred
  // 70 lower; the remaining buttons use up the added height downwards.
  const float bottom = (headset ? -148 : -92) + actions / 2;
  menu->keyboardButton = MenuButton(c, "Keyboard", "Mouse and Keyboard", {0, bottom}, sounds, 320);
  menu->gamepadButton = MenuButton(c, "Gamepad", "Gamepad", {0, bottom - kRowPitch}, sounds, 320);
  menu->resetScore = MenuButton(c, "Reset Game", "Reset Game", {0, bottom - 2 * kRowPitch}, sounds, 320);
  menu->unlockEverything = MenuButton(c, "Unlock Everything", "Unlock Everything", {0, bottom - 3 * kRowPitch}, sounds, 320);
  VR_ButtonDecorator* controlsBack = MenuButton(c, "Controls Back", "Back", {0, bottom - 4 * kRowPitch}, sounds, 320);
  // Appended from top to bottom. With a headset they follow the two switches already in the list,
  // otherwise the list begins here.
  column.push_back(menu->keyboardButton.get());
  column.push_back(menu->gamepadButton.get());
  column.push_back(menu->resetScore.get());
  column.push_back(menu->unlockEverything.get());
  column.push_back(controlsBack);
  LinkColumn(column);
  menu->backToSettingsButtons.push_back(controlsBack);

  // One builder makes both key pages, told apart by the device. Their Back buttons get fields of
  // their own and join neither list, because these pages lie one level below the controls page.
  const ControlsPageParts keys = BuildControlsPage(root, PlayerControls::Device::Keyboard, sounds);
  menu->keyboardPage = keys.page;
  menu->CG_KeyboardSettings = keys.page->page;
  menu->backToControlsButton = keys.back;
  const ControlsPageParts pad = BuildControlsPage(root, PlayerControls::Device::Gamepad, sounds);
  menu->gamepadPage = pad.page;
  menu->CG_GamepadSettings = pad.page->page;
  menu->gamepadBackButton = pad.back;
  // The gamepad page shares the layout panel made above for the controls page, so this can only
  // run once both exist.
  pad.page->layoutPicture = menu->controllerBinding;

  CanvasGroup* credits = Page(root, "CG_Credits", "CREDITS", {560, 400}, kPageOffset);
  GameObject* cr = credits->gameObject();
  menu->CG_Credits = credits;
  LinesPanel(cr, "Credits Lines",
             {"Contrail", "Flying, code, sounds and pictures by the Contrail team", "",
              "Built with SDL2, OpenGL, Bullet, OpenAL Soft,", "Tweeny, libsodium, OpenXR, GLM, nlohmann-json and stb",
              "Type: DejaVu Sans"},
             96);
  VR_ButtonDecorator* creditsHome = MenuButton(cr, "Credits Home", "Home", {-130, -150}, sounds, 220);
  VR_ButtonDecorator* creditsBack = MenuButton(cr, "Credits Back", "Back", {130, -150}, sounds, 220);
  // These two buttons stand side by side, so they are linked as a row and not as a column.
  LinkRow(creditsHome, creditsBack);
  menu->homeButtons.push_back(creditsHome);  // entry 3 (after race, arena, settings): the credits page's first
  menu->backToSettingsButtons.push_back(creditsBack);
}

RewardMenu* BuildRewardNotice(GameObject* root, const Sounds& sounds) {
  CanvasGroup* notice = Page(root, "CG_Rewards", "", {460, 340}, kPageOffset);
  GameObject* n = notice->gameObject();
  auto* reward = n->AddComponent<RewardMenu>();
  reward->CG_Rewards = notice;
  reward->homeGroup = notice;
  // The heading is found by the child's name. Page has to make a "Title" child with a text in it
  // even though its caption is empty here, because the result is used directly.
  reward->headerText = n->transform().Find("Title")->gameObject()->GetComponentInChildren<Text>();
  GameObject* items = Element(n, "Reward Items", {0.5f, 0.5f}, {320, 130}, {0, 20});
  reward->rewardItemGroup = items;
  reward->coinReward = Reward(items, "Reward Coins", "pause/coin", 30);
  reward->medalReward = Reward(items, "Reward Medals", "pause/medal", -30);
  // Stands in the same place as the currency items, so only one of the two groups should be active
  // at a time or they would be drawn over each other.
  GameObject* unlocked = Element(n, "Unlocked Item", {0.5f, 0.5f}, {380, 150}, {0, 20});
  reward->unlockedItemGroup = unlocked;
  auto* picture = Element(unlocked, "Unlocked Picture", {0.5f, 1}, {100, 100}, {0, -50})->AddComponent<Image>();
  picture->raycastTarget = false;
  reward->unlockedItemImage = picture;
  GameObject* name = Element(unlocked, "Unlocked Name", {0.5f, 0}, {380, 40}, {0, 20});
  reward->unlockedItemText = Label(name, "Unlocked Name Text", "", 30, TextAnchor::MiddleCenter, Color::White(),
                                   FontStyle::Bold);
  reward->acceptButton = MenuButton(n, "Accept", "OK", {0, -118}, sounds, 220);
  LinkColumn({reward->acceptButton.get()});
  return reward;
}

void BuildMainMenu() {
  const bool headset = VrRuntime::Current().headsetPresent();
  // Comes first so that the components added afterwards find the game manager and the event system
  // in place.
  BuildManagersIfMissing();
  BuildSky();
  BuildCamera(headset);

  AudioSystem* audio = AudioSystem::Current();
  // Without an audio system a null mixer is passed on, and the manager is created all the same.
  GameObject::Create("AudioGroupManager")->AddComponent<AudioGroupManager>()->AuthorFromMixer(audio ? audio->mixer() : nullptr);
  GameObject::Create("AudioSourceManager")->AddComponent<AudioSourceManager>();  // the buttons' sounds
  // Kept for the rest of the run; a later copy removes itself.
  GameObject::Create("InputManager")->AddComponent<InputManager>();
  GameObject::Create("Gaze")->AddComponent<VREyeRaycaster>();

  // The sky backdrop; the hangar's passage swaps it with the hangar hall.
  GameObject* clouds = BuildCloudScene();
  // The yaw of 0 faces +z, the same way as the camera and the pages, so the stand appears straight
  // ahead when the hall replaces the sky.
  const HangarSet hall = BuildHangarSet(kEye, 0);

  GameObject* root = GameObject::Create("Main Menu UI");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  // In the world the canvas has no screen to take its size from, so it is set by hand. The root is
  // not a child of the camera: the pages stay where they are while the head turns.
  if (headset) {
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldUnitsPerPixel = kWorldUnitsPerPixel;
    RectTransform::Of(*root).sizeDelta = {1280, 720};
    root->transform().SetPosition(kEye + Vector3{0, 0, kPageDistance});
  }

  const Sounds sounds = MakeButtonSoundConfig();
  auto* menu = root->AddComponent<MainMenu>();
  menu->menuSounds = sounds;
  BuildUniversal(menu, root);
  BuildHome(menu, root, sounds, headset);
  BuildRaceSelect(menu, root, sounds);
  BuildBattleSetup(menu, root, sounds);
  BuildSettings(menu, root, sounds, headset);
  // The hangar menu receives both halves of the swap, the hall as an argument here and the clouds
  // on the next line.
  menu->hangarMenu = BuildHangarPage(root, hall, sounds);
  menu->hangarMenu->cloudScene = clouds;
  // Drawn last: the notice and the dialog lie over the page they return to.
  menu->rewardMenu = BuildRewardNotice(root, sounds);
  // Needs the hangar menu, so it has to come after BuildHangarPage.
  menu->confirmMenu = BuildConfirmDialog(root, menu->hangarMenu.get(), sounds);
  menu->CG_Confirm = menu->confirmMenu->homeGroup;
}

// --- harness -----------------------------------------------------------------------------------
const char* PageName(const CanvasGroup* g) { return g ? g->gameObject()->name.c_str() : "none"; }

void TextsOf(const CanvasGroup* page, nlohmann::json& out) {
  // Set before the null check, so "labels" is an empty list and not null when no page is shown.
  out = nlohmann::json::array();
  if (!page) return;
  for (const Text* t : page->gameObject()->GetComponentsInChildren<Text>())
    if (!t->text.empty()) out.push_back(t->text);
}

void FillMainMenu(nlohmann::json& out) {
  const MainMenu* m = MainMenu::mm_instance;
  // The section stays registered after the menu's scene is gone; with no menu alive it adds
  // nothing.
  if (!m) return;
  const CanvasGroup* page = m->ShownPage();
  // The name is copied into the JSON at once. The pointer PageName returns belongs to the object
  // and must not be kept.
  out["page"] = PageName(page);
  TextsOf(page, out["labels"]);
  const InputManager* im = InputManager::im_instance;
  const VR_ButtonDecorator* selected = im ? im->selectedButton.get() : nullptr;
  // JSON null means that nothing is selected, which keeps it apart from a button with an empty
  // name.
  out["selected"] = selected ? nlohmann::json(selected->gameObject()->name) : nlohmann::json();
  out["coins"] = m->coinsText ? m->coinsText->text : "";
  out["medals"] = m->medalsText ? m->medalsText->text : "";
  out["universal"] = m->CG_Universal && m->CG_Universal->gameObject()->activeSelf();
  out["leaving"] = m->leaving();
  // A selector that was not built gives null; one without a label still gives an entry, with an
  // empty text.
  auto selector = [](const ListButton* l) {
    return l ? nlohmann::json{{"label", l->label ? l->label->text : ""}, {"locked", l->isLocked}} : nlohmann::json();
  };
  out["selectors"] = {{"victoryPoints", selector(m->victoryPoints.get())},
                      {"allyTeamSize", selector(m->allyTeamSize.get())},
                      {"enemyTeamSize", selector(m->enemyTeamSize.get())},
                      {"allyTeamForce", selector(m->allyTeamForce.get())},
                      {"enemyTeamForce", selector(m->enemyTeamForce.get())}};
}

void FillRewardMenu(nlohmann::json& out) {
  const MainMenu* m = MainMenu::mm_instance;
  const RewardMenu* r = m ? m->rewardMenu.get() : nullptr;
  if (!r) return;
  out["shown"] = r->IsShown();
  out["header"] = r->headerText ? r->headerText->text : "";
  // Gives null for an item whose container is switched off, so a reward of medals alone does not
  // report an old coin text.
  auto line = [](const RewardItem* item) {
    const bool shown = item && item->container && item->container->activeSelf();
    return shown && item->text ? nlohmann::json(item->text->text) : nlohmann::json();
  };
  // activeSelf looks only at the object's own switch and can be true inside a closed notice, so
  // the groups count only while the notice itself is shown.
  const bool currency = out["shown"] && r->rewardItemGroup && r->rewardItemGroup->activeSelf();
  const bool unlock = out["shown"] && r->unlockedItemGroup && r->unlockedItemGroup->activeSelf();
  out["coins"] = currency ? line(r->coinReward.get()) : nlohmann::json();
  out["medals"] = currency ? line(r->medalReward.get()) : nlohmann::json();
  const std::string header = out["header"];
  // The kind is read from the heading: exactly "New Team Ready!" means a team and any other
  // heading a plane. If that wording changes where the notice is filled, it must change here too.
  out["unlock"] = !unlock ? nlohmann::json()
                          : nlohmann::json{{"kind", header == "New Team Ready!" ? "team" : "plane"},
                                           {"name", r->unlockedItemText ? r->unlockedItemText->text : ""}};
}
}  // namespace

void RegisterMainMenuScene() {
  // The pictures are registered ahead of the scene, whose builder looks up textures by name.
  // BuildMainMenu is only handed over here and does not run yet.
  MenuKit::RegisterPictures();
  SceneManager::Register("MainMenu_VR", 1, BuildMainMenu);
  Snapshot::AddSection("main_menu", FillMainMenu);
  Snapshot::AddSection("reward_menu", FillRewardMenu);
}
