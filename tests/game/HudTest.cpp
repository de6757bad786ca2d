// The battle HUD built from its template: reload bars with the disabled look and the ready
// effect, firing, the score flash, the countdown's timing and sounds, the settings button,
// duplicates, the layout on screen and on the headset rig, and its snapshot section.
#include <algorithm>
#include <string>
#include <vector>

#include "ButtonTestKit.h"
#include "content/pictures/Pictures.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/Sounds.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Snapshot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BattleHudUI.h"
#include "ui/UiEffect.h"
#include "weapons/DamageManager.h"

namespace {
int g_pauses = 0;  // outlives the pause menu, which a test destroys
// Counts the pause calls in place of a real pause menu. It is a Behaviour so that it can sit on a
// scene object and be destroyed there, and a MatchPauser so that the HUD can call it.
struct FakePause : Behaviour, MatchPauser {
  void PauseMatch() override { ++g_pauses; }
};

// Builds a scene with a camera rig, a fake pause menu and a battle HUD made from the template,
// then runs it up to the point where the player's plane is ready. The headset flag picks between
// the screen form and the rig form of the HUD.
class HudTest : public MenuBench {
 protected:
  explicit HudTest(bool headset = false) {
    // The counter is global and would otherwise carry the presses of an earlier test into this
    // one.
    g_pauses = 0;
    Services(headset);
    RegisterPictures();
    RegisterSounds();
    // The template has to be registered before PlaceBattleHud runs in the Build below, as the HUD
    // is built from it.
    RegisterBattleHudTemplate();
    MakeGameManager();
    Build([&] {
      rig = GameObject::Create("Camera Rig");
      pause = GameObject::Create("Pause")->AddComponent<FakePause>();
      hud = PlaceBattleHud(&rig->transform());
      hud->pauseMenu = pause;
    });
    // One frame runs between building the scene and PlayerReady, so the HUD has been through a
    // frame before it is told about the player.
    Step();
    hud->PlayerReady();  // as the player's plane does once it has filled the HUD in
  }
  // Picks one clip's entries out of the null audio backend's log, in the order they were played.
  // The times are on the same clock as Time::timeAsDouble, so a test can subtract its own start
  // time from them.
  std::vector<double> PlayTimes(const std::string& clip) const {
    std::vector<double> out;
    for (const auto& p : audio->backendAs<AudioNullBackend>()->plays())
      if (p.clip == clip) out.push_back(p.time);
    return out;
  }
  // The element's rectangle in pixels (screen canvas).
  static Rect PixelRect(const GameObject* go) {
    // Corners 0 and 2 are opposite each other, so their difference is the width and height. This
    // holds for elements that are not rotated. The const_cast is there because RectTransform::Of
    // takes a non-const object.
    Vector3 c[4];
    RectTransform::Of(*const_cast<GameObject*>(go)).GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
  }

  GameObject* rig = nullptr;
  FakePause* pause = nullptr;
  BattleHudUI* hud = nullptr;
};

// The flag must reach the services before the HUD is placed, so it is passed up through the
// constructor and not set afterwards.
class HeadsetHudTest : public HudTest {
 protected:
  HeadsetHudTest() : HudTest(true) {}
};

// WCAG contrast of two opaque colours.
float Contrast(const Color& a, const Color& b) {
  // Each channel is turned from its stored value into linear light before the three are weighted
  // and summed. Alpha is not read, so a translucent colour has to go through Over first.
  auto lum = [](const Color& c) {
    auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
  };
  const float la = lum(a), lb = lum(b);
  // The brighter colour goes on top, so the order of the arguments does not matter. White against
  // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// The comparisons are strict, so rectangles that just touch do not overlap: spans 0 to 100 and 100
// to 200 fail on 100 < 100.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
// Blends top over an opaque background: white at alpha 0.5 over black gives 0.5 in each channel.
// The result has alpha 1, so it can serve as the background of another blend.
Color Over(const Color& top, const Color& below) {
  return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a), top.b * top.a + below.b * (1 - top.a), 1};
}
}  // namespace

