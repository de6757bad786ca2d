// The sandbox's headset check light, on the real scene started as the command line starts
// it: white with the simulated headset, red without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace {
class SandboxHeadsetLightTest : public session_kit::SessionTest {
 protected:
  SandboxHeadsetLightTest() : SessionTest("contrail-sandbox-light") {}
  void TearDown() override {
    SessionTest::TearDown();
    GameManager::ResetStatics();
  }
};

TEST_F(SandboxHeadsetLightTest, TheLightIsWhiteWithAHeadsetAndRedWithout) {
  struct Case {
    const char* headset;
    Color expected;
  };
  for (const Case& c : {Case{"sim", Color::White()}, Case{"none", Color::Red()}}) {
    SCOPED_TRACE(std::string("--headset ") + c.headset);
    StartSession({"--headless", "--scene", "Sandbox", "--seed", "1", "--headset", c.headset});
    Step(5);
    GameObject* light = GameObject::Find("Headset Light");
    ASSERT_NE(light, nullptr);
    const Image* image = light->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, c.expected);
    session.reset();
    GameManager::ResetStatics();
  }
}
}  // namespace
