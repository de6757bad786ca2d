// The small scene widgets' numeric rules: the spinner's eased rates on the game manager's
// frame clock, the shared waits, the lights' flicker bounds, the wiggle's sine, and the
// headset-only pieces with and without a headset.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/render/Light.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/xr/SimulatedHeadset.h"
#include "ui/GameplayModeDisplay.h"
#include "ui/LightWiggleScript.h"
#include "ui/Spinner.h"
#include "ui/StaticTimer.h"
#include "ui/VRCanvasScaler.h"
#include "ui/VRDeviceDebug.h"
#include "ui/VR_Enable.h"
#include "ui/flickeringLight.h"

namespace {
// Checks small scene widgets one by one against worked-out numbers: spin rates, waits, light
// bounds, sway and the pictures and objects that depend on a headset or input mode. A test builds
// its objects with activation held, so their fields are set before they wake, then steps frames
// and compares. Two clocks run side by side: the engine's, at 60 frames a second, and the game
// manager's frame time, which a test can set to 0 to see which of them a widget follows. Tests
// that need a manager put an inactive one in its static pointer before building the widgets.
constexpr float kFrame = 1.0f / 60.0f;

class SmallWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetStatics();
    engine.AddSystem(std::make_unique<TweenManager>());
  }
  void TearDown() override { GameManager::ResetStatics(); }
  // Frames with the game manager's frame clock running, as it does in every real scene.
  void Frames(int n, float clock = kFrame) {
    // Only the manager's clock takes the `clock` argument; the engine steps by 1/60 regardless.
    for (int i = 0; i < n; ++i) {
      GameManager::globalDeltaTime = clock;
      engine.Step(kFrame);
    }
  }
  // A game manager that never wakes (its object is inactive), standing in for the one the
  // start-up scene makes, with or without a headset and in a given mode.
  void Manager(bool headset, GameplayMode mode = GameplayMode::mouse) {
    GameObject* go = GameObject::Create("GM");
    // Switched off before the component is added, since adding it to an active object could wake
    // it and run its own set-up.
    go->SetActive(false);
    GameManager* gm = go->AddComponent<GameManager>();
    gm->isVRPresent = headset;
    gm->gameplayMode = mode;
    GameManager::gm_instance = gm;
  }
  // Activation is held for as long as `hold` lives. It is released at the closing brace, so
  // components wake with their fields set and before Built returns, and a test may check what
  // waking did without stepping a frame.
  template <class Build>
  void Built(Build build) {
    ActivationHold hold(engine.world());
    build();
  }
  // A device picture showing `authored` until its mode says otherwise.
  static GameplayModeDisplay* Display(Transform* parent, const std::shared_ptr<Texture>& authored,
                                      const std::shared_ptr<Texture>& gamepad, const std::shared_ptr<Texture>& vr) {
    GameObject* go = GameObject::Create("Device Picture", parent);
    auto* image = go->AddComponent<Image>();
    // Given before the display wakes, so that there is an authored picture for it to keep.
    image->sprite = authored;
    auto* d = go->AddComponent<GameplayModeDisplay>();
    d->targetImage = image;
    d->gamepadSprite = gamepad;
    d->vrSprite = vr;
    return d;
  }

  Engine engine;
};

// Starts slowly: 0.29 of the way at half time, where the out-sine below is already at 0.71.
// Progress past 1 counts as 1.
float InSine(float p) { return 1.0f - std::cos(std::min(p, 1.0f) * Mathf::PI / 2); }
float OutSine(float p) { return std::sin(std::min(p, 1.0f) * Mathf::PI / 2); }

