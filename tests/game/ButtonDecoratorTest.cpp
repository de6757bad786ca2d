// The button behaviour in every mode: state effects, the click delay, the gaze fill and its
// bar, switching gaze off, deactivation, the toggle and the test button.
#include <string>
#include <vector>

#include "ButtonTestKit.h"
#include "input/TestButton.h"
#include "input/ToggleSpriteButton.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace {
// Counts ClickComplete and remembers the engine time of each.
struct ClickLog {
  // The handler captures this log's address and is not unsubscribed here, so a log must not be
  // copied or moved, and no click may complete after it goes out of scope. Tests therefore run
  // their last frame while the log is still in scope.
  explicit ClickLog(VR_ButtonDecorator* b) {
    b->ClickComplete.Subscribe([this] { times.push_back(Time::timeAsDouble); });
  }
  std::vector<double> times;
  size_t count() const { return times.size(); }
};

class ButtonTest : public MenuBench {
 protected:
  // The order matters: Services creates the engine systems and the sound config that MakeButton
  // hands to each button, and the canvas must exist before CentredButton can parent anything to
  // it. The last frame lets all of this start before a test adds its button.
  explicit ButtonTest(bool headset = false) {
    Services(headset);
    MakeGameManager();
    MakeAudioPool();
    canvas = MakeCanvas();
    Step();
  }
  // The view centre: the eye centre with a headset, the screen centre without.
  static Vector2 Centre() {
    const VrRuntime& vr = VrRuntime::Current();
    return {static_cast<float>(vr.eyeTextureWidth() / 2), static_cast<float>(vr.eyeTextureHeight() / 2)};
  }
  template <class T = VR_ButtonDecorator>
  T* CentredButton(const ButtonSetup& setup = {}) {
    // MakeButton takes the lower corner of a 100 x 40 button, so half that size is subtracted to
    // centre it. Without a headset the view is 1280 x 720, the centre is (640, 360) and the corner
    // lands at (590, 340).
    return MakeButton<T>(canvas->gameObject(), "Target", Centre() - Vector2(50, 20), setup);
  }
  // Moves the button out from under the view centre instead of turning the head. The loss of gaze
  // shows only after another frame has run.
  static void LookAway(VR_ButtonDecorator* b) { RectTransform::Of(*b->gameObject()).anchoredPosition = {1000, 600}; }
  static float ScaleX(const VR_ButtonDecorator* b) { return b->transform().localScale().x; }
  Image* Bar(const VR_ButtonDecorator* b) const { return b->selectionBar.get(); }
  static bool BarVisible(const VR_ButtonDecorator* b) { return b->selectionBar->isActiveAndEnabled(); }
  static float Progress(const VR_ButtonDecorator* b) { return b->myMat->GetFloat("_Progress"); }

  Canvas* canvas = nullptr;
};

class GazeButtonTest : public ButtonTest {
 protected:
  // The headset is what makes the game manager start with gaze input on; plain ButtonTest cases
  // start with it off.
  GazeButtonTest() : ButtonTest(true) {}
};
}  // namespace

