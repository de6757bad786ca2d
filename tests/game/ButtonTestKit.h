// A bench for the button, input-manager, menu and HUD tests: an engine with input (a device
// the test drives), tweens, the UI, silent audio that records plays through the game's
// mixer, a 1280x720 view, and on request a headset and the game manager with the event
// system and both pointer modules on its object, as the scenes have them.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioSourceManager.h"
#include "audio/ButtonSoundConfig.h"
#include "content/templates/ButtonSounds.h"
#include "content/templates/Sounds.h"
#include "game/GameManager.h"
#include "input/GazeInputModule.h"
#include "input/InputManager.h"
#include "input/VREyeRaycaster.h"
#include "input/VRInteractiveItem.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Screen.h"
#include "platform/xr/SimulatedHeadset.h"

// Applies what the test asked for at the start of the next frame, as a real device would.
struct TestPad : InputDevice {
  Vector2 mouse{0, 0};
  bool mouseDown = false;
  std::map<std::string, float> axes;
  std::map<std::string, bool> buttons;
  std::map<KeyCode, bool> keys;
  void Poll(InputState& s) override {
    s.mouseDelta = mouse - s.mousePosition;
    s.mousePosition = mouse;
    s.mouse[0] = mouseDown;
    for (const auto& [name, v] : axes) {
      auto& a = s.AxisNamed(name);
      a.raw = a.value = v;
      a.scripted = true;
    }
    for (const auto& [name, down] : buttons) s.ButtonNamed(name).down = down;
    for (const auto& [key, down] : keys) s.keys[static_cast<size_t>(key)] = down;
  }
};

class MenuBench : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  using Mode = GameManager::GameplayMode;
  using Visual = VR_ButtonDecorator::SEVisual;
  using Effect = VR_ButtonDecorator::StateEffect;

  MenuBench() : savedWidth_(Screen::width), savedHeight_(Screen::height) {
    GameManager::ResetStatics();
    Screen::width = 1280;
    Screen::height = 720;
    input = engine.AddSystem(std::make_unique<InputSystem>());
    auto device = std::make_unique<TestPad>();
    pad = device.get();
    input->AddDevice(std::move(device));
  }
  ~MenuBench() override {
    Screen::width = savedWidth_;
    Screen::height = savedHeight_;
  }

  // The rest of the services, after an optional headset (which must come first, as the
  // session adds it right after input).
  void Services(bool headset = false) {
    if (headset) this->headset = engine.AddSystem(std::make_unique<SimulatedHeadset>());
    engine.AddSystem(std::make_unique<TweenManager>());
    engine.AddSystem(std::make_unique<UiSystem>());
    audio = engine.AddSystem(AudioSystem::CreateNull());
    std::string error;
    EXPECT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", error)) << error;
    RegisterSounds();
    sounds = MakeButtonSoundConfig();
  }

  // The scene's system object: event system, both pointer modules (gaze off until the game
  // manager turns it on), the eye raycaster and the game manager.
  GameManager* MakeGameManager() {
    GameObject* go = nullptr;
    Build([&] {
      go = GameObject::Create("GameManager");
      es = go->AddComponent<EventSystem>();
      go->AddComponent<StandaloneInputModule>();
      gaze = go->AddComponent<GazeInputModule>();
      gaze->SetEnabled(false);
      go->AddComponent<VREyeRaycaster>();
      gm = go->AddComponent<GameManager>();
    });
    return gm;
  }
  InputManager* MakeInputManager() {
    InputManager* im = nullptr;
    Build([&] { im = GameObject::Create("InputManager")->AddComponent<InputManager>(); });
    return im;
  }
  AudioSourceManager* MakeAudioPool() {
    AudioSourceManager* pool = nullptr;
    Build([&] { pool = GameObject::Create("Audio")->AddComponent<AudioSourceManager>(); });
    return pool;
  }

  // Runs `fn` as a scene builder does: authored values are in place before Awake.
  static void Build(const std::function<void()>& fn) {
    World::Current().HoldActivation();
    fn();
    World::Current().ReleaseActivation();
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas") {
    Canvas* c = nullptr;
    Build([&] {
      c = GameObject::Create(name)->AddComponent<Canvas>();
      c->scaleMode = ScaleMode::ConstantPixelSize;
    });
    return c;
  }
  static GameObject* Element(GameObject* parent, const std::string& name, Vector2 min, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    RectTransform::Of(*go).Place({0, 0}, size, min);
    return go;
  }

  struct ButtonSetup {
    Effect hover{};
    Effect click{Visual::Scale, -0.1f, 0.2f};
    Effect disable{};
    float selectTime = 1.0f;
    bool bar = true;
    bool sounds = true;
  };
  // A decorated button at pixels `min` (100 x 40) with a gaze bar child and a gaze item,
  // built as the scenes build them. T is the decorator's class.
  template <class T = VR_ButtonDecorator>
  T* MakeButton(GameObject* parent, const std::string& name, Vector2 min, const ButtonSetup& setup = {}) {
    T* deco = nullptr;
    Build([&] {
      GameObject* go = Element(parent, name, min, {100, 40});
      go->AddComponent<Image>();
      go->AddComponent<Button>()->transition = Transition::None;
      go->AddComponent<VRInteractiveItem>();
      deco = go->AddComponent<T>();
      deco->hover = setup.hover;
      deco->click = setup.click;
      deco->disable = setup.disable;
      deco->selectTime = setup.selectTime;
      if (setup.sounds) deco->soundConfig = sounds;
      if (setup.bar) {
        GameObject* barObject = Element(go, name + " Bar", {0, 0}, {100, 4});
        auto* bar = barObject->AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->raycastTarget = false;
        deco->selectionBar = bar;
      }
    });
    return deco;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Whole frames covering `seconds`.
  void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
  void MoveMouse(float x, float y) {
    pad->mouse = {x, y};
    Step();
  }
  void Click(float x, float y) {
    pad->mouse = {x, y};
    pad->mouseDown = true;
    Step();
    pad->mouseDown = false;
    Step();
  }
  // Holds a button (or key) for one frame, then lets it go.
  void Press(const std::string& button) {
    pad->buttons[button] = true;
    Step();
    pad->buttons[button] = false;
    Step();
  }

  std::vector<std::string> Plays() const {
    std::vector<std::string> out;
    for (const auto& p : audio->backendAs<AudioNullBackend>()->plays()) out.emplace_back(p.clip);
    return out;
  }
  int PlaysOf(const std::string& clip) const {
    int n = 0;
    for (const auto& name : Plays()) n += name == clip;
    return n;
  }
  void ClearPlays() { audio->backendAs<AudioNullBackend>()->ClearPlays(); }

  Engine engine;
  InputSystem* input = nullptr;
  TestPad* pad = nullptr;
  SimulatedHeadset* headset = nullptr;
  AudioSystem* audio = nullptr;
  std::shared_ptr<ButtonSoundConfig> sounds;
  GameManager* gm = nullptr;
  EventSystem* es = nullptr;
  GazeInputModule* gaze = nullptr;

 private:
  int savedWidth_, savedHeight_;
};
