// The fade sphere: coverage, self-deactivation after clearing, and loads behind it.
#include <gtest/gtest.h>

#include "game/OverlaySphere.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/tween/TweenManager.h"

namespace {
// Game time advances by this much on each engine step, so half a second takes 30 steps.
constexpr float kFrame = 1.0f / 60.0f;

// Each test starts a fade or a load on one sphere, advances whole frames with Run, and reads the
// result from the material through Alpha.
class OverlaySphereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddSystem(std::make_unique<TweenManager>());
    // Activation is held until the renderer has its mesh and material, so the sphere starts up on
    // a finished object.
    engine.world().HoldActivation();
    GameObject* go = GameObject::Create("OverlaySphere");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Sphere(1.0f);
    r->SetSharedMaterial(Material::Create("Contrail/Fade"));
    sphere = go->AddComponent<OverlaySphere>();
    engine.world().ReleaseActivation();
  }
  // Frames until `seconds` of game time have passed.
  void Run(float seconds) {
    // The end is taken from the clock, not from a frame count. The small slack in the loop keeps
    // rounding in the summed time from adding one more frame.
    double end = Time::timeAsDouble + seconds;
    while (Time::timeAsDouble + 1e-6 < end) engine.Step(kFrame);
  }
  float Alpha() const { return sphere->sphereMat->GetFloat("_Alpha"); }

  Engine engine;
  OverlaySphere* sphere = nullptr;
};

TEST_F(OverlaySphereTest, ClearingDeactivatesAThirdOfASecondAfterTheFadeAndCoveringStays) {
  ASSERT_EQ(OverlaySphere::os_instance, sphere);
  sphere->Fade(1, 0.5f, false, false);
  // Half a second longer than the fade, so a deactivation 0.3 s after its end would already have
  // shown.
  Run(1.0f);
  EXPECT_TRUE(sphere->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);

  sphere->Fade(0, 0.5f, true, false);
  EXPECT_TRUE(sphere->showInstructions);
  EXPECT_FLOAT_EQ(sphere->sphereMat->GetFloat("_TexLerp"), 1.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(sphere->gameObject()->activeSelf());
  Run(0.25f);
  EXPECT_TRUE(sphere->gameObject()->activeSelf()) << "0.75 s: still up";
  Run(0.1f);
  EXPECT_FALSE(sphere->gameObject()->activeSelf()) << "0.85 s: gone 0.3 s after the fade";
}

TEST_F(OverlaySphereTest, ACoveringFadeCancelsAPendingDeactivation) {
  sphere->Fade(0, 0.2f, false, false);
  // Half way through the clearing fade, which would have hidden the sphere at about 0.5 s. The
  // second fade then runs until 1.1 s, well past that moment.
  Run(0.1f);
  sphere->Fade(1, 0.2f, false, false);
  Run(1.0f);
  EXPECT_TRUE(sphere->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(OverlaySphereTest, ALoadBehindTheSphereCoversThenClearsAfterArrivalEvenWithoutUnfade) {
  SceneManager::Register("FadeTarget", 960, [] { GameObject::Create("Arrived"); });
  sphere->StartLoadLevel(0.2f, "FadeTarget", false, false);
  EXPECT_FALSE(sphere->unFadeOnLoad);
  // At 0.9 s the sphere is fully opaque but the old scene is still active; the load is asked for
  // only at about 1.2 s, and the two extra frames let it finish.
  Run(0.2f + 0.7f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_NE(SceneManager::GetActiveScene().name, "FadeTarget");
  Run(0.3f + 2 * kFrame);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "FadeTarget");
  EXPECT_EQ(OverlaySphere::os_instance, sphere) << "the sphere survives the load";
  Run(0.5f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
  // Together with the 0.5 s clearing fade this passes the 0.3 s delay, so the sphere hides itself
  // although unFadeOnLoad is false.
  Run(0.35f);
  EXPECT_FALSE(sphere->gameObject()->activeSelf());
}
}  // namespace