TEST_F(SmallWidgetsTest, StartSpinEasesEachRateInOverTheTimeAndAllObjectsTurnTogether) {
  GameObject *coin = nullptr, *halo = nullptr;
  Spinner* s = nullptr;
  Built([&] {
    coin = GameObject::Create("Coin");
    halo = GameObject::Create("Halo");
    s = GameObject::Create("Spinner")->AddComponent<Spinner>();
    s->spinOnStart = false;
    s->Yrate = 90;
    s->stuffToSpin = {coin, nullptr, halo};  // a missing entry is skipped
  });
  Frames(30);
  EXPECT_FALSE(s->isSpinning());
  EXPECT_EQ(s->angles(), Vector3(0, 0, 0)) << "still until StartSpin";
  EXPECT_EQ(coin->transform().localRotation(), Quaternion(1, 0, 0, 0));

  s->StartSpin({60, 180, 360}, 1.0f);
  // The authored 90 is dropped, so the ease begins at 0 and not at the old rate.
  EXPECT_EQ(s->Yrate, 0.0f) << "from rest";
  EXPECT_TRUE(s->isSpinning());
  // Within two frames of the in-sine curve at each point; a linear or out-sine ease misses
  // these bounds by far at the middle.
  int done = 0;
  for (float at : {0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(at);
    // The points lie at frames 15, 30 and 45, and `done` takes off those already stepped, which
    // leaves 15 each time.
    Frames(static_cast<int>(std::lround(at * 60)) - done);
    done = static_cast<int>(std::lround(at * 60));
    // At half time the bounds are about 46 and 56 degrees a second. A linear ease would be at 90
    // and an out-sine at 127.
    EXPECT_GE(s->Yrate, 180 * InSine(at - 2 * kFrame) - 0.01f);
    EXPECT_LE(s->Yrate, 180 * InSine(at + kFrame) + 0.01f);
    EXPECT_NEAR(s->Xrate / 60, s->Zrate / 360, 1e-4f) << "all three on one curve";
  }
  // 65 frames in all, past the 60 of the ease, so the rates have settled on their targets.
  Frames(20);
  EXPECT_FLOAT_EQ(s->Xrate, 60);
  EXPECT_FLOAT_EQ(s->Yrate, 180);
  EXPECT_FLOAT_EQ(s->Zrate, 360);

  const Vector3 before = s->angles();
  Frames(1);
  // One frame at 180 degrees a second is 3 degrees.
  EXPECT_NEAR(s->angles().y - before.y, 180 * kFrame, 1e-3f);
  // The spinner adds up one set of angles and gives it to each object, which is why the coin and
  // the halo show the same pose.
  const Quaternion shown = Quat::Euler(s->angles());
  EXPECT_LT(Quat::Angle(coin->transform().localRotation(), shown), 0.01f);
  EXPECT_LT(Quat::Angle(halo->transform().localRotation(), shown), 0.01f);

  // Its clock is the game manager's: with that at 0 nothing turns, rates or not.
  const Vector3 held = s->angles();
  Frames(10, 0.0f);
  EXPECT_EQ(s->angles(), held);
}

TEST_F(SmallWidgetsTest, StopSpinEasesOutToRestInItsTimeAndTheObjectsStayWhereTheyStopped) {
  GameObject* coin = nullptr;
  Spinner* s = nullptr;
  Built([&] {
    coin = GameObject::Create("Coin");
    s = GameObject::Create("Spinner")->AddComponent<Spinner>();
    s->Yrate = 120;
    s->stuffToSpin = {coin};
  });
  Frames(30);
  EXPECT_TRUE(s->isSpinning()) << "spinOnStart";
  // Half a second at 120 gives 60 degrees; one frame's turn of 2 degrees is allowed for the start.
  EXPECT_NEAR(s->angles().y, 120 * 0.5f, 120 * kFrame + 0.01f);

  s->StopSpin(1.0f);
  Frames(30);
  EXPECT_TRUE(s->isSpinning());
  // About 33 to 40 at half time, around the out-sine's 35. A linear stop would still be at 60.
  EXPECT_GE(s->Yrate, 120 * (1 - OutSine(0.5f + kFrame)) - 0.01f);
  EXPECT_LE(s->Yrate, 120 * (1 - OutSine(0.5f - 2 * kFrame)) + 0.01f);
  Frames(32);
  EXPECT_FALSE(s->isSpinning());
  EXPECT_EQ(s->Yrate, 0.0f);
  const Vector3 rested = s->angles();
  const Quaternion pose = coin->transform().localRotation();
  // The objects go on turning while the rate falls, so they come to rest well past the 60 degrees
  // they had at the stop.
  EXPECT_GT(rested.y, 60.0f);
  Frames(10);
  EXPECT_EQ(s->angles(), rested) << "the angles stay after the stop";
  EXPECT_EQ(coin->transform().localRotation(), pose);

  // A stop cut short by a new start does not stop the new spin when its time is up.
  s->StopSpin(0.5f);
  Frames(5);
  s->StartSpin({0, 90, 0}, 0.2f);
  // A full second, long enough for both the new ease and the moment at which the old stop would
  // have ended.
  Frames(60);
  EXPECT_TRUE(s->isSpinning());
  EXPECT_FLOAT_EQ(s->Yrate, 90);
}

TEST_F(SmallWidgetsTest, StaticTimerHandsBackOneWaitPerDuration) {
  const WaitForSeconds& half = StaticTimer::Seconds(0.5f);
  // Addresses are compared, not durations: the same object has to come back.
  EXPECT_EQ(&StaticTimer::Seconds(0.5f), &half);
  EXPECT_NE(&StaticTimer::Seconds(0.25f), &half);
  EXPECT_NE(&StaticTimer::Seconds(0.5001f), &half) << "exactly that value";
  // Forty new durations make the cache grow. Callers keep references into it, so its entries must
  // stay where they are.
  for (int i = 0; i < 40; ++i) StaticTimer::Seconds(1.0f + static_cast<float>(i));
  EXPECT_EQ(&StaticTimer::Seconds(0.5f), &half) << "the cache growing does not move a wait";
  EXPECT_FLOAT_EQ(half.seconds, 0.5f);
}

// A routine can wait on a shared wait again and again.
TEST_F(SmallWidgetsTest, ASharedWaitWaitsItsTimeEveryTime) {
  struct Ticker : Behaviour {
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    Routine Tick() {
      for (;;) {
        co_await StaticTimer::Seconds(0.5f);
        ++ticks;
      }
    }
  };
  Ticker* t = GameObject::Create("Ticker")->AddComponent<Ticker>();
  // Just over a second, so two waits of 0.5 s have ended; the spare frame allows for the start.
  // The 30 frames below reach the third.
  Frames(61);
  EXPECT_EQ(t->ticks, 2);
  Frames(30);
  EXPECT_EQ(t->ticks, 3);
}

TEST_F(SmallWidgetsTest, CampfireLightsStayWithinTheirBoundsAndTouchOnlyWhatTheirMethodNames) {
  using F = flickeringLight;
  struct Case {
    F::campfireMethods method;
    bool sine;
    bool intensity, range;  // which the method drives
  };
  const Case cases[] = {
      {F::campfireMethods::Intensity, false, true, false}, {F::campfireMethods::Range, false, false, true},
      {F::campfireMethods::Both, false, true, true},       {F::campfireMethods::Both, true, true, true},
      {F::campfireMethods::Intensity, true, true, false},
  };
  Random::InitState(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + (c.sine ? " sine" : " random"));
    Light* light = nullptr;
    flickeringLight* f = nullptr;
    Built([&] {
      GameObject* go = GameObject::Create("Campfire");
      f = go->AddComponent<flickeringLight>();
      light = go->AddComponent<Light>();  // after the flicker: it finds the light all the same
      // 7 and 70 lie far outside the flicker's bands of 0.5 to 0.6 and 10 to 12, so a value the
      // method should leave alone is easily told from one it drives.
      light->intensity = 7;
      light->range = 70;
      f->campfireMethod = c.method;
      f->campfireIntesityStyle = c.sine ? F::campfireIntesityStyles::Sine : F::campfireIntesityStyles::Random;
      f->campfireRangeStyle = c.sine ? F::campfireRangeStyles::Sine : F::campfireRangeStyles::Random;
    });
    // Low starts high and high starts low, so that the first sample replaces both.
    float lowI = 1e9f, highI = -1e9f, lowR = 1e9f, highR = -1e9f;
    for (int i = 0; i < 400; ++i) {
      Frames(1);
      lowI = std::min(lowI, light->intensity), highI = std::max(highI, light->intensity);
      lowR = std::min(lowR, light->range), highR = std::max(highR, light->range);
      ASSERT_LE(f->CampfireSineCycleIntensity, 360.0f);
      ASSERT_LE(f->CampfireSineCycleRange, 360.0f);
    }
    if (c.intensity) {
      EXPECT_GE(lowI, 0.5f - 1e-5f);
      EXPECT_LE(highI, 0.6f + 1e-5f);
      // Within a twentieth of the band from its end. Staying inside the bounds is not enough; a
      // light stuck in the middle would do that too.
      EXPECT_LT(lowI, 0.505f) << "reaches the bottom";
      EXPECT_GT(highI, 0.595f) << "and the top";
    } else {
      EXPECT_EQ(lowI, 7.0f);
      EXPECT_EQ(highI, 7.0f);
    }
    if (c.range) {
      EXPECT_GE(lowR, 10.0f - 1e-4f);
      EXPECT_LE(highR, 12.0f + 1e-4f);
      EXPECT_LT(lowR, 10.1f);
      EXPECT_GT(highR, 11.9f);
    } else {
      EXPECT_EQ(lowR, 70.0f);
      EXPECT_EQ(highR, 70.0f);
    }
    if (c.sine) {
      // A round takes 73 frames, from 5 up to 360 and then 0. After 400 frames five rounds are
      // over and 35 steps of the sixth are done, which leaves 175.
      EXPECT_GT(f->CampfireSineCycleIntensity, 0.0f) << "advanced per frame";
    }
  }
}