TEST_F(HudTest, AReloadFillsTheBarUnderTheDisabledLookThenPlaysTheReadyEffectOnce) {
  HudUI::WeaponButton& w = hud->mainWeapon;
  VR_ButtonDecorator* b = w.weaponButton.get();
  // Taken before the button is disabled, as the colour the button must come back to at the end of
  // the reload.
  const Color rest = b->myButtonImage->color;
  hud->ReadyButton(w, false);
  Seconds(0.2f);
  // The addresses are compared, so this checks which of the button's own effects ran last, not
  // whether two effects have equal values.
  EXPECT_EQ(b->lastEffect, &b->disable);
  EXPECT_EQ(b->myButtonImage->color, b->disable.targetColor);
  // Each amount is computed from i and not summed up, so the last step is exactly 1. Even a full
  // bar keeps the disabled look: ending it is left to the ReadyButton call below.
  for (int i = 0; i <= 10; ++i) {
    hud->SetReloadAmount(w, static_cast<float>(i) / 10);
    Step();
    EXPECT_FLOAT_EQ(w.fillBar->fillAmount, static_cast<float>(i) / 10);
    EXPECT_EQ(b->lastEffect, &b->disable);
  }
  hud->ReadyButton(w, true);
  EXPECT_EQ(b->lastEffect, nullptr);
  ASSERT_TRUE(w.readyParticle->isPlaying());
  // Long enough for the colour to return, yet short enough that the ready burst is still running
  // for the second ReadyButton call.
  Seconds(0.3f);
  EXPECT_EQ(b->myButtonImage->color, rest);
  // A restart would set the playback time back to the beginning, so an unchanged time and a play
  // count of 1 together show that the second call did nothing to the burst.
  const float into = w.readyParticle->time();
  hud->ReadyButton(w, true);  // again, while it still plays
  EXPECT_EQ(w.readyParticle->playCount(), 1);
  EXPECT_FLOAT_EQ(w.readyParticle->time(), into) << "not restarted";
  Seconds(1.0f);
  EXPECT_FALSE(w.readyParticle->isPlaying()) << "a single burst";
}

TEST_F(HudTest, FiringStopsTheReadyEffectAndPlaysTheFireEffect) {
  HudUI::WeaponButton& w = hud->secondWeapon;
  // The first flag shows the button and the second says that it is reloading. Shown and not
  // reloading starts the ready effect, which FireButton then has to stop.
  hud->ShowButton(w, true, false);
  ASSERT_TRUE(w.readyParticle->isPlaying());
  hud->FireButton(w);
  EXPECT_FALSE(w.readyParticle->isPlaying());
  EXPECT_TRUE(w.fireParticle->isPlaying());
  EXPECT_EQ(w.weaponButton->lastEffect, &w.weaponButton->click);
  // The click effect changes the scale over several frames, so a few must pass before the button
  // is measurably smaller.
  Step(3);
  EXPECT_LT(w.weaponButton->transform().localScale().x, 1.0f) << "the click effect";

  hud->ShowButton(w, false, false);
  EXPECT_FALSE(w.container->activeSelf());
  hud->ShowButton(w, true, true);  // shown while reloading: no ready effect
  EXPECT_TRUE(w.container->activeSelf());
  EXPECT_FALSE(w.readyParticle->isPlaying());
}

TEST_F(HudTest, AScoreFlashesInTheScoredColourAndIsBackWithinAFifthOfASecond) {
  // Both teams go through the same steps, so a mix-up of the two score blocks fails under the name
  // of its side.
  for (bool ally : {true, false}) {
    SCOPED_TRACE(ally ? "ally" : "enemy");
    BattleHudUI::Score& s = ally ? hud->allyScore : hud->enemyScore;
    hud->AddScore(4, ally);
    EXPECT_EQ(s.score->text, "4");
    // Checked before a frame has run: AddScore itself must set the text and the colour, and the
    // frames after it bring the colour back.
    EXPECT_EQ(s.score->color, s.scoredColor);
    EXPECT_TRUE(s.scoreParticle->isPlaying());
    Step();
    EXPECT_NE(s.score->color, s.baseColor);
    // This wait comes on top of the Step above, so the full length of the flash has surely passed
    // when the base colour is checked.
    Seconds(BattleHudUI::kScoreFlashSeconds);
    EXPECT_EQ(s.score->color, s.baseColor);
  }
  EXPECT_EQ(BattleHudUI::bhi_instance, hud);
  EXPECT_EQ(HudUI::instance, hud);
}

