// The flight model's numbers: speed creep, field of view, stick easing, the manual and
// auto-pilot steps, pause and resume, and a model that must not run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FlightTestKit.h"
#include "platform/xr/SimulatedHeadset.h"

namespace {
// Checks the flight model by writing its public fields, calling a method or running engine steps,
// and reading back the fields and the rigidbody. The fixture builds the plane with gravity off, so
// the motion seen comes from the model or from velocities a test sets. Clock values live in
// GameManager statics that the fixture sets before and resets after a test, which lets the model
// be called outside a frame. Tests that step the engine create a game manager first, and a model
// flies in those steps only once its Active flag is set.
class FlightSystemTest : public FlightFixture {
 protected:
  FlightSystem* MakeFlight() { return MakePlane()->GetComponent<FlightSystem>(); }
};

// Speed grows by 10 times the step while it is below SpeedMax. The ceiling is tested before the
// addition and the result is not cut back, so 59.9 becomes 60.1, while 60 and 80 stay as they are.
TEST_F(FlightSystemTest, SpeedUpCreepsByOneIncrementAndNeverClamps) {
  struct Case {
    float speed, max, step, expected;
  };
  const Case cases[] = {
      {50, 60, 0.02f, 50.2f},   // 10 × the step
      {59.9f, 60, 0.02f, 60.1f},  // overshoots the ceiling by less than one increment
      {60, 60, 0.02f, 60},      // at the ceiling: nothing
      {80, 60, 0.02f, 80},      // boosted above it: left alone
      {50, 60, 0.01f, 50.1f},   // scales with the step
  };
  FlightSystem* f = MakeFlight();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " of " << c.max << " step " << c.step);
    // SpeedUp reads the step from this static, so it has to be written before the call. The cases
    // share one model, so speed and ceiling are rewritten for each as well.
    GameManager::globalFixedDeltaTime = c.step;
    f->Speed = c.speed;
    f->SpeedMax = c.max;
    f->SpeedUp();
    EXPECT_NEAR(f->Speed, c.expected, 1e-4f);
  }
}

// The view angle is linear in the distance from the base speed: 90 degrees at 60, and two thirds
// of a degree for each unit away from it. A speed of 90 gives 90 + 30 × 2/3 = 110, and 30 gives
// 70.
TEST_F(FlightSystemTest, FieldOfViewFollowsSpeedAgainstTheBase) {
  FlightView* view = MakeCamera();
  FlightSystem* f = MakeFlight();
  EXPECT_EQ(f->SpeedBase, 60) << "taken from SpeedMax when created";
  const struct {
    float speed, fov;
  } cases[] = {{60, 90}, {90, 110}, {30, 70}};
  for (const auto& c : cases) {
    f->Speed = c.speed;
    f->SetFOV();
    EXPECT_FLOAT_EQ(view->primaryCamera->fieldOfView, c.fov) << c.speed;
  }
}

TEST_F(FlightSystemTest, AxisControlEasesTowardsTheLimitedStick) {
  struct Case {
    bool simple;
    float roll, pitch;
  };
  // Axis (5, -5): roll is limited to 2 × 3 = 6; pitch to 1 × 2 = -2, or with assisted
  // steering to the roll limit: 2 × 2 = -4.
  for (const Case& c : {Case{false, 6, -2}, Case{true, 6, -4}}) {
    // A new plane for each case starts with no roll, which the single-call check below relies on.
    FlightSystem* f = MakeFlight();
    f->SimpleControl = c.simple;
    f->AxisControl({5, -5});
    // From rest, 2 % of the way to 6 is 0.12.
    EXPECT_NEAR(f->roll, 0.02f * 6, 1e-5f) << "one call moves 2 % of the way";
    // Each call leaves 98 % of the gap, so after 2000 of them nothing measurable remains and the
    // limits themselves can be compared.
    for (int i = 0; i < 2000; ++i) f->AxisControl({5, -5});
    EXPECT_NEAR(f->roll, c.roll, 1e-3f);
    EXPECT_NEAR(f->pitch, c.pitch, 1e-3f) << "simple " << c.simple;
  }
}

TEST_F(FlightSystemTest, AHeadsetTriplesTheStickEasing) {
  // The headset is in the engine before the plane is created, and the multiplier is read straight
  // after that.
  engine.AddSystem(std::make_unique<SimulatedHeadset>());
  FlightSystem* f = MakeFlight();
  EXPECT_EQ(GameManager::globalVrTurningMultiplier, 3);
  // A stick at 1 is inside the limit and asks for a roll of 3. At three times the usual 2 % one
  // call gives 0.18, where it would be 0.06 without a headset.
  f->AxisControl({1, 0});
  EXPECT_NEAR(f->roll, 0.06f * 3, 1e-5f);
}

TEST_F(FlightSystemTest, TurnControlAddsYawThatDecaysInTheStep) {
  MakeGameManager();
  FlightSystem* f = MakeFlight();
  f->Active = true;
  // Yaw is added to rather than eased: 0.02 × 2 = 0.04. The step then keeps 98 % of it, 0.0392, so
  // a released stick lets the turn fade out.
  f->TurnControl(2);
  EXPECT_NEAR(f->yaw, 0.02f * 2 * 1, 1e-6f);
  StepFixed();
  EXPECT_NEAR(f->yaw, 0.04f * 0.98f, 1e-6f);
}