// Five degrees a frame: 72 frames to the top of the cycle, then back to 0.
TEST_F(SmallWidgetsTest, TheCampfireSineAdvancesPerFrameNotPerSecond) {
  Light* light = nullptr;
  flickeringLight* f = nullptr;
  Built([&] {
    GameObject* go = GameObject::Create("Campfire");
    light = go->AddComponent<Light>();
    f = go->AddComponent<flickeringLight>();
    f->campfireIntesityStyle = flickeringLight::campfireIntesityStyles::Sine;
  });
  Frames(18);  // 18 steps of 5 degrees make 90
  EXPECT_FLOAT_EQ(f->CampfireSineCycleIntensity, 90);
  // The sine of 90 degrees is 1, the top of the band: 0.55 in the middle plus 0.05.
  EXPECT_FLOAT_EQ(light->intensity, 0.6f);
  Frames(54);
  EXPECT_FLOAT_EQ(f->CampfireSineCycleIntensity, 360) << "not yet beyond";
  Frames(1);
  // The step past 360 sets the cycle to 0 and does not carry the 5 degrees over.
  EXPECT_EQ(f->CampfireSineCycleIntensity, 0.0f);
  EXPECT_FLOAT_EQ(light->intensity, 0.55f);
}

TEST_F(SmallWidgetsTest, AFluorescentTubeIsDimOnTheGivenShareOfFramesAndOtherwiseFull) {
  struct Case {
    float percent;  // share of frames at the brighter value
    float dimShare;
  };
  Random::InitState(11);
  for (const Case& c : {Case{0.95f, 0.05f}, Case{0.7f, 0.3f}, Case{1.0f, 0.0f}}) {
    SCOPED_TRACE(c.percent);
    Light* tube = nullptr;
    Built([&] {
      GameObject* go = GameObject::Create("Tube Light");
      tube = go->AddComponent<Light>();
      auto* f = go->AddComponent<flickeringLight>();
      f->flickeringLightStyle = flickeringLight::flickerinLightStyles::Fluorescent;
      f->FluorescentFlicerPercent = c.percent;
    });
    int dim = 0;
    // At a share of 0.05, about 200 of these are dim, and the margin of 0.015 allows 60 either
    // way.
    const int frames = 4000;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ASSERT_TRUE(tube->intensity == 0.4f || tube->intensity == 0.5f) << tube->intensity;
      if (tube->intensity == 0.4f) ++dim;
    }
    EXPECT_NEAR(static_cast<float>(dim) / frames, c.dimShare, 0.015f);
    Destroy(tube->gameObject());
  }
}