TEST_F(GazeButtonTest, AGazeFillsTheBarOverSelectTimeThenClicksAfterTheClickEffect) {
  ASSERT_TRUE(gm->useGazeInput);
  auto* b = CentredButton({.click = {Visual::Scale, -0.1f, 0.2f}, .selectTime = 1.0f});
  ClickLog clicks(b);
  EXPECT_TRUE(b->useGaze);
  EXPECT_TRUE(b->isSubscribedToGaze);
  EXPECT_FALSE(BarVisible(b)) << "hidden until a gaze begins";
  const double start = Time::timeAsDouble + kFrame;  // the gaze reaches it in the next frame
  Step();
  EXPECT_TRUE(b->gazeOver);
  EXPECT_TRUE(BarVisible(b));
  Seconds(0.5f);
  EXPECT_NEAR(Progress(b), 0.5f, 0.02f);
  EXPECT_EQ(Bar(b)->material, b->myMat) << "the bar draws with the material it fills";

  ClearPlays();
  // 33 more frames after the first 31 reach about 1.05 s: past the 1.0 s fill, but before the 0.2
  // s click effect ends at about 1.2 s. The checks below need that window, because the bar is
  // already reset while the button is still shrunk.
  Seconds(0.55f);  // the fill is complete: the click effect runs
  EXPECT_FALSE(b->gazeOver);
  EXPECT_FALSE(BarVisible(b));
  EXPECT_EQ(Progress(b), 0.0f);
  EXPECT_EQ(PlaysOf("ui/click"), 1);
  EXPECT_LT(ScaleX(b), 1.0f);
  Seconds(0.4f);
  ASSERT_EQ(clicks.count(), 1u) << "one click, though pointer-enter and the gaze item both began the gaze";
  // selectTime of fill, then click.duration of effect.
  EXPECT_NEAR(clicks.times[0] - start, 1.0 + 0.2, 2.5 * kFrame);
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "the click effect is switched off after the click";
}

// The fill ends at 0.5 s and the click would follow at 1.0 s. Looking away at 0.6 s falls inside
// that delay, and the further 1.0 s outlasts what is left of it, so a click that was only
// postponed would be caught. The pressed sound has already played by then and is not evidence of a
// completed click.
TEST_F(GazeButtonTest, LookingAwayAfterTheFillButBeforeTheClickDelayEndsCancelsTheClick) {
  auto* b = CentredButton({.click = {Visual::Scale, -0.1f, 0.5f}, .selectTime = 0.5f});
  ClickLog clicks(b);
  Seconds(0.6f);  // filled; the click delay runs
  EXPECT_EQ(PlaysOf("ui/click"), 1);
  LookAway(b);
  Seconds(1.0f);
  EXPECT_EQ(clicks.count(), 0u);
  EXPECT_FALSE(b->gazeOver);
}

TEST_F(GazeButtonTest, TwoGazeSourcesMakeOneClickEvenWithoutAClickEffect) {
  // With no click effect nothing stops a second fill: only one may ever run.
  auto* b = CentredButton({.click = {Visual::None, 0, 0.1f}, .selectTime = 0.3f});
  ClickLog clicks(b);
  // Fill and delay put the click at about 0.3 + 0.1 = 0.4 s, so a second fill running alongside
  // the first would also have clicked and played its sound by 0.6 s.
  Seconds(0.6f);
  EXPECT_EQ(clicks.count(), 1u);
  EXPECT_EQ(PlaysOf("ui/click"), 1);
}

TEST_F(GazeButtonTest, SwitchingGazeOffMidFillHidesTheBarAndResetsItsProgress) {
  auto* b = CentredButton({.selectTime = 1.0f});
  ClickLog clicks(b);
  Seconds(0.5f);
  ASSERT_TRUE(b->gazeOver);
  ASSERT_GT(Progress(b), 0.3f);
  // No frame runs between the mode change and the checks, so the button has to drop its gaze,
  // subscription and progress within this call. The later 1.5 s covers the unfinished half of the
  // fill plus the default 0.2 s click delay.
  gm->SetGameplayMode(Mode::mouse, false);
  EXPECT_FALSE(b->useGaze);
  EXPECT_FALSE(b->gazeOver);
  EXPECT_FALSE(b->isSubscribedToGaze);
  EXPECT_FALSE(BarVisible(b));
  EXPECT_EQ(Progress(b), 0.0f);
  Seconds(1.5f);
  EXPECT_EQ(clicks.count(), 0u);
}

