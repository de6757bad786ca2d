#include "content/scenes/StartupScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioGroupManager.h"
#include "content/templates/Sounds.h"
#include "game/FadeIn.h"
#include "game/GameInitializer.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "game/ProgressSnapshot.h"
#include "input/GazeInputModule.h"
#include "input/InputManager.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"

namespace {
constexpr const char* kSwellClip = "intro/swell";

// Keeps the fade sphere's loading pictures those of the current gameplay mode, so that a
// battle or race load shows the controls the player has in hand.
class InstructionsForMode final : public Behaviour {
 public:
  // At once: a battle started from the command line loads before the first frame.
  void Awake() override {
    GameManager::OnGameplayModeChanged.Subscribe([this](GameplayMode m) { Choose(m); }, this);
    if (const GameManager* gm = GameManager::gm_instance) Choose(gm->gameplayMode);
  }
  void OnDestroy() override { GameManager::OnGameplayModeChanged.Unsubscribe(this); }

 private:
  void Choose(GameplayMode mode) {
    OverlaySphere* sphere = GetComponent<OverlaySphere>();
    if (!sphere) return;
    const char* device = mode == GameplayMode::gamepad ? "gamepad"
                         : mode == GameplayMode::touch ? "touch"
                         : mode == GameplayMode::vr || mode == GameplayMode::gearVR ? "vr"
                                                                                      : "mouse";
    sphere->battleInstructions = AssetRegistry<Texture>::Find(std::string("instructions/battle_") + device);
    sphere->raceInstructions = AssetRegistry<Texture>::Find(std::string("instructions/race_") + device);
  }
};
const Vector3 kCameraPosition{0, 2.2f, -11.0f};

constexpr int kSwellRate = 48000;
constexpr float kSwellSeconds = 3.0f;

// A rising and falling A major chord, slightly detuned so it shimmers: the intro's sound
// until a designed one is registered under the same id.
std::shared_ptr<AudioClip> SynthesiseSwell() {
  constexpr int kRate = kSwellRate;
  constexpr float kSeconds = kSwellSeconds;
  constexpr float kPeak = 1.0f;  // seconds
  constexpr float kTwoPi = 6.2831853f;
  const int frames = static_cast<int>(kRate * kSeconds);
  std::vector<float> samples(static_cast<size_t>(frames));
  const float notes[] = {220.0f, 277.18f, 329.63f, 440.0f};
  const float weights[] = {0.5f, 0.3f, 0.3f, 0.15f};
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Swells to its peak at 1 s, when the light is nearly up, then dies away; the last
    // 0.1 s fades to nothing so the clip ends without a click.
    const float x = t / kPeak;
    const float tail = std::min(1.0f, (kSeconds - t) / 0.1f);
    const float envelope = x * x * std::exp(2.0f * (1.0f - x)) * tail;
    float v = 0;
    for (int n = 0; n < 4; ++n) {
      const float f = notes[n];
      v += weights[n] * (std::sin(kTwoPi * f * t) + 0.6f * std::sin(kTwoPi * (f * 1.003f) * t + 0.7f));
    }
    samples[static_cast<size_t>(i)] = 0.22f * envelope * v;
  }
  return AudioClip::Create(kSwellClip, std::move(samples), 1, kRate);
}

// Synthesised only when heard.
std::shared_ptr<AudioClip> MakeSwell() {
  return AudioClip::CreateDeferred(kSwellClip, AudioClip::Encoding::Float32, 1, kSwellRate,
                                   static_cast<int>(kSwellRate * kSwellSeconds), SynthesiseSwell);
}

// A soft round glow, white in the middle and clear at the rim.
std::shared_ptr<Texture> MakeGlow() {
  constexpr int kW = 256, kH = 128;
  std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kW * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kH * 2.0f - 1.0f;
      const float r = std::sqrt(u * u + v * v * 1.6f);
      const float a = std::pow(std::max(0.0f, 1.0f - r), 1.6f);
      uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(255.0f * a);
    }
  auto t = Texture::Create(kW, kH, std::move(px));
  t->name = "intro glow";
  return t;
}

GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  GameObject* go = GameObject::Create(name);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(material));
  return go;
}