TEST_F(HudTest, TheCountdownShowsThreeTwoOneAndPlaysGoAfterThreePointTwoSeconds) {
  ASSERT_FALSE(hud->countdownGroup->gameObject()->activeSelf());
  EXPECT_EQ(hud->countdown->transform().localScale(), Vec3::zero);
  // Drops the sounds played so far, so the counts below cover the countdown alone.
  ClearPlays();
  const double start = Time::timeAsDouble;
  hud->StartCountdown();
  EXPECT_TRUE(hud->countdownGroup->gameObject()->activeSelf());
  std::vector<std::pair<std::string, double>> digits;
  float biggest = 0;
  // At sixty frames a second, 210 frames are 3.5 s, which takes the loop past the go sound at 3.2
  // s.
  for (int f = 0; f < 210; ++f) {
    Step();
    const std::string& t = hud->countdown->text;
    // Notes a digit in the frame where it first appears, with the time since the start. Empty text
    // is skipped, and so is a digit that has not changed, which leaves one entry per digit.
    if (!t.empty() && (digits.empty() || digits.back().first != t)) digits.push_back({t, Time::timeAsDouble - start});
    biggest = std::max(biggest, hud->countdown->transform().localScale().x);
  }
  ASSERT_EQ(digits.size(), 3u);
  const char* want[] = {"3", "2", "1"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(digits[i].first, want[i]);
    // The digits are due at 0.2, 1.2 and 2.2 s. The tolerance of one and a half frames, 25 ms,
    // allows for a change that lands on the next frame.
    EXPECT_NEAR(digits[i].second, 0.2 + 1.0 * static_cast<double>(i), 1.5 * kFrame);
  }
  // The digits grow from a scale of zero, so the largest scale seen over all frames must be the
  // full countdown size, with no overshoot.
  EXPECT_FLOAT_EQ(biggest, HudUI::kCountdownTextScale);

  struct Sound {
    const char* clip;
    double at;
  };
  // One beep per digit, then the go sound.
  auto beeps = PlayTimes("hud/beep");
  ASSERT_EQ(beeps.size(), 3u);
  // Each beep comes 0.4 s after its digit appears, at 0.2 + 0.4 = 0.6 s for the first. The text in
  // these rows is the digit, used as a label when a check fails.
  const Sound expected[] = {{"3", 0.6}, {"2", 1.6}, {"1", 2.6}};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(beeps[i] - start, expected[i].at, 1.5 * kFrame) << expected[i].clip;
  auto go = PlayTimes("hud/go");
  ASSERT_EQ(go.size(), 1u) << "one go sound";
  EXPECT_NEAR(go[0] - start, 3.2, 1.5 * kFrame);
  EXPECT_FALSE(hud->countdownGroup->gameObject()->activeSelf());
  EXPECT_EQ(hud->countdownGroup->alpha, 0.0f);
  EXPECT_EQ(hud->hudAudio.get(), hud->GetComponent<AudioSource>());
}

TEST_F(HudTest, WithoutAnyGoSoundTheCountdownStillEndsOnTime) {
  hud->goSound.clear();
  hud->StartCountdown();
  // Just past the normal end at 3.2 s, so a countdown that waited for a go sound would still be
  // showing its group.
  Seconds(3.3f);
  EXPECT_FALSE(hud->countdownGroup->gameObject()->activeSelf());
}

TEST_F(HudTest, WithGazeOffTheSettingsButtonStaysHiddenForTheWholeMatch) {
  EXPECT_FALSE(hud->settingsButton->gameObject()->activeSelf());
  // Switching to the vr mode during play must not bring the button out when gaze is off.
  gm->SetGameplayMode(Mode::vr, false);
  Step(3);
  EXPECT_FALSE(hud->settingsButton->gameObject()->activeSelf());
}

TEST_F(HeadsetHudTest, WithGazeOnTheSettingsButtonPausesTheMatch) {
  VR_ButtonDecorator* settings = hud->settingsButton.get();
  ASSERT_TRUE(settings->gameObject()->activeSelf());
  settings->ClickFX();
  // The press is acted on after the click effect, so the test waits before it reads the counter.
  Seconds(0.3f);
  EXPECT_EQ(g_pauses, 1);
  hud->Subscribe();  // binding twice would pause twice
  settings->ClickFX();
  Seconds(0.3f);
  EXPECT_EQ(g_pauses, 2);
  Destroy(pause->gameObject());
  // The destroyed pause object needs a frame to go, and the HUD must then see that its pause menu
  // is gone and not call through an old pointer.
  Step();
  settings->ClickFX();
  Seconds(0.3f);  // the pause menu is gone: nothing to call
  EXPECT_EQ(g_pauses, 2);
}

TEST_F(HudTest, ASecondHudRemovesItself) {
  BattleHudUI* second = nullptr;
  Build([&] { second = PlaceBattleHud(nullptr); });
  // The object is kept because the second HUD component is expected to remove itself, after which
  // the pointer to it must not be used. The object it sat on stays.
  GameObject* secondObject = second->gameObject();
  Step();
  EXPECT_EQ(HudUI::instance, hud);
  EXPECT_EQ(BattleHudUI::bhi_instance, hud);
  EXPECT_EQ(secondObject->GetComponent<BattleHudUI>(), nullptr);
  // Both static pointers must be cleared with the live HUD, or later callers would reach a
  // destroyed one.
  Destroy(hud->gameObject());
  Step();
  EXPECT_EQ(HudUI::instance, nullptr);
  EXPECT_EQ(BattleHudUI::bhi_instance, nullptr);
}