TEST_F(GazeButtonTest, ANonInteractableButtonIgnoresGazeAndEffectsButAClickStillStartsTheDelay) {
  auto* b = CentredButton({.hover = {Visual::Scale, 0.2f, 0.1f}, .click = {Visual::Scale, -0.2f, 0.25f}});
  b->myButton->interactable = false;
  ClickLog clicks(b);
  // A fill of 1.0 s and a delay of 0.25 s would have clicked by 1.25 s, so the silence after 1.5 s
  // means that no fill ran.
  Seconds(1.5f);
  EXPECT_FALSE(b->gazeOver);
  EXPECT_FALSE(BarVisible(b));
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "no hover effect";
  EXPECT_EQ(clicks.count(), 0u);

  // ClickFX starts the delay without looking at interactable; only the visual effect is held back.
  // The click is due 0.25 s later, within the frames run below.
  b->ClickFX();  // as a gamepad press would
  Step();
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "no click effect";
  Seconds(0.3f);
  EXPECT_EQ(clicks.count(), 1u);
}

// The click effect is given a duration of 0.5 s on purpose: an ordinary button would click at
// about 1.0 s, while this one must click at about 0.5 s. The extra second at the end leaves room
// for two more fills, which must not happen.
TEST_F(GazeButtonTest, TheTestButtonFiresAtOnceWhenTheGazeCompletes) {
  auto* b = CentredButton<TestButton>({.click = {Visual::Scale, -0.1f, 0.5f}, .selectTime = 0.5f});
  ClickLog clicks(b);
  const double start = Time::timeAsDouble + kFrame;
  Seconds(0.6f);
  ASSERT_EQ(clicks.count(), 1u);
  EXPECT_NEAR(clicks.times[0] - start, 0.5, 2.5 * kFrame) << "no click delay";
  EXPECT_EQ(PlaysOf("ui/click"), 0) << "no pressed sound";
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "no click effect";
  Seconds(1.0f);
  EXPECT_EQ(clicks.count(), 1u) << "the fill does not start over while the gaze stays";
}

TEST_F(ButtonTest, ABarMadeWhileGazeWasOffIsNeverShownEvenWhenGazeComesOn) {
  auto* b = CentredButton({.selectTime = 0.5f});
  ClickLog clicks(b);
  EXPECT_FALSE(b->useGaze);
  EXPECT_FALSE(Bar(b)->gameObject()->activeSelf());
  // The bar was set inactive when the button was made with gaze off, and turning gaze on later
  // does not bring it back. The fill itself does not depend on the bar being visible.
  gm->SetGameplayMode(Mode::vr, false);  // gaze input on, the gaze module takes over
  ASSERT_TRUE(b->useGaze);
  Step();
  EXPECT_TRUE(b->gazeOver) << "the gaze fill runs";
  // With the frame before it, this covers about 0.35 s of the 0.5 s fill, the time when a bar
  // would normally show. The 0.5 s that follow reach about 0.85 s, past the click due at 0.5 + 0.2
  // = 0.7 s.
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_FALSE(BarVisible(b));
  }
  Seconds(0.5f);
  EXPECT_EQ(clicks.count(), 1u);
  EXPECT_FALSE(Bar(b)->gameObject()->activeSelf());
}

TEST_F(ButtonTest, ASecondClickBeforeTheDelayEndsRestartsIt) {
  auto* b = CentredButton({.hover = {Visual::Scale, 0.1f, 0.1f}, .click = {Visual::Scale, -0.1f, 0.3f}});
  ClickLog clicks(b);
  const Vector2 c = Centre();
  Click(c.x, c.y);
  Seconds(0.1f);
  // The delay counts from the release, and Click spends one frame pressed and one released. The
  // second release comes about 0.13 s after the first, so the click is due about 0.43 s after the
  // first release. A delay that was not restarted would end at 0.3 s, well outside the tolerance
  // of 2.5 frames.
  const double second = Time::timeAsDouble + 2 * kFrame;  // released a frame after the press
  Click(c.x, c.y);
  Seconds(0.6f);
  ASSERT_EQ(clicks.count(), 1u);
  EXPECT_NEAR(clicks.times[0] - second, 0.3, 2.5 * kFrame);
  EXPECT_EQ(PlaysOf("ui/click"), 2);
}

