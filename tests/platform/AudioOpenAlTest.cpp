// The real OpenAL path, heard through the loopback device: what the mix contains.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
// At kRate this step covers 800 stereo frames (48000 / 60), so 30 steps are half a second and 60
// steps one second. The frame counts in the tests below rest on that.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 48000;

// Makes a mono clip that starts at phase zero. The length is rounded, not cut off, so 0.1 s gives
// 4800 samples even if the float product lands just below that.
std::shared_ptr<AudioClip> Sine(const std::string& name, float seconds, float amplitude = 0.8f, float hz = 440) {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * kRate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2.0f * Mathf::PI * hz * static_cast<float>(i) / static_cast<float>(kRate));
  return AudioClip::Create(name, std::move(s), 1, kRate);
}

struct Levels {
  float peakLeft = 0, peakRight = 0;
  double rmsLeft = 0, rmsRight = 0;
  int crossingsLeft = 0;  // sign changes of the left channel
};

// Reads interleaved left and right samples, from the given frame to the last complete pair. The
// squares are summed in double, so that thousands of small terms don't lose precision. A start at
// or past the end leaves every level at zero.
Levels Measure(const std::vector<float>& stereo, size_t fromFrame = 0) {
  Levels l;
  double sumL = 0, sumR = 0;
  size_t n = 0;
  for (size_t f = fromFrame; 2 * f + 1 < stereo.size(); ++f, ++n) {
    const float left = stereo[2 * f], right = stereo[2 * f + 1];
    l.peakLeft = std::max(l.peakLeft, std::abs(left));
    l.peakRight = std::max(l.peakRight, std::abs(right));
    sumL += static_cast<double>(left) * left;
    sumR += static_cast<double>(right) * right;
    // The first measured frame has nothing before it in the range, and for frame 0 the unsigned f
    // - 1 would wrap. Zero counts as positive, so a sine gives two crossings per cycle.
    if (f > fromFrame && (left >= 0) != (stereo[2 * (f - 1)] >= 0)) ++l.crossingsLeft;
  }
  // With no frames the division would be 0 / 0 and the levels NaN.
  if (n) {
    l.rmsLeft = std::sqrt(sumL / static_cast<double>(n));
    l.rmsRight = std::sqrt(sumR / static_cast<double>(n));
  }
  return l;
}

// In a folder of this process's own: another test run at the same time must not share the file.
std::string TempPath(const std::string& name) {
  const std::string folder = ::testing::TempDir() + "contrail-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  return folder + "/contrail_" + name;
}

class AudioOpenAlTest : public ::testing::Test {
 protected:
  // The engine takes over the system and the test keeps a plain pointer to it. A failed ASSERT
  // here makes gtest skip the test body, so the tests can use audio and mixer without checking
  // them.
  void SetUp() override {
    auto system = AudioSystem::CreateLoopback(kRate, kVoices);
    ASSERT_TRUE(system) << "OpenAL Soft offers a loopback device";
    audio = engine.AddSystem(std::move(system));
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    mixer = audio->mixer();
    // 0 dB is a factor of 1. With every parameter there, a test needs to set only the levels it is
    // about, whatever the mixer file holds.
    for (const auto& p : mixer->parameters()) mixer->SetFloat(p.name, 0);
    mixer->SetOutputDecibels(0);  // levels below are those of the voices themselves
  }

  // The source is created without a clip, and playOnAwake is off before it gets one, so nothing
  // sounds until the test calls Play. A group name that matches nothing throws from at(0) and
  // fails the test there.
  AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, const char* group = "FX") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->outputAudioMixerGroup = mixer->FindMatchingGroups(group).at(0);
    return s;
  }

  // Steps the engine and returns the mix those frames rendered.
  std::vector<float> Frames(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      // lastMix holds the samples of the latest step alone, so they are copied out before the next
      // step replaces them.
      engine.Step(kFrame);
      out.insert(out.end(), audio->lastMix().begin(), audio->lastMix().end());
    }
    return out;
  }

  static constexpr int kVoices = 8;
  Engine engine;
  AudioSystem* audio = nullptr;
  AudioMixer* mixer = nullptr;
};
}  // namespace

// 60 steps of 800 frames with two channels make 96000 floats. kFrame is only the nearest float to
// 1/60, so the exact count also shows that rounding neither drops nor adds a sample over a second.
TEST_F(AudioOpenAlTest, EachFrameMixesItsShareOfSamples) {
  EXPECT_EQ(audio->mixRate(), kRate);
  EXPECT_EQ(Frames(60).size(), 2u * kRate) << "one second of frames is one second of stereo samples";
}

