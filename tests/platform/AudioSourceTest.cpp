// Sources, listener and the voice clock, on the null backend that records what played.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The samples are a constant 0.5: the tests here look at a clip's name, length and play
// parameters, not at its sound. A 0.5 s mono tone has 4000 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int channels = 1) {
  const int rate = 8000;
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)) * static_cast<size_t>(channels), 0.5f);
  return AudioClip::Create(name, std::move(s), channels, rate);
}

// Runs sources on the null backend, where stepping the engine moves the voice clock and nothing
// has to be rendered. Tests read what happened from two places: the backend's list of started
// plays, and the live parameters of a sound that is still playing.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = engine.AddSystem(AudioSystem::CreateNull(kVoices));
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    mixer = audio->mixer();
    // Every level at 0 dB, so that gains in the tests are plain numbers.
    for (const auto& p : mixer->parameters()) mixer->SetFloat(p.name, 0);
  }

  // Leaves the mixer group unset, so the source goes through the mixer's default group unless the
  // test picks another.
  AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
  AudioMixerGroup* Group(const char* name) const { return mixer->FindMatchingGroups(name).at(0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // The result is dereferenced unchecked, which holds because SetUp creates the system with the
  // null backend.
  AudioNullBackend& recorded() const { return *audio->backendAs<AudioNullBackend>(); }

  // Few enough that a test can use up every voice with a handful of sounds.
  static constexpr int kVoices = 4;
  Engine engine;
  AudioSystem* audio = nullptr;
  AudioMixer* mixer = nullptr;
};
}  // namespace

TEST_F(AudioSourceTest, EffectiveGainIsVolumeTimesGroupsTimesListener) {
  struct Case {
    float volume, master, fx, listener, gain;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 1},          {0.5f, 0, 0, 1, 0.5f},       {1, -6.0206f, -6.0206f, 1, 0.25f},
      {0.5f, -6.0206f, 0, 0.5f, 0.125f}, {1, 0, -80, 1, 0},  {1, 0, 0, 0, 0},
      {2, 0, 0, 1, 1},  // volume is 0..1
  };
  AudioSource* s = MakeSource("gun", Tone("bang", 1));
  s->outputAudioMixerGroup = Group("FX");
  for (const Case& c : cases) {
    s->volume = c.volume;
    mixer->SetFloat("MasterVolume", c.master);
    mixer->SetFloat("FXVolume", c.fx);
    // This is a static shared by every source, so it outlives the loop. The last row leaves it at
    // 1, which the gains expected in the other tests rely on; a row added at the end should do the
    // same.
    AudioListener::volume = c.listener;
    EXPECT_NEAR(audio->EffectiveGain(*s), c.gain, 1e-4f)
        << "volume " << c.volume << ", Master " << c.master << " dB, FX " << c.fx << " dB, listener " << c.listener;
    // Empties the list so that entry 0 is this row's play.
    recorded().ClearPlays();
    s->Play();
    ASSERT_EQ(recorded().plays().size(), 1u);
    EXPECT_NEAR(recorded().plays()[0].gain, c.gain, 1e-4f) << "the recorded play uses the same gain";
  }
}

// The shipped layout routes sounds nobody gave a group through "FX", so that the player's
// effects switch silences them too (a missile's hiss, an explosion played at a point).
TEST_F(AudioSourceTest, SourcesWithoutAGroupPlayThroughTheMixersDefaultGroup) {
  // The rest of the test turns FX up and down, so it means something only while the mixer file
  // names FX as the default.
  ASSERT_EQ(mixer->defaultGroup()->name(), "FX");
  AudioSource* s = MakeSource("radio", Tone("song", 1));
  mixer->SetFloat("MasterVolume", -6.0206f);
  mixer->SetFloat("MusicVolume", -80);  // a sibling: no effect
  EXPECT_NEAR(audio->EffectiveGain(*s), 0.5f, 1e-4f);
  // No source is involved, yet the same route applies: volume 0.5 times Master's 0.5 is 0.25.
  AudioSource::PlayClipAtPoint(Tone("boom", 1), {0, 0, 0}, 0.5f);
  ASSERT_EQ(recorded().plays().size(), 1u);
  EXPECT_NEAR(recorded().plays()[0].gain, 0.25f, 1e-4f);

  mixer->SetFloat("FXVolume", -80);
  EXPECT_EQ(audio->EffectiveGain(*s), 0.0f);
  AudioSource::PlayClipAtPoint(Tone("boom", 1), {0, 0, 0}, 0.5f);
  // The list was not cleared, so the second explosion is entry 1.
  ASSERT_EQ(recorded().plays().size(), 2u);
  EXPECT_EQ(recorded().plays()[1].gain, 0.0f);
}

