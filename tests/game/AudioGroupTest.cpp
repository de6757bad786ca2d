// The mixer parameter manager: switches at once and remembered, fades, blends, and the
// order of a scene's arrival (fade-in first, stored switches read at start).
#include <gtest/gtest.h>

#include "ProgressTestKit.h"
#include "audio/AudioGroupManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class AudioGroupTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    engine.AddSystem(std::make_unique<TweenManager>());
    auto audio = AudioSystem::CreateNull();
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    mixer = audio->mixer();
    engine.AddSystem(std::move(audio));
  }
  // A scene's manager: made, then started at the next frame.
  AudioGroupManager* Make() {
    auto* agm = GameObject::Create("AudioGroupManager")->AddComponent<AudioGroupManager>();
    agm->AuthorFromMixer(mixer);
    return agm;
  }
  AudioGroupManager* MakeStarted() {
    AudioGroupManager* agm = Make();
    engine.Step(kFrame);
    return agm;
  }
  // The next scene: this manager goes, the mixer stays.
  void EndScene(AudioGroupManager* agm) {
    Destroy(agm->gameObject());
    engine.Step(kFrame);
  }
  float Level(const char* parameter) const {
    float v = 999;
    mixer->GetFloat(parameter, v);
    return v;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Step(kFrame);
  }

  AudioMixer* mixer = nullptr;
};

TEST_F(AudioGroupTest, SwitchingMusicOffIsImmediateStoredAndSilentAfterARestart) {
  AudioGroupManager* agm = MakeStarted();
  ASSERT_EQ(AudioGroupManager::agm_instance, agm);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);
  agm->ToggleMixerParameter("MusicVolume", true);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
  EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume_e", -1), 0);

  EndScene(agm);
  mixer->SetFloat("MusicVolume", -6);  // whatever the mixer held, the stored switch wins
  AudioGroupManager* next = MakeStarted();
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
  EXPECT_FALSE(next->FindParamater("MusicVolume")->enabled);
  EXPECT_FLOAT_EQ(next->FindParamater("MusicVolume")->userValue, -80);
  EXPECT_FLOAT_EQ(Level("FXVolume"), 0);
  next->ToggleMixerParameter("MusicVolume", true);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume_e", -1), 1);
}

TEST_F(AudioGroupTest, FadesMoveEnabledParametersAndSilenceDisabledOnesAtOnce) {
  AudioGroupManager* agm = MakeStarted();
  agm->SetMixerParameter(*agm->FindParamater("AmbientVolume"), false, false);
  EXPECT_FLOAT_EQ(Level("AmbientVolume"), -3) << "not set at once";
  agm->FadeAudio(false, 0.4f);
  EXPECT_FALSE(agm->audioBool);
  EXPECT_FLOAT_EQ(Level("AmbientVolume"), -80);
  engine.Step(kFrame);
  EXPECT_GT(Level("MusicVolume"), -80);
  Run(0.4f);
  for (const char* p : {"MasterVolume", "MusicVolume", "FXVolume", "HangarVolume"}) EXPECT_FLOAT_EQ(Level(p), -80) << p;

  agm->FadeAudio(true, 0.4f);
  Run(0.45f);
  EXPECT_TRUE(agm->audioBool);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(Level("MasterVolume"), 0);
  EXPECT_FLOAT_EQ(Level("AmbientVolume"), -80) << "switched off stays off";
}

TEST_F(AudioGroupTest, TheHangarBlendComesOffAsItWentOnUnlessCappedByThePlayersLevel) {
  AudioGroupManager* agm = MakeStarted();
  AudioGroupManager::MixBlend* hangar = agm->FindBlend("Hangar");
  ASSERT_NE(hangar, nullptr);
  EXPECT_EQ(agm->FindBlend("Garage"), nullptr);
  auto* music = agm->FindParamater("MusicVolume");
  auto* hangarVolume = agm->FindParamater("HangarVolume");
  music->targetValue = -6;
  agm->ApplyBlend(hangar, true, 0.5f);
  EXPECT_FLOAT_EQ(music->targetValue, -16);
  EXPECT_FLOAT_EQ(hangarVolume->targetValue, 0) << "capped by its userValue 0, not 10";
  Run(0.55f);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -16);
  agm->ApplyBlend(hangar, false, 0.5f);
  EXPECT_FLOAT_EQ(music->targetValue, -6);
  EXPECT_FLOAT_EQ(hangarVolume->targetValue, -10) << "the cap cut the way on, not the way off";
  agm->ApplyBlend(nullptr, true, 0.5f);
}

TEST_F(AudioGroupTest, LookUpsOfUnknownNamesDoNothing) {
  AudioGroupManager* agm = MakeStarted();
  EXPECT_EQ(agm->FindParamater("musicvolume"), nullptr);
  agm->ToggleMixerParameter("Nothing", true);
  agm->TweenParameterOnOff(nullptr, true, 1);
  EXPECT_EQ(agm->FindMixerGroup("FX")->name(), "FX");
  EXPECT_EQ(agm->FindMixerGroup("Nope"), nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("Nothing_e"));
}

// A scene arrives with the sphere clearing: the audio fades in before the new manager has
// read the stored switches. A switched-off parameter must stay silent all the same, and the
// others keep fading rather than jumping.
TEST_F(AudioGroupTest, AFadeInStartedBeforeTheStoredSwitchesAreReadKeepsSwitchedOffParametersSilent) {
  AudioGroupManager* agm = MakeStarted();
  agm->ToggleMixerParameter("MusicVolume", true);
  agm->FadeAudio(false, 0.2f);
  Run(0.3f);
  EndScene(agm);

  AudioGroupManager* next = Make();
  next->FadeAudio(true, 0.5f);  // the arrival, before Start
  engine.Step(kFrame);          // Start: the stored switches are read
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
  EXPECT_LT(Level("FXVolume"), -40) << "fading in, not at full level yet";
  Run(0.55f);
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
  EXPECT_FLOAT_EQ(Level("FXVolume"), 0);
}

