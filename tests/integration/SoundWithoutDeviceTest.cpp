// A run with no sound device makes no sound: a headless battle starts its music, engines and
// explosions as ever (every play recorded, every voice as long as its clip) with not one clip
// synthesised or read from the cache. A run that records the mix (a device) makes every sound
// it plays, hears it, and keeps it for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "SessionTestKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/storage/AssetCache.h"

namespace {
using session_kit::SessionTest;
namespace fs = std::filesystem;

// Each test runs in a process of its own (as ctest runs them): the clip registry lives as long
// as the process, so a clip made by an earlier test in the same process would stay made.

// Long enough for missiles to burst: every kind of sound a battle makes has played by then.
constexpr int kBattleFrames = 40 * 60;

std::vector<std::string> BattleArgs() {
  return {"--headless", "--battle", "altitude", "--allies", "4", "--enemies", "4", "--seed", "1"};
}

bool AnyStartsWith(const std::set<std::string>& ids, const std::string& prefix) {
  for (const std::string& id : ids)
    if (id.rfind(prefix, 0) == 0) return true;
  return false;
}

class SoundWithoutDeviceTest : public SessionTest {
 protected:
  SoundWithoutDeviceTest() : SessionTest("contrail-sound-device") {}
};

TEST_F(SoundWithoutDeviceTest, AHeadlessBattlePlaysEverySoundAndSynthesisesNone) {
  StartSession(BattleArgs());
  Step(kBattleFrames);
  auto* null = AudioSystem::Current()->backendAs<AudioNullBackend>();
  ASSERT_NE(null, nullptr);
  std::set<std::string> played;
  for (const AudioPlayRecord& p : null->plays()) {
    played.insert(std::string(p.clip));
    EXPECT_FALSE(p.asset->samplesMade()) << p.clip << " was synthesised with no device to hear it";
  }
  EXPECT_TRUE(AnyStartsWith(played, "music/battle_")) << "the battle music";
  EXPECT_TRUE(AnyStartsWith(played, "engine/")) << "the engines";
  EXPECT_TRUE(AnyStartsWith(played, "fx/explosion_")) << "a blast";
  for (const std::string& id : AssetRegistry<AudioClip>::Ids()) {
    auto clip = AssetRegistry<AudioClip>::Find(id);
    ASSERT_NE(clip, nullptr) << id;
    EXPECT_FALSE(clip->samplesMade()) << id;
  }
  // The lengths the voices run by are the synthesised ones (to the frame: the sound bank's
  // own tests), so the engine loop is its two seconds.
  EXPECT_FLOAT_EQ(AssetRegistry<AudioClip>::Find("engine/prop")->length(), 2.0f);
  EXPECT_FALSE(fs::exists(dir / "data" / "cache" / "engine_prop.sound")) << "nothing made, nothing kept";
}

TEST_F(SoundWithoutDeviceTest, ARecordedBattleMakesHearsAndKeepsWhatItPlays) {
  std::vector<std::string> args = BattleArgs();
  args.push_back("--audio-out");
  args.push_back((dir / "battle.wav").string());
  StartSession(args);
  double energy = 0;
  for (int i = 0; i < kBattleFrames; ++i) {
    Step();
    for (float s : AudioSystem::Current()->lastMix()) energy += static_cast<double>(s) * s;
  }
  EXPECT_GT(energy, 1.0) << "the mix is heard";
  EXPECT_TRUE(AssetRegistry<AudioClip>::Find("engine/prop")->samplesMade()) << "played, so made";
  // Nearby blasts play the near version and distant ones the far.
  EXPECT_TRUE(AssetRegistry<AudioClip>::Find("fx/explosion_near")->samplesMade() ||
              AssetRegistry<AudioClip>::Find("fx/explosion_far")->samplesMade());
  EXPECT_FALSE(AssetRegistry<AudioClip>::Find("music/victory")->samplesMade()) << "not played yet, so not made";

  // What was heard is kept for the next run, which reads it back instead of synthesising.
  ASSERT_TRUE(fs::exists(dir / "data" / "cache" / "engine_prop.sound"));
  auto heard = AssetRegistry<AudioClip>::Find("engine/prop");
  auto kept = AssetCache::FindClip("engine/prop", []() -> std::shared_ptr<AudioClip> {
    ADD_FAILURE() << "made again";
    return nullptr;
  });
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->samplesMade()) << "read when first heard";
  EXPECT_EQ(kept->float32(), heard->float32());
}
}  // namespace