TEST_F(SmallWidgetsTest, TheWiggleFollowsItsSineAlongTheRightAxisOnTheEngineClock) {
  GameObject* lamp = nullptr;
  Built([&] {
    lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({1, 2, 3});
    lamp->transform().SetRotation(Quat::Euler(0, 90, 0));  // right is world -z
    auto* w = lamp->AddComponent<LightWiggleScript>();
    // Half a cycle a second turns 2 * pi * frequency * t into pi * t, the form used for `expected`
    // below.
    w->frequency = 0.5f;
    w->amplitude = 2.0f;
  });
  const Vector3 right = lamp->transform().right();
  const double t0 = Time::timeAsDouble;
  // 1.5 s takes in the crest at 0.5 s, the middle at 1 s and the far side at the end.
  for (int i = 0; i < 90; ++i) {
    Frames(1, 0.0f);  // the match clock stands still; the wiggle does not care
    const Vector3 off = lamp->transform().position() - Vector3(1, 2, 3);
    const float expected = 2.0f * static_cast<float>(std::sin(Mathf::PI * (Time::timeAsDouble - t0)));
    ASSERT_NEAR(Vec3::Dot(off, right), expected, 1e-3f) << "frame " << i;
    // What is left after taking out the part along `right` must be nothing, so the lamp moves on
    // that axis alone. The turned lamp makes a move along world x show up here.
    ASSERT_NEAR(Vec3::Magnitude(off - right * Vec3::Dot(off, right)), 0.0f, 1e-4f);
  }
}

