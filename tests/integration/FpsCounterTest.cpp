// The frames-per-second counter in a whole session: switched on from the graphics page it
// writes its figure, keeps it across a scene load into a race, sits inside the view's top
// left corner (the coins hold the top right), and goes when switched off.
#include <gtest/gtest.h>

#include <string>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "game/GraphicsSettings.h"
#include "input/ToggleSpriteButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/FpsCounter.h"
#include "ui/GraphicsMenu.h"
#include "ui/MainMenu.h"

namespace {
class FpsCounterTest : public session_kit::SessionTest {
 protected:
  FpsCounterTest() : SessionTest("contrail-fps") {}
  void SetUp() override {
    SessionTest::SetUp();
    GameManager::ResetStatics();
    GraphicsSettings::current = GraphicsOptions{};
  }
  void TearDown() override {
    SessionTest::TearDown();
    GameManager::ResetStatics();
    GraphicsSettings::current = GraphicsOptions{};
  }

  static const Text* Label() {
    const FpsCounter* counter = FpsCounter::instance();
    if (!counter) return nullptr;
    const Transform* label = counter->transform().Find("FPS Label");
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
  }
  static bool Shown() {
    const Text* label = Label();
    return label && label->gameObject()->activeInHierarchy();
  }
};

TEST_F(FpsCounterTest, SwitchedOnFromTheGraphicsPageItShowsTheFrameRateOverTheMenuAndARace) {
  StartSession({"--headless", "--scene", "MainMenu_VR", "--seed", "1"});
  Step(60);
  MainMenu* menu = MainMenu::mm_instance;
  ASSERT_NE(menu, nullptr);
  menu->SettingsMenuButton->ClickComplete.Invoke();
  Step(40);
  menu->graphicsButton->ClickComplete.Invoke();
  Step(50);
  GraphicsMenu* page = menu->graphicsMenu.get();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(GraphicsSettings::current.showFps);
  EXPECT_FALSE(Shown());
  page->fpsSwitch->ClickComplete.Invoke();
  ASSERT_TRUE(GraphicsSettings::current.showFps);
  ASSERT_TRUE(Shown());

  // The harness steps 60 frames a second; within a second the label says so.
  Step(60);
  EXPECT_EQ(Label()->text, "60 fps");
  EXPECT_EQ(FpsCounter::instance()->shownFps(), 60);

  const Canvas* canvas = FpsCounter::instance()->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  const Vector2 view = canvas->CanvasSize();
  const Rect place = RectTransform::Of(*Label()->gameObject()).canvasRect();
  EXPECT_GE(place.xMin(), 0.0f);
  EXPECT_LT(place.xMax(), view.x / 2);
  EXPECT_GT(place.yMin(), view.y / 2);
  EXPECT_LE(place.yMax(), view.y);

  menu->LoadRaceLevel("Race_0", 0);
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "Race_0"; }, 20));
  Step(60);
  ASSERT_TRUE(Shown()) << "kept across the load";
  EXPECT_EQ(Label()->text, "60 fps");

  GraphicsSettings::current.showFps = false;
  GraphicsSettings::Apply();
  EXPECT_FALSE(Shown());
}
}  // namespace
