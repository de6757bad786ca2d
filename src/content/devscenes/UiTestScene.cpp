/*
 * Builds the UITest scene in code, runs its menu and reports its state to snapshots.
 * RegisterUiTestScene readies the shared assets and registers BuildUiTest, which creates the input
 * and game systems, the backdrop, two pages of buttons, the controller overlay and the HUD, and
 * stores the widgets in the menu's Refs. The menu's Start and listeners read those Refs, so they
 * have to be filled first. From then on a click travels from a decorator's ClickComplete through
 * Bind to one private action, which switches page, changes the gameplay mode, bumps a counter or
 * drives the HUD.
 */
#include "content/devscenes/UiTestScene.h"

#include <cmath>
#include <vector>

#include "audio/AudioSourceManager.h"
#include "audio/ButtonSoundConfig.h"
#include "content/pictures/Canvas2D.h"
#include "content/pictures/Pictures.h"
#include "content/templates/ButtonSounds.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/Sounds.h"
#include "content/templates/UiKit.h"
#include "content/templates/UiStyle.h"
#include "input/DetectUnknownControllerMappings.h"
#include "input/GazeInputModule.h"
#include "input/InputManager.h"
#include "input/TestButton.h"
#include "input/ToggleSpriteButton.h"
#include "input/VREyeRaycaster.h"
#include "input/VRInteractiveItem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Material.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "ui/BattleHudUI.h"

using Effect = VR_ButtonDecorator::StateEffect;
using Visual = VR_ButtonDecorator::SEVisual;

// The subscription covers later mode changes, so the current mode is applied once by hand through
// ShowMode. In gamepad mode a first button is selected too, which gives the stick a place to start
// from.
void UiTestMenu::Start() {
  UIManager::Start();
  if (InputManager* im = InputManager::im_instance) im->currentGroup = homeGroup;
  MenuOn(homeGroup.get());
  // A missing key counts as 0. These copies are the starting values that AddCoins hands to the
  // label animation.
  coins = SecurePrefs::GetInt("CoinCount", 0);
  medals = SecurePrefs::GetInt("MedalCount", 0);
  SetCurrency(coinLabel.get(), medalLabel.get());
  GameManager::OnGameplayModeChanged.Subscribe([this](GameManager::GameplayMode m) { ShowMode(m); }, this);
  if (const GameManager* gm = GameManager::gm_instance) {
    ShowMode(gm->gameplayMode);
    if (gm->gameplayMode == GameManager::GameplayMode::gamepad) SelectButton(initialButton.get());
  }
}

// The handler captured a raw `this`, so it has to go before the menu does. The owner pointer given
// to Subscribe is the key that finds it again.
void UiTestMenu::OnDestroy() { GameManager::OnGameplayModeChanged.Unsubscribe(this); }

// Turns a private member function into a click handler owned by this menu. A null button is
// skipped without a message, so a Ref left unset shows up only as a button that does nothing.
void UiTestMenu::Bind(VR_ButtonDecorator* button, void (UiTestMenu::*action)()) {
  if (button) button->ClickComplete.Subscribe([this, action] { (this->*action)(); }, this);
}

void UiTestMenu::AddListeners() {
  Bind(playButton.get(), &UiTestMenu::CountClick);
  Bind(slideButton.get(), &UiTestMenu::CountClick);
  Bind(lockedButton.get(), &UiTestMenu::CountClick);
  Bind(lookButton.get(), &UiTestMenu::CountClick);
  Bind(gamepadToggle.get(), &UiTestMenu::ToggleGamepad);
  Bind(nextButton.get(), &UiTestMenu::GoNext);
  Bind(controllerButton.get(), &UiTestMenu::OpenController);
  Bind(backButton.get(), &UiTestMenu::GoHome);
  Bind(countdownButton.get(), &UiTestMenu::StartCountdown);
  Bind(fireButton.get(), &UiTestMenu::FireMain);
  Bind(quickButton.get(), &UiTestMenu::CountClick);
  Bind(allyButton.get(), &UiTestMenu::AllyScores);
  Bind(enemyButton.get(), &UiTestMenu::EnemyScores);
  Bind(coinsButton.get(), &UiTestMenu::AddCoins);
  Bind(closeButton.get(), &UiTestMenu::GoHome);
}