// Nothing switches the click effect off between the two clicks, so the second finds it on:
// it still restarts the delay rather than being lost together with the first.
TEST_F(ButtonTest, WithoutAHoverEffectASecondClickStillRestartsTheDelay) {
  auto* b = CentredButton({.hover = {}, .click = {Visual::Scale, -0.1f, 0.3f}});
  ClickLog clicks(b);
  const Vector2 c = Centre();
  Click(c.x, c.y);
  Seconds(0.1f);
  const double second = Time::timeAsDouble + 2 * kFrame;  // released a frame after the press
  Click(c.x, c.y);
  Seconds(1.0f);
  ASSERT_EQ(clicks.count(), 1u);
  EXPECT_NEAR(clicks.times[0] - second, 0.3, 2.5 * kFrame);
  EXPECT_EQ(PlaysOf("ui/click"), 2);
  EXPECT_EQ(b->lastEffect, nullptr) << "the click effect is switched off after the click";
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
}

// Every bar fills its own copy of its material: an authored look is kept, and two buttons
// made from one look do not fill each other's bars.
TEST_F(GazeButtonTest, EachGazeBarFillsItsOwnCopyOfItsMaterialThroughProgress) {
  auto look = Material::Create("Contrail/UIProgress", "Gaze Bar");
  // 0.75 is neither the empty value nor the progress expected after half a second, so a bar that
  // shared this material or lost its authored value would be noticed.
  look->SetFloat("_Progress", 0.75f);
  ButtonSetup setup{.selectTime = 1.0f};
  VR_ButtonDecorator* near = nullptr;
  VR_ButtonDecorator* far = nullptr;
  // MakeButton has its own Build inside this one. The outer hold keeps both buttons from waking
  // until their bars have the authored material, which each button then copies. Setting the
  // material after the release would be too late for that.
  Build([&] {
    near = CentredButton(setup);
    // This corner is away from the view centre, so the second button gets no gaze and its progress
    // must stay as authored.
    far = MakeButton(canvas->gameObject(), "Far", {5, 5}, setup);
    Bar(near)->material = look;
    Bar(far)->material = look;
  });
  for (const VR_ButtonDecorator* b : {near, far}) {
    ASSERT_NE(b->myMat, nullptr);
    EXPECT_NE(b->myMat, look);
    EXPECT_EQ(b->myMat->shader(), look->shader());
    EXPECT_EQ(Bar(b)->material, b->myMat);
  }
  EXPECT_NE(near->myMat, far->myMat);
  Seconds(0.5f);
  EXPECT_NEAR(Progress(near), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Progress(far), 0.75f) << "the other bar is untouched";
  EXPECT_FLOAT_EQ(look->GetFloat("_Progress"), 0.75f) << "and so is the authored look";
  LookAway(near);
  Step(2);
  // Losing the gaze empties the bar to 0; it does not go back to the authored 0.75.
  EXPECT_EQ(Progress(near), 0.0f);

  // A bar authored without a material takes the stock progress look.
  VR_ButtonDecorator* plain = MakeButton(canvas->gameObject(), "Plain", {5, 300}, setup);
  ASSERT_NE(plain->myMat, nullptr);
  EXPECT_TRUE(plain->myMat->HasProperty("_Progress"));
  EXPECT_EQ(Bar(plain)->material, plain->myMat);
}

// The duration of the click effect is also the click delay, so it counts even when the visual is
// None.
TEST_F(ButtonTest, AClickWithoutAClickEffectStillCompletesAfterItsDuration) {
  auto* b = CentredButton({.click = {Visual::None, 0, 0.25f}});
  ClickLog clicks(b);
  const Vector2 c = Centre();
  const double pressed = Time::timeAsDouble + 2 * kFrame;  // press, then release a frame later
  Click(c.x, c.y);
  Seconds(0.5f);
  ASSERT_EQ(clicks.count(), 1u);
  EXPECT_NEAR(clicks.times[0] - pressed, 0.25, 2.5 * kFrame);
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
}

