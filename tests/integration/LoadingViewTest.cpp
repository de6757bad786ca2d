// The fade sphere in a battle started as the menus start it: the load shows the controls
// picture of the gameplay mode in use, and the sphere stays centred on the eye while the
// camera moves, so nothing in the scene can come between it and the view.
#include "BattleSessionKit.h"
#include "game/OverlaySphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

using namespace battle_session;

namespace {
using LoadingViewTest = BattleSession;
}  // namespace

TEST_F(LoadingViewTest, TheBattleLoadShowsTheControlsPictureOfTheModeInUse) {
  Begin({}, "");
  OverlaySphere* sphere = OverlaySphere::os_instance;
  ASSERT_NE(sphere, nullptr);
  ASSERT_NE(sphere->battleInstructions, nullptr) << "nothing chose a loading picture";
  EXPECT_EQ(sphere->battleInstructions->name, "instructions/battle_mouse");
  ASSERT_NE(sphere->raceInstructions, nullptr);
  EXPECT_EQ(sphere->raceInstructions->name, "instructions/race_mouse");
  ASSERT_NE(sphere->sphereMat, nullptr);
  const Material& m = *sphere->sphereMat;
  ASSERT_TRUE(StepUntil([&] { return GameManager::gm_instance->loadingBattle && m.GetFloat("_Alpha") > 0.99f; }, 3))
      << "the view never covered for the load";
  EXPECT_EQ(m.GetTexture("_MainTex").get(), sphere->battleInstructions.get());
  EXPECT_EQ(m.GetFloat("_TexLerp"), 1.0f) << "the picture is up while the arena loads";

  GameManager::gm_instance->SetGameplayMode(GameManager::GameplayMode::gamepad, false);
  EXPECT_EQ(sphere->battleInstructions->name, "instructions/battle_gamepad") << "follows a change of mode";
}

TEST_F(LoadingViewTest, TheSphereStaysOnTheEyeWhileTheCameraFlies) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  OverlaySphere* sphere = OverlaySphere::os_instance;
  ASSERT_NE(sphere, nullptr);
  // A respawn's fade: the view clears over half a second while the plane flies on.
  sphere->Fade(1, 0.01f, false, false);
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(glm::length(sphere->transform().position() - cam->transform().position()), 1.5f) << "frame " << frame;
  }
}