// Reached through the MatchPauser interface, since BuildUiTest sets this menu as the HUD's
// pauseMenu. It only changes the status text; the next CountClick overwrites it.
void UiTestMenu::PauseMatch() {
  if (Text* t = statusLabel.get()) t->text = "Paused";
}

void UiTestMenu::CountClick() {
  ++clicks;
  if (Text* t = statusLabel.get()) t->text = "Clicks: " + std::to_string(clicks);
}

void UiTestMenu::ShowMode(GameManager::GameplayMode mode) {
  if (ToggleSpriteButton* toggle = gamepadToggle.get()) toggle->SetStateSprite(mode == GameManager::GameplayMode::gamepad);
}

// The toggle flips first and its new state then picks the mode. Switching off falls back to vr
// when a headset is present and to mouse otherwise. Without a toggle or a GameManager it returns
// before the flip, so the picture can't claim a mode that was not set.
void UiTestMenu::ToggleGamepad() {
  ToggleSpriteButton* toggle = gamepadToggle.get();
  GameManager* gm = GameManager::gm_instance;
  if (!toggle || !gm) return;
  toggle->ToggleStateSprite();
  const bool on = toggle->CurrentState();
  // The selection is dropped before leaving gamepad mode, and in the other direction made only
  // after entering it, so a button is selected here only under gamepad mode.
  if (!on) UnselectButton();
  const GameManager::GameplayMode fallback = gm->isVRPresent ? GameManager::GameplayMode::vr : GameManager::GameplayMode::mouse;
  gm->SetGameplayMode(on ? GameManager::GameplayMode::gamepad : fallback, false);
  if (on) SelectButton(toggle);
}

// Both forward moves start from homeGroup, and Back and Close share GoHome. Each names the button
// on the target panel that leads back.
void UiTestMenu::GoNext() { SwitchMenus(homeGroup.get(), morePanel.get(), 0.5f, backButton.get()); }
void UiTestMenu::OpenController() { SwitchMenus(homeGroup.get(), controllerPanel.get(), 0.3f, closeButton.get()); }
void UiTestMenu::GoHome() { SwitchHome(0.3f); }

void UiTestMenu::StartCountdown() {
  if (BattleHudUI* h = hud.get()) h->StartCountdown();
}

void UiTestMenu::AllyScores() {
  // AddScore gets the new total, not the step: the third ally kill passes 3. The count rises only
  // while there is a HUD to show it.
  if (BattleHudUI* h = hud.get()) h->AddScore(++allyKills, true);
}

void UiTestMenu::EnemyScores() {
  if (BattleHudUI* h = hud.get()) h->AddScore(++enemyKills, false);
}

void UiTestMenu::AddCoins() {
  // The totals move on as soon as the animation is started, not when it ends. Starting from 10
  // coins, one press passes 10 with a gain of 5 and the next passes 15, even if the first is still
  // counting up.
  StartCoroutine(LerpCurrency(coinLabel, coins, 5, medalLabel, medals, 1, 0.1f, 0));
  coins += 5;
  medals += 1;
}

void UiTestMenu::FireMain() {
  // One reload at a time: presses during a running reload are dropped, so two coroutines can't
  // fight over the same bar.
  if (!reloading_) StartCoroutine(Reload());
}

// What a launcher does to its button: fire, wear the disabled look while the bar fills, then
// become ready again.
Routine UiTestMenu::Reload() {
  BattleHudUI* h = hud.get();
  if (!h) co_return;
  reloading_ = true;
  h->FireButton(h->mainWeapon);
  h->ReadyButton(h->mainWeapon, false);
  // The bar follows elapsed time, not frames: 0.75 s into the 1.5 s reload it stands at 0.5.
  for (float t = 0; t < kReloadSeconds; t += Time::deltaTime) {
    h->SetReloadAmount(h->mainWeapon, t / kReloadSeconds);
    co_await NextFrame();
    // The HUD may have been destroyed during the wait, so the pointer is fetched again after every
    // frame instead of being kept across the suspension.
    if (!(h = hud.get())) co_return;
  }
  // The loop stops once t reaches kReloadSeconds, so the last value it sets is below 1. The full
  // bar has to be set here.
  h->SetReloadAmount(h->mainWeapon, 1);
  h->ReadyButton(h->mainWeapon, true);
  reloading_ = false;
}