void BuildManagers() {
  // The UI event system lives on the game manager's object and goes where it goes.
  GameObject* gm = GameObject::Create("GameManager");
  gm->AddComponent<EventSystem>();
  gm->AddComponent<StandaloneInputModule>();
  gm->AddComponent<GazeInputModule>()->SetEnabled(false);  // the game manager turns it on for a headset
  gm->AddComponent<GameManager>();
  // Kept for the whole run from here, so that a battle started straight from the start-up
  // scene navigates its menus by gamepad too; the main menu's copy removes itself.
  GameObject::Create("InputManager")->AddComponent<InputManager>();

  AudioSystem* audio = AudioSystem::Current();
  GameObject::Create("AudioGroupManager")
      ->AddComponent<AudioGroupManager>()
      ->AuthorFromMixer(audio ? audio->mixer() : nullptr);

  // Opaque at first: the start-up scene opens with the sphere clearing. Its radius reaches
  // past the corners of the near plane at the widest view (130 degrees, a near plane at 1 m), which a
  // one-metre sphere left uncovered; fine segments keep its rim round.
  GameObject* sphere = Shape("OverlaySphere", Primitives::Sphere(8.0f, 64, 32), Material::Create("Contrail/Fade"));
  sphere->transform().SetPosition(kCameraPosition);
  sphere->GetComponent<MeshRenderer>()->material()->SetFloat("_Alpha", 1.0f);
  sphere->AddComponent<OverlaySphere>();
  sphere->AddComponent<InstructionsForMode>();
}

void BuildIntro() {
  RenderSettings::ambientSkyColor = {0.03f, 0.035f, 0.05f, 1};
  RenderSettings::ambientGroundColor = {0.01f, 0.01f, 0.015f, 1};

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition(kCameraPosition);
  camera->transform().LookAt({0, 0.4f, 0});
  auto* cam = camera->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.01f, 0.012f, 0.02f, 1};

  GameObject* plane = Shape("Intro Plane", AssetRegistry<Mesh>::Find("mesh/kestrel"),
                            AssetRegistry<Material>::Find("paint/kestrel_solid"));
  plane->transform().SetRotation(Quat::Euler(-8, 215, 12));

  GameObject* glow = Shape("Intro Glow", Primitives::Quad(80, 40), Material::Create("Contrail/UnlitTransparent"));
  glow->transform().SetPosition({0, 3, 30});
  auto* glowRenderer = glow->GetComponent<MeshRenderer>();
  auto* fade = glow->AddComponent<FadeIn>();
  fade->delay = 0.3f;
  fade->duration = 1.4f;
  fade->matString = "_Color";
  fade->rend = glowRenderer;
  fade->startColor = Color::Clear();
  fade->endColor = {0.30f, 0.45f, 0.85f, 0.9f};
  glowRenderer->material()->SetMainTexture(MakeGlow());
  glowRenderer->material()->SetColor(fade->matString, fade->startColor);

  GameObject* sun = GameObject::Create("Intro Light");
  sun->transform().SetRotation(Quat::LookRotation(-Vector3(-0.5f, 0.7f, -0.6f)));
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.93f, 0.82f};
  light->intensity = 0;

  GameObject* soundObject = GameObject::Create("Intro Sound");
  auto* sound = soundObject->AddComponent<AudioSource>();
  sound->clip = AssetRegistry<AudioClip>::Find(kSwellClip);
  sound->volume = 0;
  sound->outputAudioMixerGroup = MixerGroup("Music");

  auto* intro = GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
  intro->myLight = light;
  intro->mySound = sound;
}

void BuildStartup() {
  // The game is heard at the level its battles are: the mixer's output stage is set for it.
  AudioListener::volume = PlayableController::kListenerVolume;
  BuildManagers();
  BuildIntro();
}
}  // namespace

void RegisterStartupScene() {
  if (!AssetRegistry<AudioClip>::Has(kSwellClip)) AssetRegistry<AudioClip>::RegisterFactory(kSwellClip, MakeSwell);
  SceneManager::Register("Startup", 0, BuildStartup);
  RegisterProgressSnapshot();
}
