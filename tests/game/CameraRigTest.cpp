// The chase camera: the follow rule, the forced snap, following only a flying plane, the
// music, the headset turning the camera in its dolly, the sway and the gaze reticle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlightTestKit.h"
#include "plane/CameraSway.h"
#include "plane/GazeCameraManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"
#include "platform/xr/SimulatedHeadset.h"

namespace {
// Checks a camera view that rides on a parent transform, the dolly: the view moves the dolly
// towards its target, while the headset and the sway move the camera inside it. Some tests call
// Rig, which sets the target by hand so that single follow steps can be measured without a plane;
// others assign a real plane and run whole frames. Where a component looks up its neighbours on
// creation, the objects are built between HoldActivation and ReleaseActivation, so it finds them
// in place.
class CameraRigTest : public FlightFixture {
 protected:
  // A rig following a bare anchor object, as Assign would set it.
  void Rig() {
    view = MakeCamera();
    dolly = view->transform().parent();
    anchor = GameObject::Create("Anchor");
    anchor->transform().SetPositionAndRotation({10, 50, 20}, Quat::Euler(0, 90, 0));
    view->Target = anchor;
  }
  FlightView* view = nullptr;
  Transform* dolly = nullptr;
  GameObject* anchor = nullptr;
};

TEST_F(CameraRigTest, TinyGapsCloseGraduallyAndAnyRealGapAtOnce) {
  Rig();
  struct Case {
    float gap, remaining;
  };
  // t = gap / ((1/60 + 1e-6) × 0.5): 0.005 closes by 60 %, anything over ~0.0083 at once.
  const Case cases[] = {{0.005f, 0.4f * 0.005f}, {0.002f, 0.76f * 0.002f}, {1, 0}, {0.01f, 0}};
  // Each case puts the dolly back at its own gap and takes one follow step, so none depends on the
  // case before. For 0.005, t is about 0.6 and 0.002 is left; for 0.01, t would be 1.2, so the
  // whole gap closes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    const Vector3 target = anchor->transform().position();
    dolly->SetLocalPosition(target - Vector3(c.gap, 0, 0));
    view->DollyCamera(false);
    EXPECT_NEAR(Vec3::Distance(dolly->localPosition(), target), c.remaining, 2e-5f);
  }
}

TEST_F(CameraRigTest, TheForcedSnapCopiesTheRotationTheFollowLooksAhead) {
  Rig();
  // The roll tells the two paths apart: a copied rotation and a levelled one share a heading but
  // differ by 30 degrees, well over the 20 asked for below.
  anchor->transform().SetRotation(Quat::Euler(20, 90, 30));
  view->DollyCamera(true);
  EXPECT_EQ(dolly->localPosition(), anchor->transform().position());
  EXPECT_LT(Quat::Angle(dolly->localRotation(), Quat::Euler(20, 90, 30)), 1e-3f) << "the roll too";

  view->DollyCamera(false);
  // Looks at the anchor + its forward × 5 with world up: along the anchor's heading, level.
  const Vector3 ahead = anchor->transform().forward() * 5.0f;
  // The snap already put the dolly on the anchor, so the direction to the look-at point is the
  // forward offset alone.
  EXPECT_LT(Quat::Angle(dolly->localRotation(), Quat::LookRotation(ahead)), 1e-2f);
  EXPECT_GT(Quat::Angle(dolly->localRotation(), anchor->transform().rotation()), 20.0f) << "not the anchor's roll";
}

TEST_F(CameraRigTest, FollowsOnlyAFlyingPlaneAfterTheFrame) {
  MakeGameManager();
  PlayableController* player = MakePlane();
  view = MakeCamera();
  dolly = view->transform().parent();
  view->Assign(player);
  EXPECT_EQ(player->View.get(), view);
  ASSERT_TRUE(view->Target);
  EXPECT_EQ(view->Target->name, "CameraAnchor");
  const Vector3 parked = dolly->position();
  Frames(5);
  EXPECT_EQ(dolly->position(), parked) << "a frozen plane leaves the camera where it is";

  player->Activate(true, false);
  Frames(30);
  const Transform* anchor = player->flight->cameraPositionAnchor;
  // Exact equality needs the follow to run after physics has moved the plane; a follow before it
  // would leave the dolly one step behind.
  EXPECT_EQ(dolly->position(), anchor->position()) << "on the anchor after the frame's physics";
  player->Activate(false, true);
  const Vector3 frozen = dolly->position();
  Frames(5);
  EXPECT_EQ(dolly->position(), frozen);
}

