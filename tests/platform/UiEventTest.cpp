// Pointer events: raycast order, groups that let the pointer through or stop controls,
// enter and exit as the pointer moves, clicks, touches, selection and module switching.
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/render/Camera.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/xr/SimulatedHeadset.h"

namespace {
std::vector<std::string> g_log;

// Writes every pointer event it gets to the log, with its object's name.
class Recorder : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler, public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { g_log.push_back("enter " + gameObject()->name); }
  void OnPointerExit(PointerEventData&) override { g_log.push_back("exit " + gameObject()->name); }
  void OnPointerClick(PointerEventData&) override { g_log.push_back("click " + gameObject()->name); }
};

class UiEventTest : public UiTest {
 protected:
  UiEventTest() {
    g_log.clear();
    system = MakeEventSystem();
    canvas = MakeCanvas("Canvas");
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
  EventSystem* system = nullptr;
  Canvas* canvas = nullptr;
};

using Log = std::vector<std::string>;
}  // namespace

TEST_F(UiEventTest, TopmostTargetTakesTheClick) {
  int below = 0, above = 0;
  MakeButton(canvas->gameObject(), "Below", {100, 100, 200, 100}, &below);
  MakeButton(canvas->gameObject(), "Above", {150, 120, 200, 100}, &above);
  Click(200, 150);  // over both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click(120, 110);  // only the lower one
  EXPECT_EQ(below, 1);

  // A canvas with a higher sorting order is on top, whatever the creation order.
  int overlay = 0;
  Canvas* front = MakeCanvas("Front", 10);
  MakeButton(front->gameObject(), "Overlay", {0, 0, 1280, 720}, &overlay);
  std::vector<RaycastResult> hits;
  PointerEventData probe(system);
  probe.position = {200, 150};
  system->RaycastAll(probe, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "Overlay");
  EXPECT_EQ(hits[1].gameObject->name, "Above");
  EXPECT_EQ(hits[2].gameObject->name, "Below");
  Click(200, 150);
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(UiEventTest, GroupThatDoesNotBlockLetsThePointerThrough) {
  int below = 0, above = 0;
  MakeButton(canvas->gameObject(), "Below", {100, 100, 200, 100}, &below);
  GameObject* panel = MakeElement(canvas->gameObject(), "Panel", {0, 0, 1280, 720});
  auto* group = panel->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  panel->AddComponent<Image>();  // a full-screen backdrop that must not swallow the pointer
  MakeButton(panel, "Above", {100, 100, 200, 100}, &above);
  Click(150, 150);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);

  group->blocksRaycasts = true;
  Click(150, 150);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(UiEventTest, NonInteractableGroupBlocksClicksButStillDraws) {
  int below = 0, above = 0;
  MakeButton(canvas->gameObject(), "Below", {100, 100, 200, 100}, &below);
  GameObject* panel = MakeElement(canvas->gameObject(), "Panel", {0, 0, 1280, 720});
  panel->AddComponent<CanvasGroup>()->interactable = false;
  Button* locked = MakeButton(panel, "Locked", {100, 100, 200, 100}, &above);
  Click(150, 150);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(locked->IsInteractable());
  EXPECT_EQ(locked->currentSelectionState(), Button::SelectionState::Disabled);
  ASSERT_EQ(UiDraw::Quads().size(), 2u);  // both buttons still on screen
  Step(10);
  EXPECT_EQ(UiDraw::Quads()[1].v[0].color, locked->colors.disabledColor);
}

TEST_F(UiEventTest, MovingAcrossButtonsSendsExitThenEnterInOneFrame) {
  MakeButton(canvas->gameObject(), "A", {100, 100, 100, 100}, nullptr)->gameObject()->AddComponent<Recorder>();
  MakeButton(canvas->gameObject(), "B", {200, 100, 100, 100}, nullptr)->gameObject()->AddComponent<Recorder>();
  MoveTo(150, 150);
  EXPECT_EQ(TakeLog(), (Log{"enter A"}));
  MoveTo(160, 150);
  EXPECT_EQ(TakeLog(), Log{});  // still over A: nothing new
  MoveTo(250, 150);
  EXPECT_EQ(TakeLog(), (Log{"exit A", "enter B"}));
  MoveTo(600, 600);
  EXPECT_EQ(TakeLog(), (Log{"exit B"}));
  MoveTo(700, 600);
  EXPECT_EQ(TakeLog(), Log{});
}

// A mouse that has not left the corner or clicked is no pointer: nothing there is entered.
// Moving or pressing, even right at the corner, makes it one from that frame on.
TEST_F(UiEventTest, AMouseThatNeverMovedOrClickedIsNoPointer) {
  GameObject* corner = MakeElement(canvas->gameObject(), "Corner", {0, 0, 100, 100});
  corner->AddComponent<Image>();
  corner->AddComponent<Recorder>();
  auto* standalone = system->GetComponent<StandaloneInputModule>();
  Step(3);
  EXPECT_EQ(TakeLog(), Log{});
  EXPECT_EQ(standalone->mousePointer(), nullptr);

  Click(0, 0);
  EXPECT_EQ(TakeLog(), (Log{"enter Corner", "click Corner"}));
  MoveTo(600, 600);
  EXPECT_EQ(TakeLog(), (Log{"exit Corner"}));
  MoveTo(0, 0);  // back at the corner, still a pointer
  EXPECT_EQ(TakeLog(), (Log{"enter Corner"}));
}

TEST_F(UiEventTest, EventsBubbleFromALabelToItsButton) {
  int clicks = 0;
  Button* b = MakeButton(canvas->gameObject(), "Button", {100, 100, 200, 60}, &clicks);
  b->gameObject()->AddComponent<Recorder>();
  GameObject* label = MakeElement(b->gameObject(), "Label", {0, 0, 200, 60});
  label->AddComponent<Text>()->text = "Go";
  MoveTo(150, 120);
  EXPECT_EQ(TakeLog(), (Log{"enter Button"}));
  Click(150, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(TakeLog(), (Log{"click Button"}));
}

TEST_F(UiEventTest, ReleasingOverAnotherButtonDoesNotClick) {
  int a = 0, b = 0;
  MakeButton(canvas->gameObject(), "A", {100, 100, 100, 100}, &a);
  MakeButton(canvas->gameObject(), "B", {200, 100, 100, 100}, &b);
  pointer->position = {150, 150};
  pointer->down = true;
  Step();
  pointer->position = {250, 150};
  pointer->down = false;
  Step();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(UiEventTest, TouchPressesAndReleasesLikeTheMouse) {
  int clicks = 0;
  MakeButton(canvas->gameObject(), "Button", {100, 100, 100, 100}, &clicks)->gameObject()->AddComponent<Recorder>();
  pointer->position = {900, 600};  // the mouse is elsewhere and ignored while touched
  pointer->touches = {{3, {150, 150}, {0, 0}, TouchPhase::Began}};
  Step();
  EXPECT_EQ(TakeLog(), (Log{"enter Button"}));
  pointer->touches = {{3, {152, 150}, {2, 0}, TouchPhase::Ended}};
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(TakeLog(), (Log{"click Button", "exit Button"}));
  Step();
  EXPECT_EQ(TakeLog(), Log{});

  // A cancelled touch does not click.
  pointer->touches = {{4, {150, 150}, {0, 0}, TouchPhase::Began}};
  Step();
  pointer->touches = {{4, {150, 150}, {0, 0}, TouchPhase::Canceled}};
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ButtonTintsOnHoverAndPress) {
  Button* b = MakeButton(canvas->gameObject(), "Button", {100, 100, 100, 100}, nullptr);
  b->colors.highlightedColor = {1, 1, 0, 1};
  b->colors.pressedColor = {1, 0, 0, 1};
  auto* image = b->GetComponent<Image>();
  MoveTo(600, 600);
  EXPECT_EQ(image->tint, b->colors.normalColor);
  MoveTo(150, 150);
  Step(10);  // longer than the fade
  EXPECT_EQ(b->currentSelectionState(), Button::SelectionState::Highlighted);
  EXPECT_EQ(image->tint, Color(1, 1, 0, 1));
  EXPECT_EQ(UiDraw::Quads()[0].v[0].color, Color(1, 1, 0, 1));
  pointer->down = true;
  Step(10);
  EXPECT_EQ(image->tint, Color(1, 0, 0, 1));
  pointer->down = false;
  MoveTo(600, 600);
  Step(10);
  EXPECT_EQ(image->tint, b->colors.normalColor);
  // The fade takes its time: halfway through it the colour is between the two.
  MoveTo(150, 150);
  const Color mid = image->tint;
  EXPECT_LT(mid.b, 1.0f);
  EXPECT_GT(mid.b, 0.0f);
}

TEST_F(UiEventTest, SelectionMovesWithSelectAndDeselectAndReturnSubmits) {
  struct Selectable : Behaviour, ISelectHandler, IDeselectHandler {
    void OnSelect(BaseEventData&) override { g_log.push_back("select " + gameObject()->name); }
    void OnDeselect(BaseEventData&) override { g_log.push_back("deselect " + gameObject()->name); }
  };
  int clicks = 0;
  Button* a = MakeButton(canvas->gameObject(), "A", {0, 0, 10, 10}, &clicks);
  Button* b = MakeButton(canvas->gameObject(), "B", {20, 0, 10, 10}, nullptr);
  a->gameObject()->AddComponent<Selectable>();
  b->gameObject()->AddComponent<Selectable>();
  EXPECT_EQ(EventSystem::current, system);
  system->SetSelectedGameObject(a->gameObject());
  system->SetSelectedGameObject(b->gameObject());
  system->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(TakeLog(), (Log{"select A", "deselect A", "select B"}));
  EXPECT_EQ(b->currentSelectionState(), Button::SelectionState::Highlighted);

  system->SetSelectedGameObject(a->gameObject());
  auto* input = engine.GetSystem<InputSystem>();
  struct ReturnKey : InputDevice {
    bool down = false;
    void Poll(InputState& s) override { s.keys[static_cast<size_t>(KeyCode::Return)] = down; }
  };
  auto key = std::make_unique<ReturnKey>();
  ReturnKey* ret = key.get();
  input->AddDevice(std::move(key));
  ret->down = true;
  Step();
  EXPECT_EQ(clicks, 1);
  Step();  // held: no second submit
  EXPECT_EQ(clicks, 1);
}

namespace {
// A second module built on the base, as the gaze module is: the pointer rests at the view
// centre and only enters and exits.
class CentreModule : public BaseInputModule {
 public:
  void Process() override {
    if (!data_) data_ = std::make_unique<PointerEventData>(eventSystem());
    data_->position = {640, 360};
    RaycastPointer(*data_);
    HandlePointerExitAndEnter(*data_, data_->pointerCurrentRaycast.gameObject.get());
  }
  void DeactivateModule() override {
    if (data_) HandlePointerExitAndEnter(*data_, nullptr);
  }

 private:
  std::unique_ptr<PointerEventData> data_;
};
}  // namespace

TEST_F(UiEventTest, OneModuleRunsAtATimeAndLeavesWhatItHoveredWhenReplaced) {
  MakeButton(canvas->gameObject(), "Corner", {0, 0, 100, 100}, nullptr)->gameObject()->AddComponent<Recorder>();
  MakeButton(canvas->gameObject(), "Centre", {590, 310, 100, 100}, nullptr)->gameObject()->AddComponent<Recorder>();
  auto* standalone = system->GetComponent<StandaloneInputModule>();
  auto* centre = system->gameObject()->AddComponent<CentreModule>();
  centre->SetEnabled(false);

  MoveTo(50, 50);
  EXPECT_EQ(system->currentInputModule(), standalone);
  EXPECT_EQ(TakeLog(), (Log{"enter Corner"}));

  standalone->SetEnabled(false);
  centre->SetEnabled(true);
  Step();
  EXPECT_EQ(system->currentInputModule(), centre);
  EXPECT_EQ(TakeLog(), (Log{"exit Corner", "enter Centre"}));
  Step();
  EXPECT_EQ(TakeLog(), Log{});

  centre->SetEnabled(false);
  standalone->SetEnabled(true);
  Step();
  EXPECT_EQ(TakeLog(), (Log{"exit Centre", "enter Corner"}));
}

namespace {
// A camera at the origin looking along +Z with a 90° view: the centre pixel looks straight ahead.
bool TestRay(Vector2 screen, Vector3& origin, Vector3& direction) {
  origin = {0, 0, 0};
  direction = Vec3::Normalized({(screen.x - 640) / 360, (screen.y - 360) / 360, 1});
  return true;
}
}  // namespace

TEST_F(UiEventTest, WorldCanvasTakesThePointerAlongTheCameraRay) {
  GameObject* go = GameObject::Create("Headset Canvas");
  auto* world = go->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  world->worldUnitsPerPixel = 0.01f;
  RectTransform::Of(*go).sizeDelta = {400, 200};
  go->transform().SetPosition({0, 0, 4});
  GameObject* target = GameObject::Create("Target", &go->transform());
  RectTransform::Of(*target).sizeDelta = {100, 100};  // 1 x 1 units, centred
  target->AddComponent<Image>();

  PointerEventData probe(system);
  probe.position = {640, 360};
  std::vector<RaycastResult> hits;
  system->RaycastAll(probe, hits);
  EXPECT_TRUE(hits.empty());  // no camera ray known yet

  struct RayHook {
    RayHook() : saved(EventSystem::screenPointToRay) { EventSystem::screenPointToRay = TestRay; }
    ~RayHook() { EventSystem::screenPointToRay = saved; }
    bool (*saved)(Vector2, Vector3&, Vector3&);
  } hook;
  system->RaycastAll(probe, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name, "Target");
  EXPECT_FALSE(hits[0].screenSpace);
  EXPECT_NEAR(hits[0].distance, 4.0f, 1e-4f);
  EXPECT_TRUE(Near(hits[0].worldPosition, Vector3(0, 0, 4)));

  // A quarter of the way to the edge of the view meets the canvas 1 unit right of centre:
  // on the canvas, off the target.
  probe.position = {640 + 90, 360};
  system->RaycastAll(probe, hits);
  EXPECT_TRUE(hits.empty());
  probe.position = {640 + 10, 360 + 10};
  system->RaycastAll(probe, hits);
  EXPECT_EQ(hits.size(), 1u);
}

// The default ray follows the main camera. With a headset's eyes side by side, each half of
// the view is one eye's picture: the gaze pointer, at the centre of the left eye, and the
// centre of the right eye both look straight ahead.
TEST_F(UiEventTest, WithStereoOnTheCameraRayGoesThroughTheEyeUnderThePointer) {
  GameObject* cameraObject = GameObject::Create("Head");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<Camera>()->fieldOfView = 90;
  auto* headset = engine.AddSystem(std::make_unique<SimulatedHeadset>());

  GameObject* go = GameObject::Create("Headset Canvas");
  auto* world = go->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  world->worldUnitsPerPixel = 0.01f;
  RectTransform::Of(*go).sizeDelta = {800, 400};
  go->transform().SetPosition({0, 0, 4});
  GameObject* target = GameObject::Create("Ahead", &go->transform());
  RectTransform::Of(*target).sizeDelta = {20, 20};  // 0.2 x 0.2 units on the view's axis
  target->AddComponent<Image>();

  struct Case {
    bool stereo;
    Vector2 pointer;
    bool hitsAhead;
  };
  const Case cases[] = {
      {false, {640, 360}, true},   // one view: its centre
      {false, {320, 360}, false},  // a quarter across the one view is off to the left
      {true, {320, 360}, true},    // the left eye's centre, where the gaze pointer sits
      {true, {960, 360}, true},    // the right eye's centre
      {true, {640, 360}, false},   // the left eye's right edge
  };
  std::vector<RaycastResult> hits;
  for (const Case& c : cases) {
    headset->SetStereoEnabled(c.stereo);
    PointerEventData probe(system);
    probe.position = c.pointer;
    system->RaycastAll(probe, hits);
    EXPECT_EQ(!hits.empty() && hits[0].gameObject->name == "Ahead", c.hitsAhead)
        << "stereo " << c.stereo << " at " << c.pointer.x;
  }
}