// 30 steps are 0.5 s, which holds 220 cycles and so about 440 sign changes. A sine's RMS is its
// peak over the square root of two, here 0.4 / 1.414 = 0.283. The mono clip must reach both
// channels alike.
TEST_F(AudioOpenAlTest, A440HzToneRendersAtItsLevelOnBothChannels) {
  AudioSource* s = MakeSource("tone", Sine("a440", 1));
  s->volume = 0.5f;
  s->Play();
  const Levels l = Measure(Frames(30));
  EXPECT_NEAR(l.peakLeft, 0.4f, 0.005f) << "amplitude 0.8 at volume 0.5";
  EXPECT_NEAR(l.peakRight, 0.4f, 0.005f);
  EXPECT_NEAR(l.rmsLeft, 0.4 / std::sqrt(2.0), 0.005);
  EXPECT_NEAR(l.rmsRight, l.rmsLeft, 1e-6);
  EXPECT_NEAR(l.crossingsLeft, 440, 3) << "half a second of 440 Hz crosses zero about 440 times";
}

// A clip whose samples are made on first use is made when a device plays it, and heard.
TEST_F(AudioOpenAlTest, ADeferredClipIsMadeWhenPlayedAndHeard) {
  int made = 0;
  // The rate and the length of 48000 samples are stated up front, so the clip's duration is known
  // before the function has run.
  auto clip = AudioClip::CreateDeferred("a440", AudioClip::Encoding::Float32, 1, kRate, kRate, [&made] {
    ++made;
    return Sine("a440", 1);
  });
  AudioSource* s = MakeSource("tone", clip);
  s->volume = 0.5f;
  EXPECT_EQ(made, 0);
  s->Play();
  // Checked before any engine step: the samples are made inside Play itself, and made once.
  EXPECT_EQ(made, 1);
  const Levels l = Measure(Frames(30));
  EXPECT_NEAR(l.peakLeft, 0.4f, 0.005f);
  EXPECT_NEAR(l.crossingsLeft, 440, 3);
}

// Gains multiply down the group tree. -6.0206 dB is a factor of 0.5, so with both Master and FX
// there the 0.8 tone peaks at 0.8 x 0.5 x 0.5 = 0.2. Each case takes 12 steps, 0.2 s, and Play
// starts the clip again for the next.
TEST_F(AudioOpenAlTest, GroupLevelsScaleTheRenderedSound) {
  struct Case {
    float master, fx, peak;
  };
  const Case cases[] = {{0, 0, 0.8f}, {-6.0206f, 0, 0.4f}, {-6.0206f, -6.0206f, 0.2f}, {0, -80, 0}, {-80, 0, 0}};
  AudioSource* s = MakeSource("tone", Sine("a440", 5));
  for (const Case& c : cases) {
    mixer->SetFloat("MasterVolume", c.master);
    mixer->SetFloat("FXVolume", c.fx);
    s->Play();
    Frames(2);  // let any gain change settle
    const Levels l = Measure(Frames(10));
    // Silence is compared exactly. -80 dB taken as a plain factor would be 0.0001 and leave a
    // faint tone of 0.00008, so the mixer has to treat that level as zero.
    if (c.peak == 0) {
      EXPECT_EQ(l.peakLeft, 0.0f) << "Master " << c.master << " dB, FX " << c.fx << " dB is silence";
      EXPECT_EQ(l.peakRight, 0.0f);
    } else {
      EXPECT_NEAR(l.peakLeft, c.peak, 0.01f) << "Master " << c.master << " dB, FX " << c.fx << " dB";
    }
  }
}

// The source's volume stays at 0.25 throughout, giving 0.8 x 0.25 = 0.2. The rise to 0.8 comes
// from the output level alone, which works on the mix and not on the voice.
TEST_F(AudioOpenAlTest, TheOutputStageLiftsTheWholeMixPastAVoicesOwnCeiling) {
  AudioSource* s = MakeSource("tone", Sine("a440", 5));
  s->volume = 0.25f;
  s->Play();
  EXPECT_NEAR(Measure(Frames(10)).peakLeft, 0.2f, 0.005f);
  mixer->SetOutputDecibels(12.0412f);  // four times
  Frames(2);
  EXPECT_NEAR(Measure(Frames(10)).peakLeft, 0.8f, 0.01f) << "a voice at 1 and the mix at 4 times 0.2";
}