TEST_F(ButtonTest, HoverEffectsGoOnAndBackToTheRestState) {
  struct Case {
    const char* name;
    Effect hover;
  };
  const Color target{0.2f, 0.6f, 1.0f, 1};
  const Case cases[] = {{"scale", {Visual::Scale, 0.2f, 0.2f}},
                        {"slide x", {Visual::SlideHorizontal, 15, 0.2f}},
                        {"slide y", {Visual::SlideVertical, -8, 0.2f}},
                        {"slide z", {Visual::SlideDepth, 3, 0.2f}},
                        {"colour", {Visual::ImageColor, 0, 0.2f, target}}};
  // The five 100-wide buttons start at 20, 200, 380, 560 and 740, so they leave gaps of 80 and the
  // pointer can be over just one at a time.
  float x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = MakeButton(canvas->gameObject(), c.name, {x, 600}, {.hover = c.hover});
    x += 180;
    // The rest state is read after a frame has run, so that the expected values are offsets from
    // where the button really settles.
    Step();
    const Vector3 restPos = b->transform().localPosition();
    const Vector3 restScale = b->transform().localScale();
    Vector3 onPos = restPos, onScale = restScale;
    Color onColor = b->mySnapshot.originalColor;
    // Scale adds its amount to every axis and a slide adds it to one coordinate of the local
    // position. The amounts are repeated from the table above, so a change there has to be made
    // here too.
    switch (c.hover.effectType) {
      case Visual::Scale: onScale += Vector3(0.2f); break;
      case Visual::SlideHorizontal: onPos.x += 15; break;
      case Visual::SlideVertical: onPos.y -= 8; break;
      case Visual::SlideDepth: onPos.z += 3; break;
      default: onColor = target; break;
    }
    Vector3 corners[4];
    RectTransform::Of(*b->gameObject()).GetWorldCorners(corners);
    MoveMouse((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    // 0.25 s is longer than the 0.2 s effect, so the tween has reached its end and exact
    // comparison is possible.
    Seconds(0.25f);
    EXPECT_EQ(b->transform().localPosition(), onPos);
    EXPECT_EQ(b->transform().localScale(), onScale);
    EXPECT_EQ(b->myButtonImage->color, onColor);
    EXPECT_EQ(b->lastEffect, &b->hover);
    // This point lies below the whole row of buttons, which starts at y = 600, so the pointer
    // leaves without entering another one.
    MoveMouse(5, 5);
    Seconds(0.25f);
    EXPECT_EQ(b->transform().localPosition(), restPos);
    EXPECT_EQ(b->transform().localScale(), restScale);
    EXPECT_EQ(b->myButtonImage->color, b->mySnapshot.originalColor);
    EXPECT_EQ(b->lastEffect, nullptr);
  }
  // One highlight sound for each button hovered: leaving a button must not play it again.
  EXPECT_EQ(PlaysOf("ui/highlight"), 5);
}

TEST_F(ButtonTest, DeactivatingTheObjectSkipsTheDisabledLookButDisablingTheComponentShowsIt) {
  const Color grey{0.3f, 0.3f, 0.3f, 1};
  const ButtonSetup setup{.disable = {Visual::ImageColor, 0, 0.2f, grey}};
  auto* a = MakeButton(canvas->gameObject(), "Object off", {20, 600}, setup);
  auto* b = MakeButton(canvas->gameObject(), "Component off", {200, 600}, setup);
  Step();
  ClearPlays();

  // Both buttons share the same disabled look, so only the way of switching off differs. The wait
  // of 0.3 s outlasts the 0.2 s colour change, which gives the first button time to turn grey if
  // it were going to.
  a->gameObject()->SetActive(false);
  b->SetEnabled(false);
  Seconds(0.3f);
  EXPECT_EQ(a->myButtonImage->color, Color::White());
  EXPECT_EQ(b->myButtonImage->color, grey);
  EXPECT_EQ(PlaysOf("ui/disabled"), 2) << "both play the disabled sound";

  a->gameObject()->SetActive(true);
  b->SetEnabled(true);
  Seconds(0.3f);
  EXPECT_EQ(a->myButtonImage->color, Color::White());
  EXPECT_EQ(b->myButtonImage->color, Color::White()) << "enabled again: the disabled look goes";
}

TEST_F(ButtonTest, InGamepadModeThePointerDoesNotClickAndSelectionDrivesTheHover) {
  gm->SetGameplayMode(Mode::gamepad, false);
  auto* b = CentredButton({.hover = {Visual::Scale, 0.1f, 0.1f}, .click = {Visual::Scale, -0.1f, 0.1f}});
  b->reselectAfterClick = true;
  ClickLog clicks(b);
  const Vector2 c = Centre();
  Click(c.x, c.y);
  Seconds(0.3f);
  EXPECT_EQ(clicks.count(), 0u) << "the input manager clicks in gamepad mode";
  // Moves the pointer off the button and waits out the 0.1 s hover effect, so that the scale and
  // the sound checked next can come only from the selection.
  MoveMouse(5, 5);
  Seconds(0.2f);

  ClearPlays();
  b->SelectButton();
  EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());
  EXPECT_EQ(PlaysOf("ui/highlight"), 1);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(ScaleX(b), 1.1f);
  // Stands in for the input manager, which does the clicking in this mode. The 0.1 s delay ends
  // well within the wait, and the button must then be selected again because reselectAfterClick is
  // set.
  b->ClickFX();
  Seconds(0.3f);
  EXPECT_EQ(clicks.count(), 1u);
  EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject()) << "selected again after the click";
  b->DeselectButton();
  Seconds(0.2f);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
}

