// The pooled sources for button and skill sounds: a busy pool drops button sounds and grows
// for high-priority ones, pitch ranges, and sounds that cannot play.
#include <algorithm>

#include "ButtonTestKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"

namespace {
// Drives the pooled audio sources in two ways, through the static AudioSourceManager::Play and
// through the button sounds of a ButtonSoundConfig, and judges the outcome from the plays recorded
// by a null audio backend. The constructor makes the pool and runs one frame, so a test starts
// with two idle sources. A test then keeps those busy with the long clip, or lets the short one
// run out, to choose whether the next request finds a free source. The third argument of Play
// decides what happens when none is free: true adds a source, false drops the sound.
class AudioSourcePoolTest : public MenuBench {
 protected:
  AudioSourcePoolTest() {
    Services();
    pool = MakeAudioPool();
    Step();  // first active: the initial sources are made
    fx = audio->mixer()->FindMatchingGroups("FX").front();
    // At 44100 Hz mono, 44100 * 5 samples last five seconds and the next clip's 4410 last 0.1 s.
    longClip = AudioClip::Create("long", std::vector<float>(44100 * 5, 0.1f), 1, 44100);
    skill = AudioClip::Create("skill", std::vector<float>(4410, 0.1f), 1, 44100);
  }
  AudioSourceManager* pool = nullptr;
  AudioMixerGroup* fx = nullptr;
  std::shared_ptr<AudioClip> longClip, skill;
};
}  // namespace

TEST_F(AudioSourcePoolTest, ABusyPoolDropsAButtonSoundAndGrowsForASkillSound) {
  ASSERT_EQ(pool->audioSources.size(), 2u);
  AudioSourceManager::Play(longClip, fx, false, 1, 1);
  AudioSourceManager::Play(longClip, fx, false, 1, 1);
  EXPECT_EQ(pool->GetInactiveSource(), nullptr);

  ButtonSoundConfig::SoundFX click{AssetRegistry<AudioClip>::Find("ui/click"), {1, 1}};
  sounds->PlaySoundFX(click);
  EXPECT_EQ(PlaysOf("ui/click"), 0) << "a button sound never grows the pool";
  EXPECT_EQ(pool->audioSources.size(), 2u);

  // The new source goes to the end of the list, hence index 2 below.
  AudioSourceManager::Play(skill, fx, true, 1, 1);
  EXPECT_EQ(pool->audioSources.size(), 3u);
  EXPECT_EQ(PlaysOf("skill"), 1);
  EXPECT_TRUE(pool->audioSources[2]->isPlaying());
  EXPECT_EQ(pool->audioSources[2]->outputAudioMixerGroup, fx);

  // Once the short sound has ended its source is the first free one again.
  Seconds(0.2f);
  // The 0.1 s clip has ended within the 0.2 s wait while the long clips still hold the first two
  // sources.
  EXPECT_EQ(pool->GetInactiveSource(), pool->audioSources[2].get());
  sounds->PlaySoundFX(click);
  EXPECT_EQ(PlaysOf("ui/click"), 1);
  EXPECT_EQ(pool->audioSources.size(), 3u);
}

TEST_F(AudioSourcePoolTest, PitchComesFromTheSoundsRange) {
  struct Case {
    float low, high;
  };
  for (const Case c : {Case{1, 1}, Case{0.9f, 1.1f}}) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    ClearPlays();
    for (int i = 0; i < 40; ++i) {
      AudioSourceManager::Play(skill, fx, false, c.low, c.high);
      // At the lowest pitch, 0.9, the 0.1 s clip takes about 0.11 s, so its source is free again
      // before the next low-priority play, which would otherwise risk being dropped.
      Seconds(0.15f);
    }
    const auto& plays = audio->backendAs<AudioNullBackend>()->plays();
    ASSERT_EQ(plays.size(), 40u);
    float lo = 10, hi = 0;
    // The starting values lie outside both ranges, so the first recorded pitch replaces them.
    for (const auto& p : plays) {
      lo = std::min(lo, p.pitch);
      hi = std::max(hi, p.pitch);
    }
    EXPECT_GE(lo, c.low);
    EXPECT_LE(hi, c.high);
    if (c.low == c.high) {
      EXPECT_EQ(hi, lo);
    } else {
      EXPECT_GT(hi - lo, 0.05f) << "forty draws spread over the range";
    }
  }
}

TEST_F(AudioSourcePoolTest, AMissingClipOrGroupPlaysNothingAndKeepsThePool) {
  // With both sources busy, a high-priority request that got as far as looking for a source would
  // grow the pool, so a size of two shows that the missing clip or group is caught earlier.
  AudioSourceManager::Play(longClip, fx, false, 1, 1);
  AudioSourceManager::Play(longClip, fx, false, 1, 1);
  ClearPlays();
  AudioSourceManager::Play(nullptr, fx, true, 1, 1);
  AudioSourceManager::Play(skill, nullptr, true, 1, 1);
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(pool->audioSources.size(), 2u);
  ButtonSoundConfig noGroup;
  noGroup.pressedSound.sfx = skill;
  noGroup.PlaySoundFX(noGroup.pressedSound);
  EXPECT_TRUE(Plays().empty());
}

TEST_F(AudioSourcePoolTest, ASecondManagerRemovesOnlyItselfAndNoManagerPlaysNothing) {
  GameObject* other = nullptr;
  Build([&] {
    other = GameObject::Create("Other Audio");
    other->AddComponent<AudioSourceManager>();
  });
  Step();
  EXPECT_EQ(AudioSourceManager::asm_instance, pool);
  EXPECT_EQ(other->GetComponent<AudioSourceManager>(), nullptr);
  EXPECT_EQ(other->GetComponent<AudioSource>(), nullptr) << "the duplicate made no sources";
  EXPECT_FALSE(other->IsDestroyed());

  // Play is static and can be called with no manager left, so it has to cope with a null instance.
  Destroy(pool->gameObject());
  Step();
  EXPECT_EQ(AudioSourceManager::asm_instance, nullptr);
  AudioSourceManager::Play(skill, fx, true, 1, 1);
  EXPECT_EQ(PlaysOf("skill"), 0);
}

TEST_F(AudioSourcePoolTest, SourcesAreFlatAndSilentUntilPlayed) {
  for (const auto& s : pool->audioSources) {
    EXPECT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_EQ(s->maxDistance, 10000.0f);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_TRUE(Plays().empty());
}

// The button sounds: present, audible, bounded and short, the tick the shortest.
TEST_F(AudioSourcePoolTest, ButtonSoundsAreShortAudibleAndBounded) {
  float tickLength = 0;
  for (const char* id : {"ui/highlight", "ui/click", "ui/disabled", "ui/error"}) {
    SCOPED_TRACE(id);
    auto clip = AssetRegistry<AudioClip>::Find(id);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 0.4f);
    float peak = 0;
    for (int i = 0; i < clip->samples(); ++i) peak = std::max(peak, std::abs(clip->Sample(i, 0)));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    // The highlight sound must stay first in the list: its length is the one the later sounds are
    // compared with.
    if (std::string(id) == "ui/highlight") tickLength = clip->length();
    else EXPECT_LT(tickLength, clip->length());
  }
  EXPECT_EQ(sounds->mixerGroup, fx);
}