TEST_F(SmallWidgetsTest, HeadsetOnlyPiecesFollowTheGameManagersHeadset) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "headset" : "desktop");
    // Comes before the pieces are built, because they ask the manager about the headset as they
    // start.
    Manager(present);
    GameObject *withVr = nullptr, *withoutVr = nullptr, *canvas = nullptr;
    Built([&] {
      withVr = GameObject::Create("HeadsetOnly");
      withVr->AddComponent<VR_Enable>();
      withoutVr = GameObject::Create("DesktopOnly");
      withoutVr->AddComponent<VR_Enable>()->enableWithVR = false;
      canvas = GameObject::Create("Canvas");
      canvas->transform().SetLocalPosition({1, 2, 3});
      canvas->transform().SetLocalScale({4, 4, 4});
      auto* scaler = canvas->AddComponent<VRCanvasScaler>();
      scaler->vrScale = {0.002f, 0.002f, 0.002f};
      scaler->vrPosOffset = {0, -0.5f, 2};
    });
    Frames(2);
    EXPECT_EQ(withVr->activeSelf(), present);
    EXPECT_EQ(withoutVr->activeSelf(), !present);
    EXPECT_EQ(canvas->transform().localScale(), present ? Vector3(0.002f, 0.002f, 0.002f) : Vector3(4, 4, 4));
    // The scale is replaced but the offset is added: (1, 2, 3) and (0, -0.5, 2) make (1, 1.5, 5).
    // Applied a second time it would give (1, 1, 7), which the check after two more frames rules
    // out.
    EXPECT_EQ(canvas->transform().localPosition(), present ? Vector3(1, 1.5f, 5) : Vector3(1, 2, 3));
    Frames(2);
    EXPECT_EQ(canvas->transform().localPosition(), present ? Vector3(1, 1.5f, 5) : Vector3(1, 2, 3)) << "once only";
  }
}