// No steps are skipped here, unlike in the tests that let a gain settle: a voice that started at
// full gain and was then turned down would show in the first samples. Both extremes are checked,
// since a maximum of 0 alone would allow negative samples.
TEST_F(AudioOpenAlTest, ASourceInASilentGroupRendersNothingFromItsFirstSample) {
  mixer->SetFloat("FXVolume", -80);
  AudioSource* s = MakeSource("muted", Sine("a440", 1));
  s->Play();
  const std::vector<float> mix = Frames(20);
  EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0.0f);
  EXPECT_EQ(*std::min_element(mix.begin(), mix.end()), 0.0f);
}

TEST_F(AudioOpenAlTest, ANonLoopingClipFallsSilentAtItsEnd) {
  AudioSource* s = MakeSource("tone", Sine("short", 0.25f));
  s->Play();
  const std::vector<float> mix = Frames(30);
  // This counts stereo frames, 12000 of them. The iterator below needs twice that because the
  // samples are interleaved, while Measure takes the frame number as it is.
  const size_t end = static_cast<size_t>(0.25f * kRate);
  EXPECT_GT(Measure(std::vector<float>(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(2 * end))).peakLeft, 0.7f);
  EXPECT_EQ(Measure(mix, end).peakLeft, 0.0f) << "nothing after 0.25 s";
  EXPECT_FALSE(s->isPlaying());
}

// The two channels are compared with each other, not with fixed levels, so the test doesn't depend
// on the exact panning. The source stays in place while the listener turns, which shows that
// direction is taken relative to the listener.
TEST_F(AudioOpenAlTest, PlacedSoundsComeFromTheirSide) {
  auto* ears = GameObject::Create("camera")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource("beacon", Sine("beacon", 5));
  s->spatialBlend = 1;
  s->loop = true;
  s->transform().SetPosition({5, 0, 0});  // to the listener's right
  s->Play();
  Frames(2);
  Levels l = Measure(Frames(10));
  EXPECT_GT(l.rmsRight, 4 * l.rmsLeft) << "a source on the right is heard on the right";

  ears->transform().SetRotation(Quat::Euler(0, 180, 0));  // turned round: now on the left
  Frames(2);
  l = Measure(Frames(10));
  EXPECT_GT(l.rmsLeft, 4 * l.rmsRight);
}

// At 2 m, equal to minDistance, the gain is 1, and at 8 m it is 2 / 8 = 0.25. Both places lie in
// the same direction, so any panning factor cancels out of the ratio.
TEST_F(AudioOpenAlTest, PlacedSoundsFadeWithDistance) {
  GameObject::Create("camera")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource("beacon", Sine("beacon", 5));
  s->spatialBlend = 1;
  s->minDistance = 2;
  s->transform().SetPosition({0, 0, 2});  // straight ahead, at the fading's start
  s->Play();
  Frames(2);
  const double near = Measure(Frames(10)).rmsLeft;
  s->transform().SetPosition({0, 0, 8});
  Frames(2);
  const double far = Measure(Frames(10)).rmsLeft;
  EXPECT_NEAR(far / near, 0.25, 0.01) << "gain falls as minDistance / distance";
}

// 24 one-shots are asked for and 8 get a voice. They start together and so add up in phase: 8 x
// 0.05 = 0.4, where a ninth would make 0.45. After 9 steps, 0.15 s, the 0.1 s shots are over and
// their voices are free for Play.
TEST_F(AudioOpenAlTest, VoicesAreBoundedAndReused) {
  AudioSource* s = MakeSource("gun", Sine("a440", 1));
  for (int i = 0; i < 3 * kVoices; ++i) s->PlayOneShot(Sine("shot", 0.1f, 0.05f));
  EXPECT_EQ(audio->playingVoices(), kVoices);
  const Levels l = Measure(Frames(3));
  EXPECT_NEAR(l.peakLeft, kVoices * 0.05f, 0.01f) << "exactly the voices that fit are heard";
  Frames(6);
  EXPECT_EQ(audio->playingVoices(), 0);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GT(Measure(Frames(3)).peakLeft, 0.7f);
}