namespace {
using UiStyle::kButton, UiStyle::kButtonHover, UiStyle::kCaption, UiStyle::kDisabled, UiStyle::kGaze, UiStyle::kPanel;
constexpr const Color& kPanelRim = UiStyle::kRim;

// Pages run from y 196 to 700 on the left, clear of the HUD's corners and bottom row; their
// fifth row sits on y 360, the view centre's height.
constexpr float kRowPitch = 64;  // between button centres
// Row index, counted from 0 at the top, of the button at the view centre's height. Row 4 gives an
// offset of (4 - 4) * 64 - 88 = -88, which cancels the page's raise; row 0 gives 168 and row 6
// gives -216.
constexpr int kGazeRow = 4;
// On the 720 high canvas the centre line is y 360, so a page is centred on 448. With a height of
// 504 it reaches from 448 - 252 = 196 to 448 + 252 = 700.
constexpr float kPageRaise = 88;  // page centre above the view's centre line

// A page: a dark panel with a light rim and a title.
CanvasGroup* Page(GameObject* canvas, const std::string& name, const std::string& title, Vector2 anchor, Vector2 size,
                  Vector2 offset) {
  // The CanvasGroup is returned rather than the object because the menu's page switches work on
  // groups; callers reach the object through gameObject() to add buttons.
  GameObject* page = RimmedPanel(canvas, name, anchor, size, offset, kPanelRim, kPanel);
  auto* group = page->AddComponent<CanvasGroup>();
  GameObject* heading = Element(page, "Title", {0.5f, 1}, {size.x - 32, 40}, {0, -8});
  Label(heading, "Title Text", title, 26, TextAnchor::MiddleLeft, Color::White(), FontStyle::Bold);
  return group;
}

// What may differ between menu buttons. It stays an aggregate so that call sites can write nested
// braces: {{Visual::SlideHorizontal, 16, 0.15f}} sets the hover effect and leaves selectTime at
// 1.5.
struct ButtonStyle {
  Effect hover{Visual::Scale, 0.06f, 0.12f};
  float selectTime = 1.5f;
};

// A menu button: a plate with a label, a gaze bar along its bottom edge, the gaze item, and
// the decorator with the shared sounds.
template <class T = VR_ButtonDecorator>
T* MenuButton(GameObject* page, const std::string& name, const std::string& text, Vector2 anchor, Vector2 offset,
              const std::shared_ptr<const ButtonSoundConfig>& sounds, const ButtonStyle& style = {}) {
  // T has to be VR_ButtonDecorator or a type derived from it, as its effect and sound fields are
  // filled in below. The object names built from `name` matter as well: BuildUiTest looks up a
  // label by one of them.
  GameObject* go = Element(page, name, anchor, {270, 52}, offset);
  go->AddComponent<Image>()->color = kButton;
  auto* button = go->AddComponent<Button>();
  // Hover and press are shown by the decorator's effects, so the Button's own tints for these two
  // states are plain white. Only the disabled state gets a tint here.
  button->colors.highlightedColor = Color::White();
  button->colors.pressedColor = Color::White();
  button->colors.disabledColor = {0.6f, 0.6f, 0.65f, 0.55f};
  Label(go, name + " Label", text, 22, TextAnchor::MiddleCenter);
  GameObject* barObject = Element(go, name + " Gaze Bar", {0.5f, 0}, {262, 5}, {0, 3});
  auto* bar = barObject->AddComponent<Image>();
  bar->color = kGaze;
  // Each button creates its own material, so that filling one gaze bar leaves the others alone.
  bar->material = Material::Create("Contrail/UIProgress", "Gaze Bar");  // the button fills it
  // The bar lies on top of the plate; as a raycast target it would take hits meant for the button.
  bar->raycastTarget = false;
  go->AddComponent<VRInteractiveItem>();
  auto* deco = go->AddComponent<T>();
  deco->selectionBar = bar;
  deco->selectTime = style.selectTime;
  deco->hover = style.hover;
  deco->click = {Visual::Scale, -0.06f, 0.15f};
  deco->disable = {Visual::ImageColor, 0, 0.2f, kDisabled};
  deco->soundConfig = sounds;
  return deco;
}

// Row `i` of a page's seven, as an offset from the page's centre.
Vector2 Row(int i) { return {0, static_cast<float>(kGazeRow - i) * kRowPitch - kPageRaise}; }

// Joins the buttons into a ring for up and down navigation, in the order given, which should be
// the order on screen. With seven buttons, down from index 6 goes to 7 % 7 = 0. For up, n is added
// before subtracting 1 because the index is unsigned: index 0 gives 6 % 7 = 6. Entries must not be
// null; an empty column does nothing, and a single button links to itself.
void LinkColumn(const std::vector<VR_ButtonDecorator*>& column) {
  const size_t n = column.size();
  for (size_t i = 0; i < n; ++i) {
    column[i]->myNav.downButton = column[(i + 1) % n];
    column[i]->myNav.upButton = column[(i + n - 1) % n];
  }
}

// A switch picture: a pill track with its knob at one end.
std::shared_ptr<Texture> SwitchPicture(bool on) {
  constexpr int w = 64, h = 32;
  Canvas2D c(w, h);
  // Takes pixels but hands the canvas fractions of its size, as Polygon and Rect are given here.
  // The centre height is fixed at 16, half of h.
  auto disc = [&](float cx, float r, const Color& col) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 32; ++i) {
      const float a = Mathf::PI * 2 * static_cast<float>(i) / 32;
      pts.push_back({(cx + r * std::cos(a)) / w, (16 + r * std::sin(a)) / h});
    }
    c.Polygon(pts, col);
  };
  const Color track = on ? Color{0.2f, 0.75f, 0.4f, 1} : Color{0.32f, 0.34f, 0.4f, 1};
  // Two discs of radius 14 and a rectangle between their centres make the pill; the rectangle's
  // height, 2 to 30, equals the discs' diameter, so the outline has no step. The knob is drawn
  // last to lie on the track, and its radius of 11 leaves a 3 pixel rim.
  disc(16, 14, track);
  disc(48, 14, track);
  c.Rect({16.0f / w, 2.0f / h}, {48.0f / w, 30.0f / h}, track);
  disc(on ? 48.0f : 16.0f, 11, on ? Color::White() : Color{0.75f, 0.77f, 0.82f, 1});
  auto t = c.ToTexture();
  t->name = on ? "ui/switch_on" : "ui/switch_off";
  return t;
}

