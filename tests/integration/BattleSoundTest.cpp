// The sound of a battle as the player hears it: a short 4 v 4 with the player firing is
// recorded through the in-process mix (--audio-out) and the samples are checked. With every
// switch on it is not silent and never clips, the music sits under the effects, and with
// music and effects switched off in the stored settings it renders silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "contrail/Harness.h"
#include "platform/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {
struct Levels {
  float peak = 0;  // largest magnitude, full scale = 1
  float rms = 0;
  long clipped = 0;  // samples at full scale
};

class BattleSoundTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("contrail-sound-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "fire.json") << R"({"events": [
        {"t": 6.0, "type": "button", "name": "Fire1", "down": true},
        {"t": 7.5, "type": "button", "name": "Fire1", "down": false},
        {"t": 8.0, "type": "button", "name": "Fire2", "down": true},
        {"t": 8.2, "type": "button", "name": "Fire2", "down": false}]})";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Ten seconds of battle (released after about five) recorded with the stored switches of
  // the music and the effects as given; the levels of the recording.
  Levels Render(const std::string& name, bool music, bool effects) {
    const fs::path data = dir / name;
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "{\"int\": {\"MusicVolume_e\": " << (music ? 1 : 0)
                                       << ", \"FXVolume_e\": " << (effects ? 1 : 0) << "}}";
    const std::string wav = (dir / (name + ".wav")).string();
    EXPECT_EQ(RunContrail({"--headless", "--battle", GetParam(), "--allies", "4", "--enemies", "4", "--seed", "1",
                           "--seconds", "10", "--data-dir", data.string(), "--input", (dir / "fire.json").string(),
                           "--audio-out", wav}),
              0);
    std::string why;
    auto clip = AudioClip::LoadWav(wav, why);
    Levels out;
    if (!clip) {
      ADD_FAILURE() << why;
      return out;
    }
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 10.0f, 0.05f);
    double sum = 0;
    for (int16_t s : clip->pcm16()) {
      const float x = std::abs(static_cast<float>(s)) / 32768.0f;
      out.peak = std::max(out.peak, x);
      sum += static_cast<double>(x) * x;
      if (s >= 32767 || s <= -32767) ++out.clipped;
    }
    out.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(clip->pcm16().size(), 1))));
    return out;
  }

  static float Decibels(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }

  fs::path dir;
};

TEST_P(BattleSoundTest, TheMixIsHeardNeverClipsAndIsSilentWhereTheSwitchesSaySo) {
  const Levels full = Render("full", true, true);
  EXPECT_GT(Decibels(full.rms), -70.0f) << "the battle is heard";
  EXPECT_LT(full.peak, 1.0f);
  EXPECT_EQ(full.clipped, 0);

  const Levels music = Render("music", true, false);
  const Levels effects = Render("effects", false, true);
  EXPECT_GT(music.rms, 0.0f) << "the music plays on its own";
  EXPECT_GT(effects.rms, 0.0f) << "the effects play on their own";
  EXPECT_LT(Decibels(music.rms), Decibels(effects.rms) - 3.0f) << "the music sits clearly under the effects";

  const Levels muted = Render("muted", false, false);
  EXPECT_LT(muted.peak, 1e-4f) << "music and effects off: nothing else plays in a battle";
}

INSTANTIATE_TEST_SUITE_P(Arenas, BattleSoundTest, ::testing::Values("altitude", "island"));
}  // namespace