// Three ways to start a sound, with what each takes from the source. The one-shot uses the
// source's pitch and volume (0.8 x 0.5 = 0.4) but not its loop flag; the sound at a point has only
// its own volume and place, and is spatial. The recorded gain leaves distance out: the source at
// (1, 2, 3) still shows 0.8.
TEST_F(AudioSourceTest, NullBackendRecordsEveryPlay) {
  AudioSource* engineSound = MakeSource("plane", Tone("engine", 2));
  engineSound->transform().SetPosition({1, 2, 3});
  engineSound->pitch = 1.5f;
  engineSound->loop = true;
  engineSound->spatialBlend = 1;
  engineSound->volume = 0.8f;
  engineSound->Play();
  engineSound->PlayOneShot(Tone("click", 0.1f), 0.5f);
  AudioSource::PlayClipAtPoint(Tone("boom", 1), {7, 8, 9}, 0.25f);

  const auto& plays = recorded().plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "engine");
  EXPECT_NEAR(plays[0].gain, 0.8f, 1e-5f);
  EXPECT_EQ(plays[0].pitch, 1.5f);
  EXPECT_EQ(plays[0].position, Vector3(1, 2, 3));
  EXPECT_TRUE(plays[0].loop);
  EXPECT_TRUE(plays[0].spatial);

  EXPECT_EQ(plays[1].clip, "click");
  EXPECT_NEAR(plays[1].gain, 0.4f, 1e-5f);  // source volume x one-shot scale
  EXPECT_EQ(plays[1].pitch, 1.5f);
  EXPECT_FALSE(plays[1].loop) << "one-shots never loop";

  EXPECT_EQ(plays[2].clip, "boom");
  EXPECT_NEAR(plays[2].gain, 0.25f, 1e-5f);
  EXPECT_EQ(plays[2].position, Vector3(7, 8, 9));
  EXPECT_TRUE(plays[2].spatial);
  EXPECT_EQ(recorded().playCount(), 3u);
}

// The end frame is 0.5 s x 60 / pitch: 30 at normal speed, 15 at double, 60 at half. Checking one
// frame before and then the end itself pins the stop to a single step.
TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEnd) {
  struct Case {
    float pitch;
    int endFrame;  // the 0.5 s clip has played out after this many 1/60 s frames
  };
  for (const Case& c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}}) {
    AudioSource* s = MakeSource("beeper", Tone("beep", 0.5f));
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(c.endFrame - 1);
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch << ": still playing one frame before the end";
    // time() is the position in the clip, not the time that has passed: at pitch 2, 14 frames are
    // 0.233 s of game time and 0.467 s of clip.
    EXPECT_NEAR(s->time(), (c.endFrame - 1) * kFrame * c.pitch, 1e-4f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(audio->playingVoices(), 0) << "its voice is free again";
    Destroy(s->gameObject());
  }
}

// 40 frames are 0.667 s, so the second pass stands at 0.167 s, its tenth frame. With loop off, the
// 20 frames left of that pass still play: 19 leave it running and one more ends it.
TEST_F(AudioSourceTest, LoopingClipWrapsAround) {
  AudioSource* s = MakeSource("hum", Tone("hum", 0.5f));
  s->loop = true;
  s->Play();
  Frames(40);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 40 * kFrame - 0.5f, 1e-4f);
  s->loop = false;  // lets the current pass finish
  Frames(19);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

// Each row switches the source off in a different way, with its clip and a one-shot both playing.
// The sounds last 10 s and 5 s, so voices that are free one frame later were stopped, not played
// out.
TEST_F(AudioSourceTest, DisabledOrInactiveSourceStops) {
  struct Case {
    const char* how;
    void (*off)(AudioSource*);
  };
  const Case cases[] = {
      {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
      {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
      {"parent deactivated", [](AudioSource* s) { s->transform().parent()->gameObject()->SetActive(false); }},
      {"object destroyed", [](AudioSource* s) { Destroy(s->gameObject()); }},
  };
  for (const Case& c : cases) {
    GameObject* parent = GameObject::Create("parent");
    auto* s = GameObject::Create("child", &parent->transform())->AddComponent<AudioSource>();
    s->clip = Tone("music", 10);
    s->Play();
    s->PlayOneShot(Tone("blip", 5));
    ASSERT_TRUE(s->isPlaying()) << c.how;
    ASSERT_EQ(audio->playingVoices(), 2);
    // In the last row the source itself is destroyed, so from here on only the audio system is
    // asked.
    c.off(s);
    Frames(1);
    EXPECT_EQ(audio->playingVoices(), 0) << c.how << ": clip and one-shot stop";
    // Clears this row's objects, and the step after it lets that take effect before the next row
    // counts voices.
    Destroy(parent);
    Frames(1);
  }
}

// The object is inactive while the component is added, so the clip can be set before the first
// enable. playOnAwake is left at its default here, and each of the two enables makes one recorded
// play.
TEST_F(AudioSourceTest, PlayOnAwakeStartsAtEveryEnable) {
  GameObject* go = GameObject::Create("jukebox");
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Tone("tune", 1);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  Frames(10);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0) << "a fresh start, not a resume";
  EXPECT_EQ(recorded().plays().size(), 2u);
}

// The empty list shows that the request stops at the source and doesn't reach the backend.
TEST_F(AudioSourceTest, PlayOnADisabledSourceDoesNothing) {
  AudioSource* s = MakeSource("quiet", Tone("tune", 1));
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(Tone("blip", 1));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(recorded().plays().empty());
}

// The second Play moves the source's own voice back to the start, while a one-shot takes a voice
// beside it. Stop has to free both.
TEST_F(AudioSourceTest, PlayRestartsAndStopStopsOneShotsToo) {
  AudioSource* s = MakeSource("gun", Tone("shot", 1));
  s->Play();
  Frames(20);
  s->Play();
  EXPECT_EQ(s->time(), 0);
  EXPECT_EQ(audio->playingVoices(), 1) << "a restart reuses the source's voice";
  s->PlayOneShot(Tone("shell", 1));
  EXPECT_EQ(audio->playingVoices(), 2);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->playingVoices(), 0);
}