// A sky fading to a pale horizon over a dark sea: the two backgrounds the HUD must read on.
std::shared_ptr<Texture> SkyAndSea() {
  // The colour changes only with height, so four columns are enough and the image is stretched
  // sideways.
  constexpr int w = 4, h = 128;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Rows run from f = 0 in the sea to f = 1 at the top of the sky. The split at 0.42 falls
    // between row 53 (53 / 127 = 0.417) and row 54 (0.425). Each side rescales f to its own 0..1,
    // so the sea is lightest and the sky palest where they meet.
    const float f = static_cast<float>(y) / (h - 1);
    const Color c = f > 0.42f ? Color::Lerp({0.88f, 0.93f, 0.97f}, {0.45f, 0.7f, 0.96f}, (f - 0.42f) / 0.58f)
                              : Color::Lerp({0.02f, 0.07f, 0.14f}, {0.1f, 0.26f, 0.38f}, f / 0.42f);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  // The pixel buffer is moved into the call and must not be used after this.
  auto t = Texture::Create(w, h, std::move(px), false);
  t->name = "uitest/sky_and_sea";
  return t;
}

// Lays out a caption and an empty value label for each axis and button, and gives the value labels
// to the detector by index. The detector's arrays are the link: a label that is not stored there
// can't be reached by it.
void BuildControllerOverlay(GameObject* canvas, UiTestMenu* menu, const std::shared_ptr<const ButtonSoundConfig>& sounds) {
  CanvasGroup* overlay = Page(canvas, "CG_Controller", "Controller test", {0.5f, 0.5f}, {960, 440}, {0, 35});
  GameObject* page = overlay->gameObject();
  auto* detect = page->AddComponent<DetectUnknownControllerMappings>();
  constexpr float kRow = 40;
  for (int n = 0; n < DetectUnknownControllerMappings::kAxes; ++n) {
    // Columns of seven, filled downwards; y is negative because the anchor is the page's top left
    // corner. For n = 9 that is column 1, row 2, at x 178 and y -144. Axis captions count from 1
    // while the array index counts from 0.
    const int column = n / 7, row = n % 7;
    const Vector2 at{28.0f + 150.0f * static_cast<float>(column), -64.0f - kRow * static_cast<float>(row)};
    const std::string name = "Axis " + std::to_string(n + 1);
    GameObject* caption = Element(page, name, {0, 1}, {78, 32}, at);
    Label(caption, name + " Name", name, 16, TextAnchor::MiddleLeft, kCaption);
    GameObject* value = Element(page, name + " Value", {0, 1}, {60, 32}, at + Vector2(78, 0));
    detect->axisValues[static_cast<size_t>(n)] = Label(value, name + " Value Text", "", 16, TextAnchor::MiddleRight);
  }
  for (int n = 0; n < DetectUnknownControllerMappings::kButtons; ++n) {
    // Columns of ten at a tighter pitch of 40 * 0.85 = 34, so the tenth row starts at y -370 and
    // its 30 units still fit the 440 high page. Button captions count from 0, unlike the axes.
    const int column = n / 10, row = n % 10;
    const Vector2 at{640.0f + 160.0f * static_cast<float>(column), -64.0f - kRow * static_cast<float>(row) * 0.85f};
    const std::string name = "Button " + std::to_string(n);
    GameObject* caption = Element(page, name, {0, 1}, {88, 30}, at);
    Label(caption, name + " Name", name, 16, TextAnchor::MiddleLeft, kCaption);
    GameObject* value = Element(page, name + " Value", {0, 1}, {64, 30}, at + Vector2(88, 0));
    detect->buttonValues[static_cast<size_t>(n)] =
        Label(value, name + " Value Text", "", 16, TextAnchor::MiddleLeft, {0.45f, 1.0f, 0.6f, 1});
  }
  menu->closeButton = MenuButton(page, "Close", "Close", {1, 1}, {-16, -6}, sounds);
  menu->controllerPanel = overlay;
  // Hidden until OpenController switches to it.
  page->SetActive(false);
}

