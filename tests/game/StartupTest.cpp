// The start-up scene end to end: the intro's light and sound, the main menu loading behind
// the fade sphere with the game audio going down and coming back, and what outlives the load.
#include <cmath>

#include "ProgressTestKit.h"
#include "audio/AudioGroupManager.h"
#include "game/FadeIn.h"
#include "game/GameInitializer.h"
#include "game/OverlaySphere.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class StartupTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<TweenManager>());
    auto audio = AudioSystem::CreateNull();
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    mixer = audio->mixer();
    engine.AddSystem(std::move(audio));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Startup"));
  }
  // Steps until `done` holds (at most `limit` seconds); false if it never did.
  template <class Pred>
  bool StepUntil(Pred done, float limit = 10) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      engine.Step(kFrame);
      if (done()) return true;
    }
    return false;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Step(kFrame);
  }
  float Level(const char* parameter) const {
    float v = 999;
    mixer->GetFloat(parameter, v);
    return v;
  }
  static float Alpha() { return OverlaySphere::os_instance->sphereMat->GetFloat("_Alpha"); }
  static bool SphereUp() { return OverlaySphere::os_instance->gameObject()->activeSelf(); }

  AudioMixer* mixer = nullptr;
};

TEST_F(StartupTest, TheSceneOpensBehindTheSphereClearingAndTheIntroSwells) {
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  ASSERT_NE(GameManager::gm_instance, nullptr);
  EXPECT_NE(GameManager::gm_instance->GetComponent<EventSystem>(), nullptr);
  ASSERT_NE(OverlaySphere::os_instance, nullptr);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  auto* intro = FindObjectOfType<GameInitializer>();
  ASSERT_NE(intro, nullptr);
  Light* light = intro->myLight.get();
  AudioSource* sound = intro->mySound.get();
  ASSERT_TRUE(light && sound && sound->clip);
  EXPECT_FLOAT_EQ(light->intensity, 0);
  EXPECT_FLOAT_EQ(sound->volume, 0);

  Run(0.45f);
  EXPECT_NEAR(sound->volume, 1.0f, 1e-4f) << "the sound is up after 0.4 s";
  EXPECT_TRUE(sound->isPlaying());
  Run(0.1f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-4f) << "the sphere cleared over 0.5 s";
  Run(0.3f);
  EXPECT_FALSE(SphereUp()) << "and went 0.3 s after";
  EXPECT_GT(light->intensity, 1.0f);
  Run(0.45f);
  EXPECT_NEAR(light->intensity, GameInitializer::kLightIntensity, 1e-4f) << "up over 0.85 s from 0.4 s";
  Run(0.6f);
  EXPECT_NEAR(sound->volume, 0.0f, 1e-4f) << "faded out over 0.8 s from 1.0 s";

  auto* glow = FindObjectOfType<FadeIn>();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->rend->material()->GetColor(glow->matString), glow->endColor);
}

TEST_F(StartupTest, TheMainMenuLoadsAbout2point9SecondsAfterTheIntroStartsBehindTheSphere) {
  float requestedAt = -1;
  float alphaBefore = -1, musicBefore = 999;
  ASSERT_TRUE(StepUntil([&] {
    if (SceneManager::GetActiveScene().name == "MainMenu_VR") {
      requestedAt = Time::time;  // the load takes effect at the end of the frame that asked for it
      return true;
    }
    alphaBefore = Alpha();
    musicBefore = Level("MusicVolume");
    return false;
  }));
  const float started = GameInitializer::lastIntro.started;
  EXPECT_GE(started, 0);
  EXPECT_NEAR(requestedAt - started, 2.9f, 1.5f * kFrame);
  EXPECT_NEAR(alphaBefore, 1.0f, 1e-4f) << "covered when the load happens";
  EXPECT_FLOAT_EQ(musicBefore, -80) << "the game audio faded out with the covering";

  // Only the game manager and the sphere came along; the menu's camera has the sphere.
  EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(FindObjectOfType<GameInitializer>(), nullptr);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(OverlaySphere::os_instance->transform().position(), Camera::main()->transform().position());
  Text* title = FindObjectOfType<Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Contrail");

  // The view clears over 0.5 s with the audio coming back, and the sphere goes 0.3 s later.
  Run(0.5f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(Level("MasterVolume"), 0);
  Run(0.25f);
  EXPECT_TRUE(SphereUp());
  Run(0.1f);
  EXPECT_FALSE(SphereUp());
  EXPECT_EQ(AudioGroupManager::agm_instance, FindObjectOfType<AudioGroupManager>());
}

// The scene is built but not started: its audio manager reads the switch at its first frame.
TEST_F(StartupTest, MusicSwitchedOffStaysSilentThroughTheWholeStart) {
  PlayerPrefs::SetInt("MusicVolume_e", 0);
  float loudest = -80;
  StepUntil([&] {
    loudest = std::max(loudest, Level("MusicVolume"));
    return SceneManager::GetActiveScene().name == "MainMenu_VR" && !SphereUp();
  });
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu_VR");
  EXPECT_FLOAT_EQ(loudest, -80);
  EXPECT_FLOAT_EQ(Level("FXVolume"), 0);
}
}  // namespace
