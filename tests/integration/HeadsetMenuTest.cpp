// The main menu's headset-only and desktop-only parts, on the real scene started as the
// command line starts it, with the simulated headset and without one.
#include <gtest/gtest.h>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {
class HeadsetMenuTest : public session_kit::SessionTest {
 protected:
  HeadsetMenuTest() : SessionTest("contrail-headset-menu") {}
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
}  // namespace