void BuildUiTest() {
  GameObject* system = GameObject::Create("GameManager");
  // The menu's Start and ToggleGamepad go through the GameManager and InputManager instances and
  // skip their work when these are absent, so the scene supplies both.
  system->AddComponent<EventSystem>();
  system->AddComponent<StandaloneInputModule>();
  system->AddComponent<GazeInputModule>()->SetEnabled(false);  // the game manager turns it on for a headset
  system->AddComponent<VREyeRaycaster>();
  system->AddComponent<GameManager>();
  GameObject::Create("InputManager")->AddComponent<InputManager>();
  GameObject::Create("Audio")->AddComponent<AudioSourceManager>();

  GameObject* rig = GameObject::Create("Camera Rig");
  GameObject* camera = GameObject::Create("Main Camera", &rig->transform());
  camera->tag = "MainCamera";

  GameObject* backdrop = GameObject::Create("Backdrop");
  // The low order draws the backdrop behind the UI canvas, which keeps its default order.
  backdrop->AddComponent<Canvas>()->sortingOrder = -10;
  GameObject* sky = GameObject::Create("Sky and Sea", &backdrop->transform());
  RectTransform::Of(*sky).Stretch();
  auto* skyImage = sky->AddComponent<Image>();
  skyImage->sprite = SkyAndSea();
  // The picture fills the view and would otherwise catch pointer and gaze hits that miss the
  // buttons.
  skyImage->raycastTarget = false;

  const std::shared_ptr<const ButtonSoundConfig> sounds = MakeButtonSoundConfig();
  GameObject* ui = GameObject::Create("UITest UI");
  auto* canvas = ui->AddComponent<Canvas>();
  // Sizes and positions below are in units of a 1280 x 720 view; at 0.5, width and height weigh
  // equally when the canvas scales to another shape.
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;

  GameObject* menuObject = GameObject::Create("UITest Menu");
  auto* menu = menuObject->AddComponent<UiTestMenu>();

  // Home page: x 160..480, so that its buttons are centred on x 320, the left eye's centre.
  const Vector2 pageSize{320, 504}, pageAt{160, kPageRaise};
  CanvasGroup* home = Page(ui, "CG_Buttons", "Buttons", {0, 0.5f}, pageSize, pageAt);
  GameObject* a = home->gameObject();
  const Vector2 mid{0.5f, 0.5f};
  menu->playButton = MenuButton(a, "Play", "Play", mid, Row(0), sounds);
  menu->slideButton = MenuButton(a, "Slide", "Slide", mid, Row(1), sounds, {{Visual::SlideHorizontal, 16, 0.15f}});
  menu->lockedButton = MenuButton(a, "Locked", "Locked", mid, Row(2), sounds);
  // Still bound to CountClick, so a press that got past the disabled state would show in the click
  // count.
  menu->lockedButton->GetComponent<Button>()->interactable = false;
  ToggleSpriteButton* toggle = MenuButton<ToggleSpriteButton>(a, "Gamepad", "Gamepad: Off", mid, Row(3), sounds);
  GameObject* switchObject = Element(toggle->gameObject(), "Switch", {1, 0.5f}, {52, 26}, {-14, 0});
  auto* switchImage = switchObject->AddComponent<Image>();
  switchImage->sprite = SwitchPicture(false);
  switchImage->raycastTarget = false;
  toggle->myButtonImage = switchImage;
  toggle->onSprite = SwitchPicture(true);
  // Shares the picture already on the switch, so the toggle starts with its off look, matching the
  // "Gamepad: Off" label.
  toggle->offSprite = switchImage->sprite;
  toggle->toggleLabel = true;
  // The name is the one MenuButton makes from "Gamepad" plus " Label"; change the two together.
  GameObject* toggleLabel = toggle->gameObject()->transform().Find("Gamepad Label")->gameObject();
  RectTransform::Of(*toggleLabel).Stretch(0, 0, 60, 0);  // clear of the switch
  toggle->labelText = toggleLabel->GetComponent<Text>();
  toggle->onLabel = "Gamepad: On";
  toggle->offLabel = "Gamepad: Off";
  menu->gamepadToggle = toggle;
  menu->lookButton = MenuButton(a, "Look here", "Look here", mid, Row(kGazeRow), sounds, {{Visual::ImageColor, 0, 0.15f, kButtonHover}});
  menu->nextButton = MenuButton(a, "Next page", "Next page", mid, Row(5), sounds, {{Visual::SlideHorizontal, 10, 0.12f}});
  menu->controllerButton =
      MenuButton(a, "Controller test", "Controller test", mid, Row(6), sounds, {{Visual::ImageColor, 0, 0.15f, kButtonHover}});
  // The order must follow the Row indices above, or the stick would jump about the page.
  LinkColumn({menu->playButton.get(), menu->slideButton.get(), menu->lockedButton.get(), toggle, menu->lookButton.get(),
              menu->nextButton.get(), menu->controllerButton.get()});
  GameObject* status = Element(a, "Status", {1, 1}, {150, 40}, {-16, -8});
  menu->statusLabel = Label(status, "Status Text", "Clicks: 0", 18, TextAnchor::MiddleRight, kCaption);

  // Same size and place as the home page, so the cross-fade swaps the two on the spot.
  CanvasGroup* more = Page(ui, "CG_More", "HUD", {0, 0.5f}, pageSize, pageAt);
  GameObject* b = more->gameObject();
  menu->backButton = MenuButton(b, "Back", "Back", mid, Row(0), sounds);
  menu->countdownButton = MenuButton(b, "Countdown", "Countdown", mid, Row(1), sounds);
  menu->fireButton = MenuButton(b, "Fire main", "Fire main", mid, Row(2), sounds);
  menu->allyButton = MenuButton(b, "Ally scores", "Ally scores", mid, Row(3), sounds);
  // The second style value shortens the gaze time from the default 1.5 to 1.0.
  menu->quickButton = MenuButton<TestButton>(b, "Quick gaze", "Quick gaze", mid, Row(kGazeRow), sounds, {{Visual::Scale, 0.06f, 0.12f}, 1.0f});
  menu->enemyButton = MenuButton(b, "Enemy scores", "Enemy scores", mid, Row(5), sounds);
  menu->coinsButton = MenuButton(b, "Add coins", "Add coins", mid, Row(6), sounds);
  LinkColumn({menu->backButton.get(), menu->countdownButton.get(), menu->fireButton.get(), menu->allyButton.get(),
              menu->quickButton.get(), menu->enemyButton.get(), menu->coinsButton.get()});
  // Two lines of 20 units, at -8 and -28, stacked without a gap. They are created empty, and Start
  // passes both to SetCurrency.
  GameObject* coinObject = Element(b, "Coins", {1, 1}, {150, 20}, {-16, -8});
  menu->coinLabel = Label(coinObject, "Coins Text", "", 16, TextAnchor::MiddleRight, kCaption);
  GameObject* medalObject = Element(b, "Medals", {1, 1}, {150, 20}, {-16, -28});
  menu->medalLabel = Label(medalObject, "Medals Text", "", 16, TextAnchor::MiddleRight, kCaption);
  b->SetActive(false);

  BuildControllerOverlay(ui, menu, sounds);

  // Start reads homeGroup and initialButton, so both must be set before it runs.
  menu->homeGroup = home;
  menu->initialButton = menu->playButton;
  menu->morePanel = more;

  BattleHudUI* hud = PlaceBattleHud(&rig->transform());
  hud->armDisplay.txt->text = "50";
  hud->PlayerReady();
  // The link goes both ways: the HUD holds the menu as its pauser, and the menu holds the HUD for
  // the score, countdown and fire buttons.
  hud->pauseMenu = menu;
  menu->hud = hud;
}

