// Deferred clips: everything but the samples is there at once, the samples are made on the
// first read of them (and only then), and a maker that breaks its promise leaves a clip that
// is silent but still as long as it said.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
// Clip lengths below are fractions of this rate: kRate / 2 frames last half a second, kRate / 4 a
// quarter.
constexpr int kRate = 48000;

// Makes a float clip of frames * channels values climbing from 0 towards 1. Ramp(10, 1) holds 0,
// 0.1 and so on up to 0.9, so it can't be mistaken for silence.
std::shared_ptr<AudioClip> Ramp(int frames, int channels) {
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / static_cast<float>(samples.size());
  return AudioClip::Create("ramp", std::move(samples), channels, kRate);
}

TEST(AudioClipTest, ADeferredClipMakesItsSamplesOnTheirFirstReadOnly) {
  // Each way of reading the samples makes them.
  struct Case {
    const char* name;
    void (*read)(const AudioClip&);
  };
  const Case cases[] = {
      {"float32", [](const AudioClip& c) { (void)c.float32(); }},
      {"pcm16", [](const AudioClip& c) { (void)c.pcm16(); }},
      {"Sample", [](const AudioClip& c) { (void)c.Sample(0, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int made = 0;
    // The maker delivers just what is described here: float, two channels, 24000 frames at kRate.
    auto clip = AudioClip::CreateDeferred("ramp", AudioClip::Encoding::Float32, 2, kRate, kRate / 2, [&made] {
      ++made;
      return Ramp(kRate / 2, 2);
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), kRate / 2);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->samplesMade());
    EXPECT_EQ(made, 0) << "describing a clip makes nothing";
    c.read(*clip);
    EXPECT_TRUE(clip->samplesMade());
    EXPECT_EQ(made, 1);
    // The expected samples come from calling Ramp directly, which leaves `made` untouched.
    EXPECT_EQ(clip->float32(), Ramp(kRate / 2, 2)->float32());
    EXPECT_EQ(made, 1) << "made once";
  }
}

TEST(AudioClipTest, AMakerThatBreaksItsPromiseLeavesASilentClipOfThePromisedLength) {
  struct Case {
    const char* name;
    AudioClip::SampleMaker make;
  };
  // The clip promises one second of mono float at kRate. Apart from the empty result, each maker
  // returns audible samples that break one promise, so a peak of zero shows that they were dropped
  // and not partly copied.
  const Case cases[] = {
      {"nothing", [] { return std::shared_ptr<AudioClip>(); }},
      {"too short", [] { return Ramp(100, 1); }},
      {"stereo for mono", [] { return Ramp(kRate, 2); }},
      {"16-bit for float", [] { return AudioClip::Create("x", std::vector<int16_t>(kRate, 7), 1, kRate); }},
      {"another rate", [] { return AudioClip::Create("x", std::vector<float>(kRate, 0.5f), 1, 44100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = AudioClip::CreateDeferred("hum", AudioClip::Encoding::Float32, 1, kRate, kRate, c.make);
    ASSERT_EQ(clip->float32().size(), static_cast<size_t>(kRate));
    EXPECT_EQ(clip->samples(), kRate);
    float peak = 0;
    for (float s : clip->float32()) peak = std::max(peak, std::abs(s));
    EXPECT_EQ(peak, 0.0f);
  }
}

TEST(AudioClipTest, AWrappedMakerRunsInsteadAndAMadeClipIsNotWrapped) {
  std::vector<std::string> calls;
  auto clip = AudioClip::CreateDeferred("ramp", AudioClip::Encoding::Float32, 1, kRate, 10, [&] {
    calls.push_back("synthesised");
    return Ramp(10, 1);
  });
  // The callback receives the current maker and returns the one to use in its place. `inner` is
  // captured by value because the parameter is gone by the time the samples are made.
  clip->WrapSampleMaker([&](AudioClip::SampleMaker inner) {
    return AudioClip::SampleMaker([&, inner] {
      calls.push_back("kept");
      return inner();
    });
  });
  (void)clip->float32();
  // The wrapper runs first and reaches the original maker through `inner`.
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "synthesised"}));
  bool wrapped = false;
  // The samples exist by now, so there is no maker left to wrap and the callback isn't even
  // called. The flag records that.
  clip->WrapSampleMaker([&](AudioClip::SampleMaker inner) {
    wrapped = true;
    return inner;
  });
  EXPECT_FALSE(wrapped);
}

// Without a device nothing is heard, so a sound played there is never made; its voice still
// lasts the clip's length.
TEST(AudioClipTest, PlayedWithoutADeviceADeferredClipIsNeverMade) {
  Engine engine;
  engine.AddSystem(AudioSystem::CreateNull(4));
  int made = 0;
  // 12000 frames at 48000 a second last 0.25 s, a length known from the description alone.
  auto clip = AudioClip::CreateDeferred("boom", AudioClip::Encoding::Float32, 1, kRate, kRate / 4, [&made] {
    ++made;
    return Ramp(kRate / 4, 1);
  });
  auto* source = GameObject::Create("blast")->AddComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Fourteen steps come to about 0.233 s, just short of the clip's end; the fifteenth reaches 0.25
  // s.
  for (int i = 0; i < 14; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(source->isPlaying()) << "a quarter second is 15 frames";
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(made, 0);
}
}  // namespace