TEST_F(CameraRigTest, AssigningPlaysARandomLoopingTrackWhenThereAreClips) {
  engine.AddSystem(AudioSystem::CreateNull());
  MakeGameManager();
  PlayableController* player = MakePlane();
  view = MakeCamera();
  auto* source = view->gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  // The source was added after the view was created, so the view holds no source and Assign has
  // nothing to play through.
  view->Assign(player);
  EXPECT_FALSE(view->musicSource) << "taken when the rig is created";
  EXPECT_FALSE(source->isPlaying());

  // The template's rig: the source is on the camera when the rig is created.
  engine.world().HoldActivation();
  GameObject* d = GameObject::Create("Dolly");
  GameObject* cam = GameObject::Create("Cam", &d->transform());
  cam->AddComponent<Camera>();
  auto* src = cam->AddComponent<AudioSource>();
  src->playOnAwake = false;
  auto* rig = cam->AddComponent<FlightView>();
  for (const char* n : {"a", "b", "c"}) rig->musicClips.push_back(AudioClip::Create(n, std::vector<float>(4410, 0.1f), 1, 44100));
  engine.world().ReleaseActivation();
  // A fixed seed makes the pick repeatable, yet the check below accepts any of the three clips and
  // does not depend on the generator's sequence.
  Random::InitState(7);
  rig->Assign(player);
  ASSERT_EQ(rig->musicSource, src);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(src->loop);
  EXPECT_NE(std::find(rig->musicClips.begin(), rig->musicClips.end(), src->clip), rig->musicClips.end());
}

TEST_F(CameraRigTest, TheHeadsetTurnsTheCameraInsideTheDolly) {
  auto* head = engine.AddSystem(std::make_unique<SimulatedHeadset>());
  Rig();
  // The head angles go in as yaw, pitch, roll while Euler takes pitch first, hence (30, -10, 0)
  // against (-10, 30, 0). A frame has to run before the pose reaches the camera.
  head->SetHeadAngles(30, -10, 0);
  Frames(1);
  EXPECT_LT(Quat::Angle(view->transform().localRotation(), Quat::Euler(-10, 30, 0)), 1e-3f);
}

TEST_F(CameraRigTest, SwayNeedsAParentAndSwingsWithItsMotion) {
  engine.world().HoldActivation();
  GameObject* alone = GameObject::Create("Alone");
  alone->transform().SetLocalPosition({1, 2, 3});
  auto* lonely = alone->AddComponent<CameraSway>();
  GameObject* parent = GameObject::Create("Dolly");
  GameObject* child = GameObject::Create("Camera", &parent->transform());
  auto* sway = child->AddComponent<CameraSway>();
  engine.world().ReleaseActivation();
  EXPECT_EQ(lonely->parentTrans, nullptr);

  for (int i = 0; i < 20; ++i) {
    parent->transform().SetPosition({0, static_cast<float>(i) * 0.5f, static_cast<float>(i) * 2.0f});
    StepFixed();
  }
  EXPECT_EQ(alone->transform().localPosition(), Vector3(1, 2, 3)) << "a top-level object does not sway";
  // Moving (0, 0.5, 2) per step, held to length 1, lifts the camera by its y × 10 × dt, with
  // dt the frame's duration.
  const float lift = 0.5f / std::sqrt(4.25f);
  // √4.25 is about 2.062, so lift is about 0.243 and the camera sits about 2.43 × dt up. That is
  // one step's worth after twenty steps: the offset follows the latest motion and does not add up.
  EXPECT_NEAR(child->transform().localPosition().y, lift * 10 * kFrame, 1e-5f);
  EXPECT_EQ(sway->parentPositionTemp, parent->transform().position());
}

TEST_F(CameraRigTest, TheReticleShowsOnlyInHeadsetModeAndNeverWhenHidden) {
  struct Case {
    bool hide;
    GameManager::GameplayMode mode;
    bool shown;
  };
  using M = GameManager::GameplayMode;
  const Case cases[] = {{false, M::vr, true}, {false, M::mouse, false}, {true, M::vr, false}, {true, M::gamepad, false}};
  GameManager* gm = MakeGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hide " << c.hide << " mode " << ToString(c.mode));
    // Back to touch first, so the new gaze object starts in a mode that hides its reticle and only
    // the later switch can show it.
    gm->SetGameplayMode(M::touch, false);
    engine.world().HoldActivation();
    auto* reticle = GameObject::Create("Reticle")->AddComponent<Image>();
    auto* gaze = GameObject::Create("Gaze")->AddComponent<GazeCameraManager>();
    gaze->reticle = reticle;
    gaze->hideReticle = c.hide;
    engine.world().ReleaseActivation();
    EXPECT_FALSE(reticle->enabled()) << "touch at creation";
    gm->SetGameplayMode(c.mode, false);
    // No frame runs in between: the mode change itself has to update the reticle.
    EXPECT_EQ(reticle->enabled(), c.shown);
  }
}

TEST_F(CameraRigTest, WithoutAGameManagerTheReticleIsHidden) {
  engine.world().HoldActivation();
  auto* reticle = GameObject::Create("Reticle")->AddComponent<Image>();
  GameObject::Create("Gaze")->AddComponent<GazeCameraManager>()->reticle = reticle;
  engine.world().ReleaseActivation();
  EXPECT_FALSE(reticle->enabled());
}
}  // namespace
