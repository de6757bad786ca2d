// The widgets where the scenes put them, on the real scenes built headless: the hangar's
// tube lights and lantern, the lighthouse's sweeping beams, spinning speed coins and
// pickups.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "ui/Spinner.h"
#include "ui/flickeringLight.h"

namespace {
// Loads three scenes into a headless engine and steps it at 60 frames a second to see that the
// widgets in them move and flicker as authored. Each test loads its scene, finds the widgets by
// type, name or tag, checks how they are wired, then runs frames and measures lights or poses.
// Light bounds and the beams' rate are read from the components themselves, so a scene may be
// retuned without touching those expectations. The fixture registers the content before a scene is
// loaded and fixes the random state, on which the counted flicker depends.
constexpr float kFrame = 1.0f / 60.0f;

class SceneWidgetsTest : public ::testing::Test {
 protected:
  // The game manager's statics outlive the engine of one test, so they are cleared on both sides
  // of it.
  void SetUp() override {
    GameManager::ResetStatics();
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    RegisterContent();
    Random::InitState(3);
  }
  void TearDown() override { GameManager::ResetStatics(); }
  // Frames with the game manager's frame clock running, as the start-up scene's manager keeps it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Written before each step, so that a frame starts with 1/60 whatever the last one left
      // there.
      GameManager::globalDeltaTime = kFrame;
      engine.Step(kFrame);
    }
  }
  static float Yaw(const Transform& t) { return Quat::EulerAngles(t.localRotation()).y; }

  Engine engine;
};

TEST_F(SceneWidgetsTest, TheHangarsTubeLightsFlickerAndTheLanternBurnsWarmWithinItsBounds) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("HangarSet"));
  std::vector<flickeringLight*> tubes, flames;
  // Whatever is not Fluorescent lands in `flames`, so the count of one below also rules out a
  // second campfire light in the scene.
  for (flickeringLight* f : FindObjectsOfType<flickeringLight>())
    (f->flickeringLightStyle == flickeringLight::flickerinLightStyles::Fluorescent ? tubes : flames).push_back(f);
  ASSERT_FALSE(tubes.empty());
  ASSERT_EQ(flames.size(), 1u);
  for (const flickeringLight* f : tubes) {
    EXPECT_EQ(f->gameObject()->name, "Tube Light");
    // A search from position 0 that must return 0 is a starts-with test: "Fluorescent Tube 3"
    // passes, the same words further along the name do not.
    EXPECT_EQ(f->transform().parent()->gameObject()->name.rfind("Fluorescent Tube ", 0), 0u);
  }
  GameObject* lantern = GameObject::Find("Lantern");
  ASSERT_NE(lantern, nullptr);
  const Vector3 hung = lantern->transform().position();
  const Light* flame = flames[0]->GetComponent<Light>();
  ASSERT_NE(flame, nullptr);
  EXPECT_GT(flame->color.r, flame->color.b + 0.5f) << "a warm light";

  std::vector<int> dim(tubes.size(), 0);
  float farthest = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    Frames(1);
    for (size_t i = 0; i < tubes.size(); ++i) {
      const float v = tubes[i]->GetComponent<Light>()->intensity;
      // Exact comparison on purpose: a tube has two levels and shows no blend of them.
      ASSERT_TRUE(v == tubes[i]->FluorescentFlickerMax || v == tubes[i]->FluorescentFlickerMin) << v;
      if (v == tubes[i]->FluorescentFlickerMin) ++dim[i];
    }
    const flickeringLight& f = *flames[0];
    ASSERT_GE(flame->intensity, f.CampfireIntensityBaseValue - 1e-4f);
    ASSERT_LE(flame->intensity, f.CampfireIntensityBaseValue + f.CampfireIntensityFlickerValue + 1e-4f);
    ASSERT_GE(flame->range, f.CampfireRangeBaseValue - 1e-4f);
    ASSERT_LE(flame->range, f.CampfireRangeBaseValue + f.CampfireRangeFlickerValue + 1e-4f);
    farthest = std::max(farthest, Vec3::Distance(lantern->transform().position(), hung));
  }
  for (size_t i = 0; i < tubes.size(); ++i) {
    SCOPED_TRACE(i);
    // The field is the share of bright frames. At 0.95, for example, 0.05 of the 1200 frames, or
    // 60, should be dim, and the margin of 0.02 allows 24 either way.
    const float expected = 1 - tubes[i]->FluorescentFlicerPercent;
    EXPECT_NEAR(static_cast<float>(dim[i]) / 1200, expected, 0.02f);
  }
  EXPECT_GT(farthest, 0.02f) << "the lantern sways";
  EXPECT_LT(farthest, 0.1f) << "a little";
}