TEST_F(HudTest, OnADesktopTheHudIsAScreenOverlayWhosePartsFitAndDoNotOverlap) {
  const Canvas* canvas = hud->GetComponent<Canvas>();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpace);
  hud->StartCountdown();
  Seconds(0.7f);  // mid-countdown: the "3" at its full size
  // Climbs three parents from the figure to the outer frame of its gauge. The count follows the
  // nesting in the template, so an extra level there would make the test measure a different
  // element.
  auto rim = [](const Text* t) { return t->transform().parent()->parent()->parent()->gameObject(); };
  std::vector<const GameObject*> parts = {rim(hud->hpDisplay.txt.get()), rim(hud->armDisplay.txt.get()),
                                          hud->mainWeapon.container.get(), hud->secondWeapon.container.get(),
                                          hud->skillWeapon.container.get(), hud->scoreGroup->gameObject()};
  const Rect view(0, 0, 1280, 720);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Rect r = PixelRect(parts[i]);
    SCOPED_TRACE(parts[i]->name);
    EXPECT_GE(r.xMin(), view.xMin());
    EXPECT_GE(r.yMin(), view.yMin());
    EXPECT_LE(r.xMax(), view.xMax());
    EXPECT_LE(r.yMax(), view.yMax());
    // Starting at i + 1 checks each pair once: the six parts make 15 pairs.
    for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(Overlap(r, PixelRect(parts[j]))) << parts[j]->name;
  }
  // Everything the frame drew lies on the screen, and the digit is drawn.
  size_t onScreen = 0;
  for (const UiQuad& q : UiDraw::Quads())
    if (q.space == UiSpace::Screen) {
      ++onScreen;
      // One pixel of slack is left on either side of the 1280 wide screen.
      for (const UiVertex& v : q.v) {
        EXPECT_GE(v.position.x, -1.0f);
        EXPECT_LE(v.position.x, 1281.0f);
      }
    }
  // Without a minimum count the loop above would pass on a frame that drew nothing.
  EXPECT_GT(onScreen, 20u);
  const Rect digit = PixelRect(hud->countdown->gameObject());
  EXPECT_GT(digit.width, 40.0f) << "the digit has grown";
  EXPECT_TRUE(digit.Contains(Vector2(640, 400)));
  EXPECT_EQ(hud->countdown->text, "3");
}

// The combat captions are shown over the running HUD: the tail warning and the arena notice
// must leave the weapons, the skill gauge's label and the score readable.
TEST_F(HudTest, TheCombatCaptionsClearTheWeaponsTheSkillLabelAndTheScore) {
  // The search includes inactive objects, because a caption may be hidden at this point. An
  // unknown name gives null, which the ASSERT_NE lines below catch, so renaming an element fails
  // the test instead of skipping the check.
  auto named = [&](const char* name) -> const GameObject* {
    for (const RectTransform* rt : hud->GetComponentsInChildren<RectTransform>(true))
      if (rt->gameObject()->name == name) return rt->gameObject();
    return nullptr;
  };
  const std::vector<const GameObject*> captions = {named("Warning"), named("Arena Edge")};
  const std::vector<const GameObject*> parts = {hud->mainWeapon.container.get(), hud->secondWeapon.container.get(),
                                                hud->skillWeapon.container.get(), named("Skill Gauge Label"),
                                                hud->scoreGroup->gameObject()};
  for (const GameObject* caption : captions) {
    ASSERT_NE(caption, nullptr);
    for (const GameObject* part : parts) {
      ASSERT_NE(part, nullptr);
      EXPECT_FALSE(Overlap(PixelRect(caption), PixelRect(part))) << caption->name << " over " << part->name;
    }
  }
}

TEST_F(HudTest, FiguresReadOverABrightSkyAndADarkSea) {
  // One very bright and one very dark background, since a translucent plate lets part of either
  // through.
  const Color sky{0.88f, 0.93f, 0.97f, 1}, sea{0.02f, 0.07f, 0.14f, 1};
  std::vector<const Text*> figures = {hud->hpDisplay.txt.get(), hud->armDisplay.txt.get(), hud->allyScore.score.get(),
                                      hud->enemyScore.score.get()};
  for (const Text* t : figures) {
    SCOPED_TRACE(t->gameObject()->name);
    // The plate right under the figure, composited over each background.
    const Image* plate = nullptr;
    // Climbs from the figure's parent and stops at the nearest ancestor named Plate that has an
    // image. If it reaches the root without finding one, plate stays null and the next line fails
    // the test.
    for (const Transform* p = t->transform().parent(); p && !plate; p = p->parent())
      if (p->gameObject()->name == "Plate") plate = p->gameObject()->GetComponent<Image>();
    ASSERT_NE(plate, nullptr);
    // The plate is blended over the background first and the figure over that result, so the
    // contrast is the one seen on screen. 4.5 is the WCAG minimum for normal text.
    for (const Color& back : {sky, sea}) EXPECT_GE(Contrast(Over(t->color, Over(plate->color, back)), Over(plate->color, back)), 4.5f);
  }
}

