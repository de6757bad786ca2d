// The gaze pointer: the centre of the headset view enters and exits UI elements, and the eye
// raycaster moves the gaze between interactive items.
#include <string>
#include <vector>

#include "ButtonTestKit.h"
#include "platform/ui/PointerEvents.h"
#include "platform/xr/VrRuntime.h"

namespace {
// Checks what the gaze enters and leaves by keeping the view centre fixed and moving UI elements
// under it. Two paths are followed: pointer events, which a recording component writes to this log
// with the frame number, and the over and out events of the interactive items. The frame numbers
// let a test check the order of events and the frame each one fell in. The log is global because
// the recorders have no link to the fixture, so it must be emptied for each test.
std::vector<std::string> g_log;

class Recorder : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { g_log.push_back(std::to_string(Time::frameCount) + " enter " + gameObject()->name); }
  void OnPointerExit(PointerEventData&) override { g_log.push_back(std::to_string(Time::frameCount) + " exit " + gameObject()->name); }
};

class GazeInputModuleTest : public MenuBench {
 protected:
  GazeInputModuleTest() {
    g_log.clear();
    Services(true);
    MakeGameManager();
    canvas = MakeCanvas();
  }
  // The view centre of the simulated headset: half of one eye's image, which is half the window.
  Vector2 Centre() const {
    // The halves are whole-number divisions, made before the conversion to float.
    const VrRuntime& vr = VrRuntime::Current();
    return {static_cast<float>(vr.eyeTextureWidth() / 2), static_cast<float>(vr.eyeTextureHeight() / 2)};
  }
  // An element of 100 by 100 placed by its lower corner, so passing the centre minus 50 puts its
  // middle under the gaze. It carries both the recorder and the interactive item, and so can be
  // seen by both paths.
  GameObject* Target(const std::string& name, Vector2 min) {
    GameObject* go = nullptr;
    Build([&] {
      go = Element(canvas->gameObject(), name, min, {100, 100});
      go->AddComponent<Image>();
      go->AddComponent<Recorder>();
      go->AddComponent<VRInteractiveItem>();
    });
    return go;
  }
  static void MoveTo(GameObject* go, Vector2 min) { RectTransform::Of(*go).anchoredPosition = min; }
  Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(GazeInputModuleTest, TheHeadsetTurnsTheGazeModuleOnAndPointsAtTheEyeCentre) {
  EXPECT_EQ(gm->gameplayMode, Mode::vr);
  EXPECT_TRUE(gaze->isActiveAndEnabled());
  EXPECT_EQ(Centre(), Vector2(320, 360));
  Target("A", Centre() - Vector2(50, 50));
  Step();
  // Asserted rather than expected, since the next line reads through the pointer.
  ASSERT_NE(gaze->pointerEventData, nullptr);
  EXPECT_EQ(gaze->pointerEventData->position, Centre());
  ASSERT_TRUE(gaze->CurrentRaycast.isValid());
  EXPECT_EQ(gaze->CurrentRaycast.gameObject->name, "A");
  EXPECT_EQ(g_log, (std::vector<std::string>{"1 enter A"}));
}

TEST_F(GazeInputModuleTest, LookingFromOneButtonToTheNextExitsTheFirstAndEntersTheSecondInOneFrame) {
  GameObject* a = Target("A", Centre() - Vector2(50, 50));
  GameObject* b = Target("B", {900, 100});
  // Three frames on the same element log a single enter, in frame 1: resting the gaze does not
  // enter again.
  Step(3);
  // The head turns: B comes under the view centre and A leaves it.
  MoveTo(a, {900, 400});
  MoveTo(b, Centre() - Vector2(50, 50));
  Step();
  // The exit is logged before the enter, both in frame 4, so no frame has two elements entered or
  // none.
  EXPECT_EQ(g_log, (std::vector<std::string>{"1 enter A", "4 exit A", "4 enter B"}));
}

TEST_F(GazeInputModuleTest, LookingAtEmptySpaceExitsTheLastElementAndEntersNothing) {
  GameObject* a = Target("A", Centre() - Vector2(50, 50));
  Step(2);
  MoveTo(a, {900, 400});
  // The exit falls in the first of these frames, and the other two must add nothing.
  Step(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"1 enter A", "3 exit A"}));
  EXPECT_FALSE(gaze->CurrentRaycast.isValid());
}

TEST_F(GazeInputModuleTest, TheEyeRaycasterMovesGazeOverAndOutBetweenItems) {
  GameObject* a = Target("A", Centre() - Vector2(50, 50));
  GameObject* b = Target("B", {900, 100});
  std::vector<std::string> events;
  for (GameObject* go : {a, b}) {
    auto* item = go->GetComponent<VRInteractiveItem>();
    // The list is captured by reference and outlives the steps below; the object pointer is
    // copied, as the loop variable changes.
    item->OnOver.Subscribe([&events, go] { events.push_back("over " + go->name); });
    item->OnOut.Subscribe([&events, go] { events.push_back("out " + go->name); });
  }
  Step();
  MoveTo(a, {900, 400});
  MoveTo(b, Centre() - Vector2(50, 50));
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"over A", "out A", "over B"}));
  EXPECT_TRUE(b->GetComponent<VRInteractiveItem>()->IsOver());
  // The raycaster's current item and the item's own over flag have to agree, here and after the
  // gaze is switched off.
  EXPECT_EQ(gm->GetComponent<VREyeRaycaster>()->CurrentInteractable(), b->GetComponent<VRInteractiveItem>());

  // Gaze input switched off: the gaze leaves the item and no new one is entered.
  gm->SetGameplayMode(Mode::mouse, false);
  Step(2);
  EXPECT_EQ(events.back(), "out B");
  EXPECT_FALSE(b->GetComponent<VRInteractiveItem>()->IsOver());
  EXPECT_EQ(gm->GetComponent<VREyeRaycaster>()->CurrentInteractable(), nullptr);
}

TEST_F(GazeInputModuleTest, LeavingHeadsetModeTakesTheGazeOffWhatItWasOn) {
  Target("A", Centre() - Vector2(50, 50));
  Step();
  gm->SetGameplayMode(Mode::mouse, false);
  // The module still has to tell the element about the exit after the mode has changed, or the
  // element would stay highlighted. That takes one frame, hence the 2 in the log.
  Step();
  EXPECT_EQ(g_log.back(), "2 exit A");
  EXPECT_FALSE(gaze->CurrentRaycast.isValid());
}
