// The engine hum on the null sound backend: it plays only while the plane flies, fades in
// and out, follows the speed with its pitch, goes silent beyond its range when placed, and
// two planes of one kind do not hum in step.
#include <vector>

#include "FlightTestKit.h"
#include "plane/EngineSound.h"
#include "plane/PlaneManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace {
// Flies planes carrying an engine hum and reads what the null sound backend was asked to play.
// SetUp adds the audio system, levels the mixer, places a listener at the origin and makes the
// clip; HummingPlane then attaches a hum to a plane that stands still. A test switches the flight
// model on or off, steps frames so that the hum can react, and reads the voice's gain and pitch
// through Hum. Since the listener stays at the origin, a plane's position sets its hearing
// distance.
class EngineSoundTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    audio = engine.AddSystem(AudioSystem::CreateNull());
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    // Zero decibels is a gain of 1, so the levels stored in the mixer file cannot shift the
    // expected gain of 0.8.
    for (const auto& p : audio->mixer()->parameters()) audio->mixer()->SetFloat(p.name, 0);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    // 16000 samples at 8000 Hz make a loop of 2 seconds, long enough for two start points to lie
    // clearly apart.
    std::vector<float> samples(16000, 0.25f);
    clip = AudioClip::Create("hum", std::move(samples), 1, 8000);
  }

  // A plane at `at` with a hum; frozen until the test lets it fly.
  EngineSound* HummingPlane(const Vector3& at, bool spatial = true) {
    PlaneManager* plane = MakePlane<PlaneManager>(at);
    EngineSound::Settings s;
    s.clip = clip;
    // front() needs at least one group that matches, so the mixer file must keep an FX group.
    s.group = audio->mixer()->FindMatchingGroups("FX").front();
    s.spatial = spatial;
    s.volume = 0.8f;
    // Not 1, so a pitch that ignored the base value would fail the checks.
    s.basePitch = 1.1f;
    s.audibleRange = 400;
    EngineSound* hum = EngineSound::Attach(plane->gameObject(), s);
    hum->flight->Speed = hum->flight->MoveSpeed = 0;  // stays where it is put
    return hum;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // The cast drops a part frame, and the added 2 covers it with a frame to spare. At 60 frames a
  // second, 0.51 s is 30.6 frames, cut to 30 and returned as 32.
  static int FramesFor(float seconds) { return static_cast<int>(seconds / kFrame) + 2; }
  // Null while no voice plays the clip, so it serves both as a test for silence and as the way to
  // the voice's values. It is asked again after each step because the voice can end. It looks up
  // by clip name and cannot tell two planes apart.
  const AudioVoiceParams* Hum() const { return audio->backendAs<AudioNullBackend>()->Playing("hum"); }

  AudioSystem* audio = nullptr;
  std::shared_ptr<AudioClip> clip;
};
}  // namespace

TEST_F(EngineSoundTest, HumsOnlyWhileThePlaneFliesAndFadesEachWay) {
  EngineSound* hum = HummingPlane({0, 0, 10});
  Frames(20);
  EXPECT_FALSE(Hum()) << "frozen for the countdown: silent";

  hum->flight->Active = true;
  Frames(1);
  ASSERT_TRUE(Hum());
  EXPECT_GT(Hum()->gain, 0.0f);
  EXPECT_LT(Hum()->gain, 0.2f) << "fades in, no click";
  EXPECT_TRUE(Hum()->loop);
  EXPECT_TRUE(Hum()->spatial);
  Frames(FramesFor(hum->fadeSeconds));
  ASSERT_TRUE(Hum());
  EXPECT_NEAR(Hum()->gain, 0.8f, 1e-4f);

  // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, so 0.8 becomes 0.4.
  audio->mixer()->SetFloat("FXVolume", -6.0206f);
  Frames(1);
  EXPECT_NEAR(Hum()->gain, 0.4f, 1e-4f) << "through the effects group";

  // Dead, or the match paused: both stop the flight model.
  hum->flight->Active = false;
  // Subtracting 2 removes the margin FramesFor adds, which stops the count no later than halfway
  // through the fade.
  Frames(FramesFor(hum->fadeSeconds / 2) - 2);
  ASSERT_TRUE(Hum()) << "still fading out";
  EXPECT_LT(Hum()->gain, 0.4f);
  Frames(FramesFor(hum->fadeSeconds));
  EXPECT_FALSE(Hum());
  // Counts voices whatever their clip, so a hum kept running at zero gain would be noticed here.
  EXPECT_EQ(audio->playingVoices(), 0) << "the voice is given back, not held muted";

  hum->flight->Active = true;
  Frames(2);
  EXPECT_TRUE(Hum()) << "flies again after the respawn or the pause";
}