TEST_F(SceneWidgetsTest, TheLighthouseSweepsItsBeamsRoundAtItsRate) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("island"));
  GameObject* lamp = GameObject::Find("Lighthouse Lamp");
  ASSERT_NE(lamp, nullptr);
  Spinner* sweep = lamp->GetComponent<Spinner>();
  ASSERT_NE(sweep, nullptr);
  ASSERT_EQ(sweep->stuffToSpin.size(), 1u);
  GameObject* beams = sweep->stuffToSpin[0].get();
  ASSERT_NE(beams, nullptr);
  EXPECT_EQ(beams->transform().parent(), &lamp->transform());
  Frames(60);
  const float first = Yaw(beams->transform());
  Frames(120);
  // 120 frames are two seconds, hence the rate times 2. DeltaAngle takes the short way round, so
  // passing 360 does no harm (350 to 10 counts as 20), but the turn must stay under 180 degrees,
  // which means a rate below 90.
  EXPECT_NEAR(Mathf::DeltaAngle(first, Yaw(beams->transform())), sweep->Yrate * 2, 0.5f);
  // With a rate of 0, beams standing still would satisfy the line above.
  EXPECT_GT(sweep->Yrate, 0.0f);
}

// A coin turns its face about its upright axis; the coin itself keeps standing across the
// line. Pickups swirl their halo while the pickup stays where it is.
TEST_F(SceneWidgetsTest, SpeedCoinsAndPickupsSpinWhatTheyShowAndStayPut) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Race_0"));
  std::vector<GameObject*> coins = GameObject::FindGameObjectsWithTag("SpeedCoin");
  std::vector<GameObject*> pickups = GameObject::FindGameObjectsWithTag("Pickup");
  ASSERT_FALSE(coins.empty());
  ASSERT_FALSE(pickups.empty());
  struct Watch {
    GameObject* root;
    GameObject* spun;
    Quaternion rootPose, spunPose;
  };
  std::vector<Watch> watched;
  for (GameObject* go : coins) {
    Spinner* s = go->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr) << go->name;
    ASSERT_EQ(s->stuffToSpin.size(), 1u);
    EXPECT_EQ(s->stuffToSpin[0]->name, "Coin Face");
    watched.push_back({go, s->stuffToSpin[0].get(), {}, {}});
  }
  for (GameObject* go : pickups) {
    Spinner* s = go->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr) << go->name;
    ASSERT_EQ(s->stuffToSpin.size(), 1u);
    EXPECT_EQ(s->stuffToSpin[0]->name, "Halo");
    watched.push_back({go, s->stuffToSpin[0].get(), {}, {}});
  }
  Frames(2);
  for (Watch& w : watched) {
    // The root is measured in world space and the spun child relative to its parent, so a turn of
    // the root cannot pass for the child's spin.
    w.rootPose = w.root->transform().rotation();
    w.spunPose = w.spun->transform().localRotation();
  }
  Frames(30);
  for (const Watch& w : watched) {
    SCOPED_TRACE(w.root->name);
    EXPECT_LT(Quat::Angle(w.root->transform().rotation(), w.rootPose), 0.01f);
    EXPECT_GT(Quat::Angle(w.spun->transform().localRotation(), w.spunPose), 10.0f);
  }
  // The coin's face turns about the coin's own up.
  const Transform& face = watched[0].spun->transform();
  // Coins were pushed first and there is at least one, so entry 0 is a coin. A dot product of
  // 0.999 allows a tilt of about 2.6 degrees.
  EXPECT_GT(Vec3::Dot(face.up(), watched[0].root->transform().up()), 0.999f);
}
}  // namespace