// Both channels carry the same wave at different heights, so a swap would exchange the two peaks
// and a mixdown would make them equal.
TEST_F(AudioOpenAlTest, StereoClipsKeepTheirChannels) {
  std::vector<float> s(2 * kRate / 2);
  for (size_t f = 0; f < s.size() / 2; ++f) {
    s[2 * f] = 0.5f * std::sin(0.05f * static_cast<float>(f));
    s[2 * f + 1] = 0.25f * std::sin(0.05f * static_cast<float>(f));
  }
  MakeSource("radio", AudioClip::Create("stereo", std::move(s), 2, kRate))->Play();
  const Levels l = Measure(Frames(10));
  EXPECT_NEAR(l.peakLeft, 0.5f, 0.005f);
  EXPECT_NEAR(l.peakRight, 0.25f, 0.005f);
}

// Recording starts before the first step, so all 60 steps land in the file: 60 x 800 = 48000
// frames. The file is read only after FinishRecording has succeeded.
TEST_F(AudioOpenAlTest, RecordingWritesTheMixOfEveryFrame) {
  const std::string path = TempPath("recording.wav");
  std::string why;
  ASSERT_TRUE(audio->StartRecording(path, why)) << why;
  MakeSource("tone", Sine("a440", 2))->Play();
  Frames(60);
  ASSERT_TRUE(audio->FinishRecording(why)) << why;
  auto clip = AudioClip::LoadWav(path, why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), kRate);
  EXPECT_EQ(clip->samples(), kRate) << "sixty 1/60 s frames";
  float peak = 0;
  // Channel 1 is the right one.
  for (int f = 0; f < clip->samples(); ++f) peak = std::max(peak, std::abs(clip->Sample(f, 1)));
  EXPECT_NEAR(peak, 0.8f, 0.005f);
}

TEST_F(AudioOpenAlTest, RenderToWavRendersAheadOfTheGame) {
  AudioSource* s = MakeSource("tone", Sine("a440", 2));
  s->Play();
  const std::string path = TempPath("render.wav");
  std::string why;
  // No engine step runs in this test. The call itself advances the voices by 0.5 s, which is why
  // the source's time moves.
  ASSERT_TRUE(audio->RenderToWav(path, 0.5f, WavFormat::Float32, why)) << why;
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f) << "the sound moved on, the game did not";
  auto clip = AudioClip::LoadWav(path, why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->samples(), kRate / 2);
  std::vector<float> samples(clip->float32());
  const Levels l = Measure(samples);
  EXPECT_NEAR(l.peakLeft, 0.8f, 0.005f);
  EXPECT_NEAR(l.crossingsLeft, 440, 3);
}

TEST(AudioOpenAlFallback, WithoutADeviceTheGameRunsSilent) {
  Engine engine;
  // A device name that cannot be opened still yields a working system, with a silent backend and a
  // mix rate of 0.
  auto* audio = engine.AddSystem(AudioSystem::CreateOpenAl("no such sound device", 4));
  ASSERT_TRUE(audio);
  EXPECT_STREQ(audio->backend().name(), "silent");
  EXPECT_EQ(audio->mixRate(), 0);
  auto* s = GameObject::Create("radio")->AddComponent<AudioSource>();
  s->clip = Sine("song", 0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 30 steps are the clip's 0.5 s.
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  EXPECT_FALSE(s->isPlaying()) << "the clock runs without a device";
  // Nothing is heard, so a sound made on first use is never made, and its clock runs too.
  bool made = false;
  // 4800 samples at 48000 Hz are 0.1 s, or 6 steps. The clock has to work from these stated
  // numbers, as the function that makes the samples doesn't run.
  s->clip = AudioClip::CreateDeferred("boom", AudioClip::Encoding::Float32, 1, kRate, kRate / 10, [&made] {
    made = true;
    return Sine("boom", 0.1f);
  });
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 6; ++i) engine.Step(kFrame);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(made);
  std::string why;
  EXPECT_FALSE(audio->StartRecording(TempPath("never.wav"), why));
  EXPECT_NE(why.find("cannot record"), std::string::npos) << why;
}

TEST(AudioNullRecording, IsRefusedWithAReason) {
  Engine engine;
  auto* audio = engine.AddSystem(AudioSystem::CreateNull());
  std::string why;
  // A backend that cannot render must return false and name itself in the reason.
  EXPECT_FALSE(audio->RenderToWav(TempPath("never.wav"), 1, WavFormat::Pcm16, why));
  EXPECT_NE(why.find("null"), std::string::npos) << why;
}