// The player's switch is immediate whatever fade is under way, and the fade does not take
// the parameter back afterwards.
TEST_F(AudioGroupTest, SwitchingOnWhileAFadeRunsSetsTheStartValueAtOnce) {
  for (bool fadeIn : {true, false}) {
    SCOPED_TRACE(fadeIn ? "fading in" : "fading out");
    AudioGroupManager* agm = MakeStarted();
    auto* music = agm->FindParamater("MusicVolume");
    if (fadeIn) {
      agm->FadeAudio(false, 0.1f);
      Run(0.2f);
    }
    agm->FadeAudio(fadeIn, 1.0f);
    agm->SetMixerParameter(*music, false, false);  // off, but the mixer is not told at once
    Run(0.3f);
    ASSERT_FLOAT_EQ(Level("MusicVolume"), -80) << "a switched-off parameter stays silent under the fade";
    ASSERT_LT(Level("FXVolume"), -5) << "the fade is under way";
    ASSERT_GT(Level("FXVolume"), -75);
    agm->SetMixerParameter(*music, true, true);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), 0) << "the fade does not take it back";
    EXPECT_NE(Level("FXVolume"), 0.0f) << "the others fade on";
    EndScene(agm);
  }
}

// Leaving the hangar: the hangar mix comes off over 0.5 s while its parameter's switch-off
// waits its delay. Until the delay ends the animation is heard; from then on it is silent,
// also when the delay ends before the animation.
TEST_F(AudioGroupTest, ADelayedSwitchOffLetsTheRunningAnimationWriteUntilTheDelayEnds) {
  struct Case {
    float delay;
    float blend;
  };
  for (const Case& c : {Case{0.5f, 0.5f}, Case{0.2f, 0.5f}, Case{0.6f, 0.3f}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + ", blend " + std::to_string(c.blend));
    AudioGroupManager* agm = MakeStarted();
    auto* hangar = agm->FindParamater("HangarVolume");
    AudioGroupManager::MixBlend* blend = agm->FindBlend("Hangar");
    hangar->targetValue = -10;
    agm->EnableParameter(*hangar, true);
    agm->ApplyBlend(blend, true, c.blend);
    Run(c.blend + 0.1f);
    ASSERT_FLOAT_EQ(Level("HangarVolume"), 0);

    agm->EnableParameter(*hangar, false, c.delay);
    agm->ApplyBlend(blend, false, c.blend);
    EXPECT_TRUE(hangar->enabled) << "not before the delay";
    float last = 0;
    for (int frame = 1; static_cast<float>(frame) * kFrame < c.delay - 0.02f; ++frame) {
      engine.Step(kFrame);
      const float level = Level("HangarVolume");
      ASSERT_LE(level, last) << "frame " << frame;
      ASSERT_GE(level, -10.0f) << "frame " << frame << ": the animation writes it, not the switch";
      last = level;
    }
    EXPECT_LT(last, 0.0f) << "the mix came off audibly";
    Run(0.05f);
    EXPECT_FALSE(hangar->enabled);
    EXPECT_FLOAT_EQ(Level("HangarVolume"), -80);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Level("HangarVolume"), -80) << "silent once switched off";
    EndScene(agm);
  }
}

// Back into the hangar 0.2 s after leaving it: the leave's switch-off, still waiting its
// 0.5 s, is dropped, so the hangar is heard again; leaving once more silences it as before.
TEST_F(AudioGroupTest, ASwitchOnDropsADelayedSwitchOffStillWaiting) {
  AudioGroupManager* agm = MakeStarted();
  auto* hangar = agm->FindParamater("HangarVolume");
  AudioGroupManager::MixBlend* blend = agm->FindBlend("Hangar");
  hangar->targetValue = -10;
  auto enter = [&] {
    agm->EnableParameter(*hangar, true);
    agm->ApplyBlend(blend, true, 0.5f);
  };
  auto leave = [&] {
    agm->EnableParameter(*hangar, false, 0.5f);
    agm->ApplyBlend(blend, false, 0.5f);
  };
  enter();
  Run(0.6f);
  leave();
  Run(0.2f);
  enter();
  Run(1.0f);
  EXPECT_TRUE(hangar->enabled);
  EXPECT_FLOAT_EQ(Level("HangarVolume"), 0) << "the re-entered hangar is heard";

  leave();
  Run(0.4f);
  EXPECT_TRUE(hangar->enabled);
  Run(0.2f);
  EXPECT_FALSE(hangar->enabled);
  EXPECT_FLOAT_EQ(Level("HangarVolume"), -80);
  EndScene(agm);
}

// Quitting before the stored switches were read must not overwrite them with the authored ones.
TEST_F(AudioGroupTest, QuittingBeforeTheStartKeepsTheStoredSwitches) {
  PlayerPrefs::SetInt("MusicVolume_e", 0);
  AudioGroupManager* early = Make();
  early->OnApplicationQuit();
  EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume_e", -1), 0);
  engine.Step(kFrame);
  early->OnApplicationQuit();
  EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume_e", -1), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume_v", 1), -80);
}

TEST_F(AudioGroupTest, ASecondManagerRemovesOnlyItselfAndTheFirstStaysInCharge) {
  AudioGroupManager* first = MakeStarted();
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<AudioGroupManager>();
  engine.Step(kFrame);
  EXPECT_EQ(AudioGroupManager::agm_instance, first);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(other->GetComponent<AudioGroupManager>(), nullptr);
}
}  // namespace