TEST_F(EngineSoundTest, AnInactivePlaneIsSilentAtOnceAndHumsAgainWhenBack) {
  EngineSound* hum = HummingPlane({0, 0, 10});
  hum->flight->Active = true;
  Frames(FramesFor(hum->fadeSeconds));
  ASSERT_TRUE(Hum());
  hum->gameObject()->SetActive(false);
  // Checked before another frame is stepped: deactivating the object cuts the voice, whereas
  // stopping the flight model fades it.
  EXPECT_FALSE(Hum());
  Frames(10);
  EXPECT_FALSE(Hum());
  hum->gameObject()->SetActive(true);
  Frames(2);
  ASSERT_TRUE(Hum());
  EXPECT_LT(Hum()->gain, 0.8f) << "fades in again";
}

TEST_F(EngineSoundTest, PitchRisesWithSpeedUpToTwiceTheTopSpeed) {
  EngineSound* hum = HummingPlane({0, 0, 10});
  FlightSystem* flight = hum->flight;
  flight->SpeedBase = 60;
  flight->Active = true;
  // Against a SpeedBase of 60 these are 0, 0.5, 1, 1.5, 2 and 3 times the normal top speed; the
  // indices below rely on this order.
  const float speeds[] = {0, 30, 60, 90, 120, 180};
  std::vector<float> pitches;
  for (float speed : speeds) {
    flight->Speed = flight->MoveSpeed = speed;
    Frames(1);
    ASSERT_TRUE(Hum());
    pitches.push_back(Hum()->pitch);
  }
  // Each hum is detuned by at most 1.5%, so the anchors are read within that.
  EXPECT_NEAR(pitches[0], 1.1f * hum->idlePitch, 1.1f * hum->idlePitch * 0.016f) << "idle";
  EXPECT_NEAR(pitches[2], 1.1f, 1.1f * 0.016f) << "the base pitch at the normal top speed";
  // Stops at index 4, which is 120 or twice the top speed; index 5 lies beyond the limit and must
  // equal it. The detune does not disturb these comparisons, as they are made within one hum.
  for (size_t i = 1; i < 5; ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << speeds[i];
  EXPECT_FLOAT_EQ(pitches[5], pitches[4]) << "boosts beyond twice the top speed add no more";
}

TEST_F(EngineSoundTest, APlacedHumIsHeardOnlyWithinItsRangeAFlatOneAnywhere) {
  struct Case {
    float distance;
    bool spatial;
    bool heard;
    bool full;  // at its full level
  };
  // With a range of 400, the level is still full at 200, reduced at 320 and gone at 450. The flat
  // hum at 2000 shows that distance matters only to a placed one.
  const Case cases[] = {
      {30, true, true, true}, {200, true, true, true}, {320, true, true, false},
      {450, true, false, false}, {2000, true, false, false}, {2000, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, " << (c.spatial ? "placed" : "flat"));
    EngineSound* hum = HummingPlane({0, 0, c.distance}, c.spatial);
    hum->flight->Active = true;
    Frames(FramesFor(hum->fadeSeconds));
    ASSERT_EQ(Hum() != nullptr, c.heard);
    if (c.heard) {
      EXPECT_EQ(Hum()->spatial, c.spatial);
      if (c.full) EXPECT_NEAR(Hum()->gain, 0.8f, 1e-4f);
      else EXPECT_LT(Hum()->gain, 0.75f);
    }
    // Hum finds a voice by clip name, so this plane must be gone before the next row or its voice
    // could be mistaken for the new one.
    Destroy(hum->gameObject());
    Frames(1);
  }
}

TEST_F(EngineSoundTest, TwoPlanesOfOneKindDoNotHumInStep) {
  EngineSound* a = HummingPlane({-5, 0, 10});
  EngineSound* b = HummingPlane({5, 0, 10});
  for (EngineSound* hum : {a, b}) {
    hum->flight->SpeedBase = 60;
    // Equal speeds give both hums the same pitch apart from their detune.
    hum->flight->Speed = hum->flight->MoveSpeed = 60;
    hum->flight->Active = true;
  }
  Frames(1);
  // Reads each plane's own source, because Hum would return one voice for both.
  ASSERT_TRUE(a->source->isPlaying());
  ASSERT_TRUE(b->source->isPlaying());
  EXPECT_GT(std::abs(a->source->time() - b->source->time()), 0.1f) << "started at different points of the loop";
  EXPECT_NE(a->source->pitch, b->source->pitch) << "a little detuned from each other";
}
