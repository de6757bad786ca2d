#include "content/scenes/MainMenuScene.h"

#include <string>

#include "audio/AudioGroupManager.h"
#include "content/templates/ButtonSounds.h"
#include "content/templates/Sounds.h"
#include "content/templates/UiKit.h"
#include "content/templates/UiStyle.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "input/InputManager.h"
#include "input/VRInteractiveItem.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {
using Visual = VR_ButtonDecorator::SEVisual;

const Color kButton{0.17f, 0.22f, 0.33f, 0.95f};
const Color kButtonHover{0.26f, 0.34f, 0.5f, 1};
using UiStyle::kGaze;

// The two arena buttons, doing what the battle set-up pages and the hangar's accept will do.
class PlaceholderMenu : public UIManager {
 public:
  Ref<VR_ButtonDecorator> altitudeButton, islandButton;
  Ref<CanvasGroup> page;

  void Start() override {
    UIManager::Start();
    if (InputManager* im = InputManager::im_instance) im->currentGroup = page;
    MenuOn(page.get());
    SelectButton(initialButton.get());
    // Back from a match the pointer is the menu's again.
    Input::SetLockState(CursorLockMode::None);
    Input::SetCursorVisible(true);
  }

  void AddListeners() override {
    if (VR_ButtonDecorator* b = altitudeButton.get()) b->ClickComplete.Subscribe([this] { StartBattle("altitude"); });
    if (VR_ButtonDecorator* b = islandButton.get()) b->ClickComplete.Subscribe([this] { StartBattle("island"); });
  }

 private:
  void StartBattle(const char* level) {
    GameManager* gm = GameManager::gm_instance;
    if (!gm || starting_) return;
    starting_ = true;
    gm->currentBattleSetup.level = level;
    gm->SaveBattleSetup();
    StartCoroutine(BattleTransition());
  }

  Routine BattleTransition() {
    if (AudioGroupManager* audio = AudioGroupManager::agm_instance) audio->FadeAudio(false, 0.4f);
    co_await WaitForSeconds(0.5f);
    GameManager* gm = GameManager::gm_instance;
    if (!gm) co_return;
    gm->loadingBattle = true;
    if (OverlaySphere* sphere = OverlaySphere::os_instance)
      sphere->StartLoadLevel(0, gm->currentBattleSetup.level, false, true, sphere->battleInstructions);
    else
      SceneManager::LoadScene(gm->currentBattleSetup.level);
  }

  bool starting_ = false;  // one battle per click: a second click while the first loads is ignored
};

VR_ButtonDecorator* MenuButton(GameObject* parent, const std::string& name, const std::string& text, Vector2 offset,
                               const std::shared_ptr<const ButtonSoundConfig>& sounds) {
  GameObject* go = Element(parent, name, {0.5f, 0.5f}, {340, 60}, offset);
  auto* plate = go->AddComponent<Image>();
  plate->color = kButton;
  go->AddComponent<Button>()->transition = Transition::None;
  GameObject* labelObject = GameObject::Create(name + " Label", &go->transform());
  RectTransform::Of(*labelObject).Stretch();
  auto* label = labelObject->AddComponent<Text>();
  label->text = text;
  label->fontSize = 26;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = Color::White();
  label->raycastTarget = false;
  GameObject* barObject = Element(go, name + " Gaze Bar", {0.5f, 0}, {332, 5}, {0, 3});
  auto* bar = barObject->AddComponent<Image>();
  bar->color = kGaze;
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->raycastTarget = false;
  go->AddComponent<VRInteractiveItem>();
  auto* deco = go->AddComponent<VR_ButtonDecorator>();
  deco->myButtonImage = plate;
  deco->selectionBar = bar;
  deco->hover = {Visual::ImageColor, 0, 0.12f, kButtonHover};
  deco->click = {Visual::Scale, -0.06f, 0.15f};
  deco->soundConfig = sounds;
  return deco;
}

void BuildMainMenu() {
  RenderSettings::skyTopColor = {0.16f, 0.32f, 0.66f, 1};
  RenderSettings::skyHorizonColor = {0.72f, 0.82f, 0.92f, 1};
  RenderSettings::skyGroundColor = {0.40f, 0.44f, 0.48f, 1};

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 1.6f, 0});
  camera->transform().SetRotation(Quat::Euler(-12, 0, 0));
  camera->AddComponent<Camera>();
  camera->AddComponent<AudioListener>();
  AudioListener::volume = PlayableController::kListenerVolume;  // also when started here

  AudioSystem* audio = AudioSystem::Current();
  auto* music = camera->AddComponent<AudioSource>();
  music->clip = AssetRegistry<AudioClip>::Find("music/menu");
  music->loop = true;
  music->outputAudioMixerGroup = MixerGroup("Music");
  GameObject::Create("AudioGroupManager")
      ->AddComponent<AudioGroupManager>()
      ->AuthorFromMixer(audio ? audio->mixer() : nullptr);
  // Kept for the rest of the run; a later copy removes itself.
  GameObject::Create("InputManager")->AddComponent<InputManager>();

  GameObject* root = GameObject::Create("Main Menu UI");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  GameObject* title = GameObject::Create("Title", &root->transform());
  RectTransform::Of(*title).Place({0.5f, 0.62f}, {900, 160});
  auto* text = title->AddComponent<Text>();
  text->text = "Contrail";
  text->fontSize = 110;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 1, 1, 1};

  const auto sounds = MakeButtonSoundConfig();
  GameObject* pageObject = Element(root, "CG_Battle", {0.5f, 0.3f}, {400, 160});
  auto* menu = GameObject::Create("Main Menu")->AddComponent<PlaceholderMenu>();
  menu->page = pageObject->AddComponent<CanvasGroup>();
  VR_ButtonDecorator* altitude = MenuButton(pageObject, "Altitude", "Battle: Altitude", {0, 36}, sounds);
  VR_ButtonDecorator* island = MenuButton(pageObject, "Island", "Battle: Island", {0, -36}, sounds);
  altitude->myNav.downButton = altitude->myNav.upButton = island;
  island->myNav.downButton = island->myNav.upButton = altitude;
  menu->altitudeButton = altitude;
  menu->islandButton = island;
  menu->initialButton = altitude;
  menu->homeGroup = menu->page;
}
}  // namespace

void RegisterMainMenuScene() { SceneManager::Register("MainMenu_VR", 1, BuildMainMenu); }