TEST_F(HeadsetHudTest, WithAHeadsetTheHudRidesTheCameraRigInWorldSpace) {
  const Canvas* canvas = hud->GetComponent<Canvas>();
  EXPECT_EQ(canvas->renderMode, RenderMode::WorldSpace);
  EXPECT_EQ(hud->transform().parent(), &rig->transform());
  EXPECT_GT(hud->transform().localPosition().z, 0.5f);
  // The rig moves after the HUD has been built, so the drawn quads match the new place if the HUD
  // follows its parent.
  rig->transform().SetPosition({10, 20, 30});
  Step();
  size_t world = 0;
  for (const UiQuad& q : UiDraw::Quads())
    if (q.space == UiSpace::World) {
      ++world;
      // The rig is not turned, so the panel's local z simply adds to the rig's z of 30.
      EXPECT_NEAR(q.v[0].position.z, 30 + hud->transform().localPosition().z, 0.01f) << "on the rig's plane ahead";
    }
  EXPECT_GT(world, 20u);
  Vector3 c[4];
  RectTransform::Of(*hud->gameObject()).GetWorldCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 1.536f, 0.01f) << "a panel about 1.5 m wide";
}

TEST_F(HudTest, TheSnapshotShowsEveryLabelAndEachWeaponsFillAndLook) {
  hud->hpDisplay.txt->text = "73";
  hud->ReadyButton(hud->secondWeapon, false);
  // A quarter can be held exactly in a float, so the snapshot's number can be compared for
  // equality below.
  hud->SetReloadAmount(hud->secondWeapon, 0.25f);
  hud->AddScore(2, true);
  Step();
  // The labels are keyed by object name and the weapons by slot, so renaming a text object in the
  // template changes the keys. The main weapon has not been touched and must read as full and
  // ready.
  const nlohmann::json s = Snapshot::Take()["hud"];
  EXPECT_EQ(s["labels"]["Health Value Text"], "73");
  EXPECT_EQ(s["labels"]["Armour Value Text"], "0");
  EXPECT_EQ(s["labels"]["Ally Score Text"], "2");
  EXPECT_EQ(s["labels"]["Enemy Score Text"], "0");
  EXPECT_TRUE(s["labels"].contains("Countdown"));
  EXPECT_EQ(s["weapons"]["second"]["look"], "disabled");
  EXPECT_EQ(s["weapons"]["second"]["fill"], 0.25);
  EXPECT_EQ(s["weapons"]["main"]["look"], "ready");
  EXPECT_EQ(s["weapons"]["main"]["fill"], 1.0);
  EXPECT_EQ(s["space"], "screen");
  EXPECT_EQ(s["settings_shown"], false);
}

namespace {
// The planes reach the HUD through class-wide hooks: the live HUD shows their stats and takes
// their pause presses, and a destroyed HUD leaves nothing behind to call.
TEST_F(HudTest, PlaneHooksReachTheLiveHudOnly) {
  ASSERT_TRUE(DamageManager::statDisplays);
  // The first figure is health and the second armour. The call goes through the static hook, as a
  // plane's would, without naming the HUD.
  DamageManager::statDisplays(80, 20);
  EXPECT_EQ(hud->hpDisplay.txt->text, "80");
  EXPECT_EQ(hud->armDisplay.txt->text, "20");
  DamageManager::statDisplays(-28, 0);
  EXPECT_EQ(hud->hpDisplay.txt->text, "0") << "a killing hit's overshoot is not shown";
  ASSERT_TRUE(PlayableController::hpPlusParticle);
  PlayableController::hpPlusParticle();
  EXPECT_TRUE(hud->hpDisplay.plusParticle->isPlaying());
  Destroy(hud->gameObject());
  Step();
  // The hooks must be empty once the HUD is gone, since a plane calling one would otherwise reach
  // a destroyed object.
  EXPECT_FALSE(DamageManager::statDisplays);
  EXPECT_FALSE(PlayableController::pauseRequested);
}
}  // namespace