// No device value, however broken, makes the plane's rotation or velocity non-finite.
TEST_F(FlightSystemTest, NonFiniteAndHugeInputsLeaveThePlaneFinite) {
  MakeGameManager();
  FlightSystem* f = MakeFlight();
  f->Active = true;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // One plane takes all the values in turn, so damage done by an earlier value would still show
  // after a later one.
  for (float v : {nan, inf, -inf, 1e38f, -3e38f}) {
    for (int i = 0; i < 20; ++i) {
      f->AxisControl({v, v});
      f->TurnControl(v);
      StepFixed();
    }
    const Quaternion q = f->planebod->rotation();
    const Vector3 vel = f->planebod->velocity();
    // Yaw, pitch and roll are checked too because they carry over between steps: once one of them
    // is NaN, easing from it gives NaN again.
    for (float c : {q.x, q.y, q.z, q.w, vel.x, vel.y, vel.z, f->yaw, f->pitch, f->roll})
      ASSERT_TRUE(std::isfinite(c)) << "after input " << v;
  }
}

TEST_F(FlightSystemTest, ManualStepSnapsTheBodyToTheCommandAndFliesAlongTheNose) {
  MakeGameManager();
  FlightSystem* f = MakeFlight();
  f->Active = true;
  // The velocity is set outright instead of eased. With MoveSpeed, Speed and SpeedMax all at 40
  // neither the speed creep nor the easing changes the speed, so the length of the velocity can be
  // checked exactly.
  f->DirectVelocity = true;
  f->MoveSpeed = 40;
  f->Speed = 40;
  f->SpeedMax = 40;
  f->yaw = 5;  // degrees per step about up
  // The tight tolerance below also fixes an order: the yaw turns the plane before it decays.
  // Decayed first, it would turn the plane only 4.9 degrees.
  StepFixed();
  // The default rotation factor is 0.02 × 50 × 2 = 2: the lerp clamps it and the body
  // takes the commanded rotation outright.
  EXPECT_LT(Quat::Angle(f->planebod->rotation(), Quat::Euler(0, 5, 0)), 0.01f);
  Vector3 v = f->planebod->velocity();
  EXPECT_NEAR(Vec3::Magnitude(v), 40, 1e-3f);
  EXPECT_LT(Vec3::Angle(v, Quat::Euler(0, 5, 0) * Vec3::forward), 0.01f);
}

TEST_F(FlightSystemTest, EasedVelocityMovesAFifthOfTheGapWithTheDefaults) {
  MakeGameManager();
  FlightSystem* f = MakeFlight();
  f->Active = true;
  f->MoveSpeed = 50;
  // At the ceiling SpeedUp adds nothing, so MoveSpeed eases towards exactly 60.
  f->Speed = f->SpeedMax;
  StepFixed();
  // 0.02 × 5 = 10 % of the way from rest to 50 along the nose.
  EXPECT_NEAR(f->planebod->velocity().z, 5, 1e-3f);
  // MoveSpeed is eased after the velocity has used it. A velocity taken from the new 50.2 would be
  // 5.02, outside the tolerance above.
  EXPECT_NEAR(f->MoveSpeed, 50 + 0.02f * (60 - 50), 1e-4f);
}

TEST_F(FlightSystemTest, AutoPilotWithoutFollowTargetKeepsItsHeading) {
  MakeGameManager();
  const Quaternion heading = Quat::Euler(-10, 40, 0);
  FlightSystem* f = MakePlane({0, 100, 0}, heading)->GetComponent<FlightSystem>();
  f->Active = true;
  f->AutoPilot = true;
  // The goal lies well off the heading, so any steering towards it would show. Without
  // FollowTarget it must have no effect, and twenty steps let even a slow drift add up.
  f->PositionTarget = {500, 0, 0};
  f->DirectVelocity = true;
  for (int i = 0; i < 20; ++i) StepFixed();
  EXPECT_LT(Quat::Angle(f->planebod->rotation(), heading), 0.01f);
  EXPECT_LT(Vec3::Angle(f->planebod->velocity(), heading * Vec3::forward), 0.01f);
}

TEST_F(FlightSystemTest, AutoPilotFollowingTurnsTowardsTheChasedPoint) {
  MakeGameManager();
  FlightSystem* f = MakeFlight();
  f->Active = true;
  f->AutoPilot = true;
  f->FollowTarget = true;
  // Two fields differ only in case: positionTarget is the point the plane chases, PositionTarget
  // the goal that point moves to. The chased point starts straight ahead and the goal to the
  // right, so the plane turns only as the point slides across.
  f->positionTarget = {0, 100, 100};
  f->PositionTarget = {300, 100, 100};
  StepFixed();
  EXPECT_NEAR(f->positionTarget.x, 300 * 0.02f * 10, 1e-3f) << "20 % of the way per step";
  // This is a fixed bound of 45 degrees, not a measured angle.
  float before = Vec3::Angle(Vec3::forward, Vector3(1, 0, 1));
  // The point keeps 80 % of its gap per step, so after 31 steps it is within about 0.3 units of
  // the goal.
  for (int i = 0; i < 30; ++i) StepFixed();
  Vector3 nose = f->planebod->rotation() * Vec3::forward;
  EXPECT_GT(nose.x, 0.3f) << "turned right, towards the goal";
  // The direction to the goal is taken level, with both heights left out.
  EXPECT_LT(Vec3::Angle(nose, Vector3(300, 0, 100) - Vector3(f->transform().position().x, 0, f->transform().position().z)), before);
}

