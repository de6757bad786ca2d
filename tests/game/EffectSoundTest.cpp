// A pooled projectile's burst is heard: once where the effect plays, again when it starts
// over before it has ended, and never while it idles.
#include <gtest/gtest.h>

#include "audio/EffectSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

TEST(EffectSoundTest, ABurstIsHeardWhereItPlaysEachTimeItStarts) {
  Engine engine;
  AudioSystem* audio = engine.AddSystem(AudioSystem::CreateNull());
  engine.world().HoldActivation();  // set up as a template is, before it wakes
  GameObject* go = GameObject::Create("Burst");
  go->transform().SetPosition({10, 20, 30});
  auto* burst = go->AddComponent<ParticleSystem>();
  burst->loop = false;
  burst->playOnAwake = false;
  burst->duration = 1;
  EffectSound::Attach(burst, AudioClip::Create("boom", std::vector<float>(4800, 0.5f), 1, 48000), 0.8f);
  engine.world().ReleaseActivation();
  const auto& plays = audio->backendAs<AudioNullBackend>()->plays();
  auto run = [&engine](int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  };

  run(10);
  EXPECT_TRUE(plays.empty()) << "an idle effect is silent";
  burst->Play();
  run(20);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "boom");
  EXPECT_TRUE(plays[0].spatial);
  EXPECT_EQ(plays[0].position, Vector3(10, 20, 30));

  // Started over inside one frame, as a pooled copy's second hit does.
  burst->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  burst->Play();
  run(1);
  EXPECT_EQ(plays.size(), 2u);
  run(90);
  EXPECT_EQ(plays.size(), 2u) << "nothing more once it has ended";
}
}  // namespace