// The pause lasts 100 frames, far longer than the 30-frame clip, so a clock that kept running
// would have ended it. 10 frames were played before, which leaves exactly 20 afterwards.
TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* s = MakeSource("voice", Tone("line", 0.5f));
  s->Play();
  Frames(10);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(100);
  EXPECT_NEAR(s->time(), 10 * kFrame, 1e-5f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Frames(19);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

// Paused sounds keep their voices, with or without a source: both still count after 100 frames,
// and both end 20 frames after the pause is lifted.
TEST_F(AudioSourceTest, ListenerPauseHoldsEverySound) {
  AudioSource* s = MakeSource("voice", Tone("line", 0.5f));
  s->Play();
  AudioSource::PlayClipAtPoint(Tone("boom", 0.5f), {0, 0, 0});
  Frames(10);
  AudioListener::pause = true;
  Frames(100);
  EXPECT_NEAR(s->time(), 10 * kFrame, 1e-5f);
  EXPECT_EQ(audio->playingVoices(), 2);
  // The flag is static like the listener's volume, so it must be put back, or sounds in later
  // tests would stand still.
  AudioListener::pause = false;
  Frames(20);
  EXPECT_EQ(audio->playingVoices(), 0);
}

// 0.1 s is left after the seek, which is 6 frames: still playing after 5, over after the sixth.
TEST_F(AudioSourceTest, SetTimeSeeksTheClip) {
  AudioSource* s = MakeSource("track", Tone("track", 1));
  s->Play();
  s->SetTime(0.9f);
  EXPECT_FLOAT_EQ(s->time(), 0.9f);
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

// With all four voices taken, a one-shot, a sound at a point and a source's own clip are each
// refused and don't show in the play count. They are dropped, not queued, so b has to be played
// again once the 0.1 s shots end after 6 frames.
TEST_F(AudioSourceTest, SoundsBeyondTheVoiceCountAreDroppedAndVoicesComeBack) {
  AudioSource* a = MakeSource("a", Tone("long", 1));
  for (int i = 0; i < kVoices; ++i) a->PlayOneShot(Tone("short" + std::to_string(i), 0.1f));
  EXPECT_EQ(audio->playingVoices(), kVoices);
  a->PlayOneShot(Tone("dropped", 0.1f));
  AudioSource::PlayClipAtPoint(Tone("dropped too", 0.1f), {0, 0, 0});
  AudioSource* b = MakeSource("b", Tone("music", 1));
  b->Play();
  EXPECT_FALSE(b->isPlaying()) << "no free voice: dropped";
  EXPECT_EQ(recorded().playCount(), static_cast<size_t>(kVoices));
  Frames(6);  // the one-shots end
  b->Play();
  EXPECT_TRUE(b->isPlaying());
}

// Changes made while a sound plays must reach its voice at the next step. The pointer is fetched
// once and read again after another step, so it has to show the voice's live parameters and not a
// snapshot.
TEST_F(AudioSourceTest, VoicesFollowTheirSourceAndTheMixer) {
  AudioSource* s = MakeSource("jet", Tone("jet", 5));
  s->spatialBlend = 1;
  s->outputAudioMixerGroup = Group("FX");
  s->loop = true;
  s->Play();
  Frames(1);
  s->transform().SetPosition({1, 0, 0});
  Frames(1);
  const AudioVoiceParams* p = recorded().Playing("jet");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->position, Vector3(1, 0, 0));
  EXPECT_NEAR(p->velocity.x, 60.0f, 1e-2f) << "1 m in a 1/60 s frame";
  // The source moves another metre below, so without this the velocity would be 60 again.
  s->dopplerLevel = 0;
  s->pitch = 0.7f;
  mixer->SetFloat("FXVolume", -80);
  s->transform().SetPosition({2, 0, 0});
  Frames(1);
  EXPECT_EQ(p->velocity, Vec3::zero) << "no Doppler shift at level 0";
  EXPECT_EQ(p->gain, 0.0f) << "the mixer reaches a sound that is already playing";
  EXPECT_EQ(p->pitch, 0.7f);
}

// A voice's velocity is relative to the listener. The source stands still and the listener moves
// 0.5 m in one frame, 30 m/s along z, so the voice gets 0 - 30 = -30.
TEST_F(AudioSourceTest, ListenerMotionCountsForDoppler) {
  auto* ears = GameObject::Create("camera")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource("siren", Tone("siren", 5));
  s->spatialBlend = 1;
  s->Play();
  Frames(1);
  ears->transform().SetPosition({0, 0, 0.5f});
  Frames(1);
  const AudioVoiceParams* p = recorded().Playing("siren");
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->velocity.z, -30.0f, 1e-2f) << "a listener closing in is a source coming towards it";
}