TEST_F(SmallWidgetsTest, TheDeviceCheckAsksTheRuntimeItself) {
  Manager(true);  // the game manager's word does not count
  Image* picture = nullptr;
  Built([&] { picture = GameObject::Create("Check")->AddComponent<Image>(); });
  Built([&] { picture->gameObject()->AddComponent<VRDeviceDebug>(); });
  EXPECT_EQ(picture->color, Color::Red());
  // From here to the end of the test a headset is present, and that is the one thing changed
  // between the two checks.
  SimulatedHeadset headset;
  Image* second = nullptr;
  Built([&] {
    second = GameObject::Create("Check 2")->AddComponent<Image>();
    // Starts red, so that white must have been written by the check and is not just the image's
    // default.
    second->color = Color::Red();
    second->gameObject()->AddComponent<VRDeviceDebug>();
  });
  EXPECT_EQ(second->color, Color::White());
}

TEST_F(SmallWidgetsTest, TheModePictureShowsGamepadOrHeadsetAndKeepsItsPictureOtherwise) {
  // Each call makes a new texture. They look alike, but the checks compare pointers, so they are
  // still told apart.
  auto picture = [] { return Texture::Create(1, 1, {255, 255, 255, 255}); };
  auto authored = picture(), gamepad = picture(), vr = picture();
  struct Case {
    GameplayMode mode;
    const std::shared_ptr<Texture>* shown;
  };
  for (const Case& c : {Case{GameplayMode::gamepad, &gamepad}, Case{GameplayMode::vr, &vr},
                        Case{GameplayMode::touch, &authored}, Case{GameplayMode::mouse, &authored}}) {
    SCOPED_TRACE(ToString(c.mode));
    Manager(false, c.mode);
    GameplayModeDisplay* d = nullptr;
    Built([&] { d = Display(nullptr, authored, gamepad, vr); });
    EXPECT_EQ(d->targetImage->sprite, *c.shown) << "set when created";
    // The mode is changed after the display has woken, and the picture must not follow until
    // someone calls it.
    GameManager::gm_instance->gameplayMode = GameplayMode::vr;
    Frames(2);
    EXPECT_EQ(d->targetImage->sprite, *c.shown) << "not following by itself";
    // SetImage leaves the picture as it is for touch; it does not go back to the authored one,
    // unlike ShowMode in the next test.
    d->SetImage(GameplayMode::touch);
    EXPECT_EQ(d->targetImage->sprite, *c.shown);
    d->SetImage(GameplayMode::gamepad);
    EXPECT_EQ(d->targetImage->sprite, gamepad);
  }
}

// ShowMode follows both ways, back to the authored picture too, also when a menu calls it
// before the display has woken (a page not yet shown wakes its children late).
TEST_F(SmallWidgetsTest, ShowModeFollowsTheModeBackToTheAuthoredPicture) {
  auto picture = [] { return Texture::Create(1, 1, {255, 255, 255, 255}); };
  auto authored = picture(), gamepad = picture(), vr = picture();
  Manager(false, GameplayMode::gamepad);
  GameplayModeDisplay* d = nullptr;
  GameObject* page = nullptr;
  Built([&] {
    page = GameObject::Create("Page");
    page->SetActive(false);
    d = Display(&page->transform(), authored, gamepad, vr);
  });
  // The display has not woken yet, so it must note the authored picture here, before replacing it.
  // Noted on waking, the gamepad picture would pass for the authored one and the mouse step below
  // would fail.
  d->ShowMode(GameplayMode::gamepad);
  EXPECT_EQ(d->targetImage->sprite, gamepad);
  page->SetActive(true);  // wakes with the game manager still in gamepad mode
  Frames(1);
  EXPECT_EQ(d->targetImage->sprite, gamepad);
  struct Step {
    GameplayMode mode;
    const std::shared_ptr<Texture>* shown;
  };
  // Each step to the authored picture comes after a gamepad or headset one, so it has to be put
  // back and cannot simply have been left there.
  for (const Step& s : {Step{GameplayMode::mouse, &authored}, Step{GameplayMode::vr, &vr},
                        Step{GameplayMode::touch, &authored}, Step{GameplayMode::gamepad, &gamepad},
                        Step{GameplayMode::mouse, &authored}}) {
    SCOPED_TRACE(ToString(s.mode));
    d->ShowMode(s.mode);
    EXPECT_EQ(d->targetImage->sprite, *s.shown);
  }
}
}  // namespace