// The pointer refers to the object's own name string, so it holds only while the object lives and
// keeps its name. The snapshot code copies it into JSON at once. Null means no group.
const char* GroupName(const Ref<CanvasGroup>& g) { return g ? g->gameObject()->name.c_str() : nullptr; }
}  // namespace

void RegisterUiTestScene() {
  // One known icon stands for the whole set, so pictures another scene has registered are not
  // registered again.
  if (!AssetRegistry<Texture>::Has("icon/gun")) RegisterPictures();
  RegisterSounds();
  RegisterBattleHudTemplate();
  SceneManager::Register("UITest", 101, BuildUiTest);

  Snapshot::AddSection("input_manager", [](nlohmann::json& out) {
    const InputManager* im = InputManager::im_instance;
    if (!im) return;
    out["mode"] = ToString(im->inputMode);
    const VR_ButtonDecorator* selected = im->selectedButton.get();
    // An explicit JSON null records that nothing is selected. The group names below need the same
    // test, since a string can't be built from a null pointer.
    out["selected"] = selected ? nlohmann::json(selected->gameObject()->name) : nlohmann::json();
    const char* current = GroupName(im->currentGroup);
    const char* previous = GroupName(im->previousGroup);
    out["current_group"] = current ? nlohmann::json(current) : nlohmann::json();
    out["previous_group"] = previous ? nlohmann::json(previous) : nlohmann::json();
    out["can_input"] = im->canInput;
  });
  Snapshot::AddSection("ui_test", [](nlohmann::json& out) {
    // Looked up at each snapshot instead of being captured, because the menu exists only while
    // this scene is loaded. Without it the section is left unfilled.
    const UiTestMenu* menu = FindObjectOfType<UiTestMenu>();
    if (!menu) return;
    out["clicks"] = menu->clicks;
    // Reports the text on screen rather than the counters, so a test sees what the player sees,
    // including a currency label halfway through its animation.
    if (const Text* t = menu->statusLabel.get()) out["status"] = t->text;
    if (const Text* t = menu->coinLabel.get()) out["coins"] = t->text;
    if (const Text* t = menu->medalLabel.get()) out["medals"] = t->text;
  });
}