// No audio system is added to this engine, so each call has to find that out for itself and do
// nothing.
TEST(AudioSourceWithoutSystem, PlaysNothingAndDoesNotCrash) {
  Engine engine;
  auto* s = GameObject::Create("lonely")->AddComponent<AudioSource>();
  s->clip = Tone("tune", 1);
  s->Play();
  s->PlayOneShot(s->clip);
  AudioSource::PlayClipAtPoint(s->clip, {0, 0, 0});
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  engine.Step(kFrame);
}

// A sound made in two versions plays the one that suits the listener's distance, whichever
// was asked for, and a sound at a point carries as far as its clip says.
TEST_F(AudioSourceTest, PlacedSoundsPickTheirNearOrFarVersionByTheListenersDistance) {
  auto nearClip = Tone("crack", 1), farClip = Tone("boom", 1);
  // Both clips get the same pair and the same limit, so the choice comes out the same whichever of
  // them is asked for.
  for (AudioClip* c : {nearClip.get(), farClip.get()}) {
    c->nearVersion = nearClip;
    c->farVersion = farClip;
    c->farFrom = 300;
    c->pointMinDistance = 40;
    c->pointMaxDistance = 2000;
  }
  GameObject* ears = GameObject::Create("ears");
  ears->transform().SetPosition({100, 0, 0});
  ears->AddComponent<AudioListener>();
  AudioSource* source = MakeSource("plane", nearClip);
  source->spatialBlend = 1;
  // The listener stands at x = 100. A sound at (150, 0, 0) is 50 m away, below the limit of 300,
  // and plays the near version; one at (100, 0, 500) is 500 m away and plays the far one.
  // placedSource chooses between a source and PlayClipAtPoint.
  struct Case {
    std::shared_ptr<AudioClip> asked;
    Vector3 at;
    bool placedSource;
    const char* played;
  };
  const Case cases[] = {
      {nearClip, {150, 0, 0}, false, "crack"}, {farClip, {150, 0, 0}, false, "crack"},
      {nearClip, {100, 0, 500}, false, "boom"}, {farClip, {100, 0, 500}, false, "boom"},
      {nearClip, {100, 0, 500}, true, "boom"},  {farClip, {150, 0, 0}, true, "crack"},
  };
  for (const Case& c : cases) {
    recorded().ClearPlays();
    if (c.placedSource) {
      source->transform().SetPosition(c.at);
      source->clip = c.asked;
      source->Play();
    } else {
      AudioSource::PlayClipAtPoint(c.asked, c.at);
    }
    ASSERT_EQ(recorded().plays().size(), 1u);
    EXPECT_EQ(recorded().plays()[0].clip, c.played) << c.asked->name << " at " << c.at.z;
    // A sound at a point has no source to take a minimum distance from, so it uses the clip's own
    // value.
    if (!c.placedSource) {
      ASSERT_TRUE(recorded().Playing(c.played));
      EXPECT_EQ(recorded().Playing(c.played)->minDistance, 40.0f);
    }
    source->Stop();
    // 70 frames are 1.17 s, longer than the 1 s clips. Stop reaches only the source's sound, so
    // without the wait the point sounds would still hold voices in the next case.
    Frames(70);  // the point sounds end
  }

  // A flat source plays what it was given.
  recorded().ClearPlays();
  // The source is 900 m away, well past the limit, so only the blend of 0 keeps the near version.
  source->spatialBlend = 0;
  source->clip = nearClip;
  source->transform().SetPosition({100, 0, 900});
  source->Play();
  EXPECT_EQ(recorded().plays().at(0).clip, "crack");
}
