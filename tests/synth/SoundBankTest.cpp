// Every shipped sound must build to its documented shape, stay inside full scale, be
// audible, loop without a click where it loops, and come out the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "content/synth/SoundBank.h"
#include "content/synth/SynthWav.h"

namespace {
// Building everything takes a moment; build once for the whole suite.
const std::map<std::string, SoundData>& Built() {
  static const std::map<std::string, SoundData> sounds = [] {
    std::map<std::string, SoundData> out;
    for (std::string_view name : SoundBank::Names()) out[std::string(name)] = SoundBank::Build(name, CONTRAIL_MUSIC_DIR);
    return out;
  }();
  return sounds;
}

std::vector<float> Channel(const SoundData& s, int channel) {
  std::vector<float> out(s.Frames());
  for (size_t f = 0; f < out.size(); ++f) out[f] = s.samples[f * s.channels + channel];
  return out;
}

float RmsOf(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))));
}

// Root mean square of the step from each sample to the next: how fast the signal moves.
float StepRms(const std::vector<float>& x) {
  double sum = 0;
  for (size_t i = 1; i < x.size(); ++i) sum += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size() - 1)));
}

TEST(SoundBankTest, NamesTheGameAsksFor) {
  const char* required[] = {
      "ui/highlight",         "ui/click",       "ui/disabled",       "ui/error",          "hud/beep",
      "hud/go",               "weapon/gun",     "weapon/missile_launch", "weapon/missile_whoosh",
      "weapon/cluster_release", "weapon/reload", "weapon/reloaded",   "weapon/lock_tone",  "fx/hit",
      "fx/explosion_near",    "fx/explosion_far", "fx/pickup",        "engine/prop",       "engine/jet",
      "music/victory",        "music/defeat",   "intro/swell",       "music/battle_1",    "music/battle_2",
      "music/battle_3",       "music/menu",     "music/race"};
  std::vector<std::string_view> names = SoundBank::Names();
  for (const char* name : required) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_NE(SoundBank::Find(name), nullptr) << name;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name is listed twice";
}

TEST(SoundBankTest, UnknownNameIsAMissingSound) {
  EXPECT_EQ(SoundBank::Find("ui/nothing"), nullptr);
  EXPECT_EQ(SoundBank::Build("ui/nothing", CONTRAIL_MUSIC_DIR).Frames(), 0u);
  EXPECT_EQ(SoundBank::Shape("ui/nothing", CONTRAIL_MUSIC_DIR).frames, 0u);
}

// A clip is described from its shape long before its samples are made (or never, without a
// sound device): the shape must be exactly what the build makes, to the frame.
TEST(SoundBankTest, TheShapeFoundWithoutBuildingIsWhatTheBuildMakes) {
  for (const auto& [name, sound] : Built()) {
    SCOPED_TRACE(name);
    const SoundBank::SoundShape shape = SoundBank::Shape(name, CONTRAIL_MUSIC_DIR);
    EXPECT_EQ(shape.frames, sound.Frames());
    EXPECT_EQ(shape.channels, sound.channels);
    EXPECT_EQ(shape.sampleRate, sound.sampleRate);
  }
  // A song file that cannot be read makes no frames, and its shape says so.
  EXPECT_EQ(SoundBank::Build("music/menu", "/nonexistent").Frames(), 0u);
  EXPECT_EQ(SoundBank::Shape("music/menu", "/nonexistent").frames, 0u);
}

TEST(SoundBankTest, EverySoundHasItsDocumentedShapeAndLevel) {
  for (const auto& [name, sound] : Built()) {
    SCOPED_TRACE(name);
    const SoundBank::SoundInfo* info = SoundBank::Find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, info->channels);
    EXPECT_EQ(sound.loop, info->loop);
    ASSERT_EQ(sound.samples.size() % static_cast<size_t>(sound.channels), 0u);
    EXPECT_GE(sound.Seconds(), info->minSeconds);
    EXPECT_LE(sound.Seconds(), info->maxSeconds);
    float peak = 0;
    double sum = 0;
    size_t bad = 0;
    for (float s : sound.samples) {
      if (!std::isfinite(s)) ++bad;
      peak = std::max(peak, std::fabs(s));
      sum += static_cast<double>(s) * s;
    }
    EXPECT_EQ(bad, 0u) << "NaN or infinite samples";
    EXPECT_LE(peak, 1.0f) << "clips";
    EXPECT_GT(peak, 0.2f) << "too quiet to use at full volume";
    EXPECT_GT(std::sqrt(sum / static_cast<double>(sound.samples.size())), 0.02) << "nearly silent";
  }
}