TEST_F(ButtonTest, ToggleSwapsSpriteAndLabelAndWithoutAnOnSpriteStaysAsItIs) {
  auto* t = CentredButton<ToggleSpriteButton>();
  auto* label = t->gameObject()->AddComponent<Text>();
  auto off = Texture::Solid(Color::Grey());
  auto on = Texture::Solid(Color::Green());
  t->myButtonImage->sprite = off;

  t->SetStateSprite(true);  // no authored sprites: both are the picture's own
  EXPECT_EQ(t->myButtonImage->sprite, off);
  EXPECT_TRUE(t->CurrentState());

  t->onSprite = on;
  t->offSprite = off;
  t->toggleLabel = true;
  t->labelText = label;
  t->onLabel = "On";
  t->offLabel = "Off";
  // Starts from a known off state after the call with true above, so the two toggles below go on
  // and then off again.
  t->SetStateSprite(false);
  EXPECT_EQ(label->text, "Off");
  t->ToggleStateSprite();
  EXPECT_EQ(t->myButtonImage->sprite, on);
  EXPECT_TRUE(t->CurrentState());
  EXPECT_EQ(label->text, "On");
  t->ToggleStateSprite();
  EXPECT_FALSE(t->CurrentState());
  EXPECT_EQ(label->text, "Off");

  // After its click it selects itself again.
  ClickLog clicks(t);
  // The test does not set reselectAfterClick here, so the selection after the click is the
  // toggle's own doing. The wait of 0.4 s covers the default click delay of 0.2 s.
  const Vector2 c = Centre();
  Click(c.x, c.y);
  Seconds(0.4f);
  EXPECT_EQ(clicks.count(), 1u);
  EXPECT_EQ(es->currentSelectedGameObject(), t->gameObject());
}