TEST_F(FlightSystemTest, PauseKeepsTheVelocitiesAndResumeRestoresThem) {
  MakeGameManager();
  FlightView* view = MakeCamera();
  FlightSystem* f = MakeFlight();
  Rigidbody* rb = f->planebod;
  StepFixed();
  // The model is not active here, so its step does not overwrite these velocities and the body
  // moves by physics alone.
  rb->SetVelocity({3, 0, 40});
  rb->SetAngularVelocity({0, 0.5f, 0});
  view->primaryCamera->fieldOfView = 100;

  f->PauseFlight(true, false);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(view->primaryCamera->fieldOfView, 90);
  EXPECT_EQ(f->savedVelocity, Vector3(3, 0, 40));
  Vector3 frozenAt = f->transform().position();
  for (int i = 0; i < 10; ++i) StepFixed();
  EXPECT_EQ(f->transform().position(), frozenAt);

  // The second argument decides whether the saved velocities are given back to the body.
  f->PauseFlight(false, true);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(rb->velocity(), Vector3(3, 0, 40));
  EXPECT_NEAR(rb->angularVelocity().y, 0.5f, 1e-5f);
  StepFixed();
  EXPECT_NEAR(f->transform().position().z, frozenAt.z + 40 * 0.02f, 1e-3f) << "moves on with its velocity";

  // The body is moving again, so this pause has a velocity to save. Resuming without restoring
  // must leave the body at rest and drop the saved value, so that a later resume cannot bring it
  // back.
  f->PauseFlight(true, false);
  f->PauseFlight(false, false);
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(f->savedVelocity, Vector3(0, 0, 0));
}

TEST_F(FlightSystemTest, AnInactiveModelOrOneWithoutABodyDoesNothing) {
  MakeGameManager();
  FlightSystem* idle = MakeFlight();
  // Below the default ceiling of 60, one SpeedUp would already change this to 50.2. MoveSpeed
  // would likewise leave its default of 10.
  idle->Speed = 50;
  Vector3 at = idle->transform().position();

  engine.world().HoldActivation();
  GameObject* bare = GameObject::Create("NoBody");
  auto* unbodied = bare->AddComponent<FlightSystem>();
  engine.world().ReleaseActivation();
  // This model is active, so the missing body is the only thing that stops it.
  unbodied->Active = true;
  unbodied->Speed = 50;

  for (int i = 0; i < 10; ++i) StepFixed();
  EXPECT_EQ(idle->Speed, 50) << "not even SpeedUp";
  EXPECT_EQ(idle->MoveSpeed, 10);
  EXPECT_EQ(idle->transform().position(), at);
  EXPECT_EQ(unbodied->Speed, 50);
  EXPECT_EQ(unbodied->MoveSpeed, 10);
}

TEST_F(FlightSystemTest, ClearVelocitySeedsTheSteeringFromTheRotation) {
  FlightSystem* f = MakePlane({0, 100, 0}, Quat::Euler(10, 30, 5))->GetComponent<FlightSystem>();
  // Velocity, saved velocity and mainRot start with values that differ from the expected ones, so
  // each reset can be seen.
  f->planebod->SetVelocity({1, 2, 3});
  f->savedVelocity = {4, 5, 6};
  f->mainRot = Quat::identity;
  f->ClearVelocity();
  const Quaternion q = f->transform().rotation();
  // The steering takes raw quaternion components, not angles: x to pitch, y to yaw, z to roll. A
  // 30 degree turn therefore gives a yaw of about a quarter.
  EXPECT_FLOAT_EQ(f->roll, q.z);
  EXPECT_FLOAT_EQ(f->pitch, q.x);
  EXPECT_FLOAT_EQ(f->yaw, q.y);
  EXPECT_EQ(f->planebod->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(f->savedVelocity, Vector3(0, 0, 0));
  EXPECT_LT(Quat::Angle(f->mainRot, q), 1e-3f);
}

TEST_F(FlightSystemTest, CreatedWithTheBodysRotationAndMass) {
  FlightSystem* f = MakePlane({0, 0, 0}, Quat::Euler(0, 90, 0))->GetComponent<FlightSystem>();
  EXPECT_LT(Quat::Angle(f->mainRot, Quat::Euler(0, 90, 0)), 1e-3f);
  // The fixture sets no mass itself.
  EXPECT_EQ(f->planebod->mass(), 30);
  EXPECT_NE(f->DamageManage, nullptr);
}
}  // namespace
