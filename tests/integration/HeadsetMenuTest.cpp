// The main menu's headset-only and desktop-only parts, on the real scene started as the
// command line starts it, with the simulated headset and without one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/MainMenu.h"

namespace {
class HeadsetMenuTest : public session_kit::SessionTest {
 protected:
  HeadsetMenuTest() : SessionTest("contrail-headset-menu") {}
  void TearDown() override {
    SessionTest::TearDown();
    GameManager::ResetStatics();
  }
  static std::string Shown() {
    const InputManager* im = InputManager::im_instance;
    const CanvasGroup* g = im ? im->currentGroup.get() : nullptr;
    return g ? g->gameObject()->name : "";
  }
};

TEST_F(HeadsetMenuTest, TheMenuHintFollowsTheHeadsetAndRescalesWithIt) {
  struct Case {
    bool headset;
  };
  Vector3 desktopScale, desktopPosition;
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.headset ? "--headset sim" : "no headset");
    std::vector<std::string> args = {"--headless", "--scene", "MainMenu_VR", "--seed", "1"};
    if (c.headset) args.insert(args.end(), {"--headset", "sim"});
    StartSession(args);
    Step(120);
    const GameManager* gm = GameManager::gm_instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->isVRPresent, c.headset);
    GameObject* hints = GameObject::Find("Hints");
    ASSERT_NE(hints, nullptr);
    const Transform* desktop = hints->transform().Find("Desktop Hint");
    const Transform* headset = hints->transform().Find("Headset Hint");
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(headset, nullptr);
    EXPECT_EQ(desktop->gameObject()->activeSelf(), !c.headset);
    EXPECT_EQ(headset->gameObject()->activeSelf(), c.headset);
    if (!c.headset) {
      desktopScale = hints->transform().localScale();
      desktopPosition = hints->transform().localPosition();
      EXPECT_EQ(desktopScale, Vector3(1, 1, 1));
    } else {
      EXPECT_GT(hints->transform().localScale().x, desktopScale.x) << "larger with a headset";
      EXPECT_LT(hints->transform().localPosition().y, desktopPosition.y) << "and lower, clear of the page";
    }
    session.reset();
    GameManager::ResetStatics();
  }
}

// The head bowed onto "Race": one dwell opens the track page, whose second track sits under
// the gaze. Escape goes back while that track's dwell is two thirds full: the dwell must not
// complete while the pages change (no race starts), and back on the home page "Race" takes a
// whole dwell of its own.
TEST_F(HeadsetMenuTest, APageChangeEndsTheDwellUnderwayAndTheNextPageNeedsAWholeOne) {
  constexpr double kEscape = 3.65;  // the track page shows at 2.2 s
  const std::string input = (dir / "input.json").string();
  std::ofstream(input) << R"({"events": [{"t":0,"type":"headset","pitch":3},)"
                       << R"({"t":3.65,"type":"key","key":"escape","down":true},)"
                       << R"({"t":3.75,"type":"key","key":"escape","down":false}]})";
  StartSession({"--headless", "--scene", "MainMenu_VR", "--seed", "1", "--headset", "sim", "--input", input});
  ASSERT_TRUE(StepUntil([] { return Shown() == "CG_RaceSelect"; }, 8)) << "a dwell on Race opens the tracks";
  MainMenu* menu = MainMenu::mm_instance;
  ASSERT_NE(menu, nullptr);
  VR_ButtonDecorator* track = menu->Level1.get();
  ASSERT_TRUE(StepUntil([&] { return track->gazeOver; }, 1)) << "the track under the gaze fills";
  const double dwellStart = Time::timeAsDouble;
  while (Time::timeAsDouble + 1e-6 < kEscape) Step();
  ASSERT_TRUE(track->gazeOver);
  const double share = (kEscape - dwellStart) / track->selectTime;
  ASSERT_GT(share, 0.9);
  ASSERT_LT(share, 1.0);
  ASSERT_TRUE(StepUntil([] { return Shown() == "CG_MainMenu"; }, 2)) << "Escape goes back";
  const double home = Time::timeAsDouble;
  while (Time::timeAsDouble < home + 1.2) {
    Step();
    ASSERT_FALSE(menu->leaving()) << "no race may start from a page being left";
    ASSERT_EQ(Shown(), "CG_MainMenu") << (Time::timeAsDouble - home) << " s after the page came back";
  }
  EXPECT_EQ(GameManager::gm_instance->trackID, 0);
  EXPECT_TRUE(StepUntil([] { return Shown() == "CG_RaceSelect"; }, 2)) << "a whole dwell on Race opens the tracks";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu_VR");
}
}  // namespace