TEST(SoundBankTest, OneShotsStartAndEndOnSilence) {
  for (const auto& [name, sound] : Built()) {
    if (sound.loop) continue;
    SCOPED_TRACE(name);
    for (int c = 0; c < sound.channels; ++c) {
      EXPECT_LT(std::fabs(sound.samples[static_cast<size_t>(c)]), 0.01f) << "clicks on start";
      EXPECT_LT(std::fabs(sound.samples[sound.samples.size() - static_cast<size_t>(sound.channels - c)]), 1e-3f)
          << "clicks when it ends";
    }
  }
}

TEST(SoundBankTest, LoopsJoinWithoutAClick) {
  for (const auto& [name, sound] : Built()) {
    if (!sound.loop) continue;
    SCOPED_TRACE(name);
    for (int c = 0; c < sound.channels; ++c) {
      std::vector<float> x = Channel(sound, c);
      // The step over the seam is no bigger than the signal's ordinary steps...
      float seam = std::fabs(x.front() - x.back());
      EXPECT_LT(seam, 4.0f * StepRms(x) + 1e-4f) << "channel " << c;
      // ...and the level does not jump or fade across it.
      const size_t edge = x.size() / 50;
      float head = RmsOf(x, 0, edge), tail = RmsOf(x, x.size() - edge, x.size());
      EXPECT_GT(head, 0.4f * tail) << "channel " << c;
      EXPECT_GT(tail, 0.4f * head) << "channel " << c;
    }
  }
}

TEST(SoundBankTest, BuildsAreIdentical) {
  for (const auto& [name, sound] : Built()) {
    SCOPED_TRACE(name);
    SoundData again = SoundBank::Build(name, CONTRAIL_MUSIC_DIR);
    EXPECT_TRUE(again.samples == sound.samples);
  }
}

TEST(SoundBankTest, MusicHasBassAndTreble) {
  for (const auto& [name, sound] : Built()) {
    if (name.rfind("music/", 0) != 0) continue;
    SCOPED_TRACE(name);
    std::vector<float> mid = Channel(sound, 0);
    // Two cascaded one-pole filters at each edge: crude, but plenty to tell the bands apart.
    std::vector<float> low(mid.size()), high(mid.size());
    const float aLow = std::exp(-2.0f * 3.14159265f * 200.0f / 44100.0f);
    const float aHigh = std::exp(-2.0f * 3.14159265f * 2000.0f / 44100.0f);
    float l1 = 0, l2 = 0, h1 = 0, h2 = 0;
    for (size_t i = 0; i < mid.size(); ++i) {
      l1 = mid[i] + aLow * (l1 - mid[i]);
      l2 = l1 + aLow * (l2 - l1);
      low[i] = l2;
      h1 = mid[i] + aHigh * (h1 - mid[i]);
      float once = mid[i] - h1;
      h2 = once + aHigh * (h2 - once);
      high[i] = once - h2;
    }
    float all = RmsOf(mid, 0, mid.size());
    EXPECT_GT(RmsOf(low, 0, low.size()), 0.15f * all) << "no bass below 200 Hz";
    EXPECT_GT(RmsOf(high, 0, high.size()), 0.03f * all) << "nothing above 2 kHz";
  }
}

// Listening aid, skipped unless asked for: CONTRAIL_SOUND_DUMP=/tmp/sounds writes every
// sound there as a wave file ("ui/click" -> ui_click.wav).
TEST(SoundBankTest, WritesEverySoundForListening) {
  const char* folder = std::getenv("CONTRAIL_SOUND_DUMP");
  if (!folder) GTEST_SKIP() << "set CONTRAIL_SOUND_DUMP to a folder to write every sound there";
  for (const auto& [name, sound] : Built()) {
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    EXPECT_TRUE(Synth::WriteWav(std::string(folder) + "/" + file + ".wav", sound)) << name;
  }
}
}  // namespace
