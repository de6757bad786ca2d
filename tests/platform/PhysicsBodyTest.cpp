// How bodies move: forces, drag, gravity, sleep, and the pose shared with the transform.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

// Checks how a Rigidbody's velocity, sleep state and pose respond to forces, settings and
// hierarchy changes, by running fixed steps of 0.02 s and comparing with values worked out by
// hand. Most tests set up bodies with the fixture's helpers, call StepFixed, then read the body or
// its transform. The later tests follow colliders on child objects: they act as parts of the
// nearest body above them, and rays, contacts and triggers must name both the collider and that
// body. Recorder components collect the callbacks that each object receives.
TEST_F(PhysicsScene, ForceModesChangeVelocityAsTheyPromise) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step of a 2 kg body pushed with 10 along x
  };
  // The four results are 0.1, 0.2, 5 and 10. Mass divides only Force and Impulse; the step length
  // multiplies only Force and Acceleration.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each body starts 10 further along x, so the ones still moving from earlier cases do not
    // reach it.
    Rigidbody* rb = Ball("Pushed", {x += 10, 0, 0});
    rb->SetMass(2.0f);
    rb->AddForce({10, 0, 0}, c.mode);
    StepFixed();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    StepFixed();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);  // forces last one step only
  }
}

TEST_F(PhysicsScene, TorqueSpinsUnlessRotationIsFrozen) {
  Rigidbody* free = Ball("Free", {0, 0, 0});
  Rigidbody* frozen = Ball("Frozen", {5, 0, 0});
  frozen->SetFreezeRotation(true);
  for (Rigidbody* rb : {free, frozen}) rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  StepFixed(5);
  // The spin starts at 2; the margin down to 1.5 leaves room for angular drag.
  EXPECT_GT(free->angularVelocity().y, 1.5f);
  EXPECT_TRUE(frozen->angularVelocity() == Vec3::zero);
  EXPECT_TRUE(frozen->rotation() == Quat::identity || Quat::Angle(frozen->rotation(), Quat::identity) < 1e-3f);
  EXPECT_GT(Quat::Angle(free->rotation(), Quat::identity), 1.0f);

  Rigidbody* accelerated = Ball("Accelerated", {-5, 0, 0});
  // Without drag the result is exact: 50 * 0.02 = 1 after one step.
  accelerated->SetAngularDrag(0);
  accelerated->AddTorque({0, 0, 50}, ForceMode::Acceleration);
  StepFixed();
  EXPECT_NEAR(accelerated->angularVelocity().z, 50 * 0.02f, 1e-4f);
}

TEST_F(PhysicsScene, DragSlowsByTheFactorPerStep) {
  Rigidbody* rb = Ball("Dragged", {0, 0, 0});
  rb->SetDrag(5.0f);
  rb->SetVelocity({10, 0, 0});
  StepFixed();
  // 10 / 1.1 = 9.091. The tolerance is tight enough to rule out the similar rule 10 * (1 - 0.1) =
  // 9.
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

TEST_F(PhysicsScene, GravityAppliesToBodiesThatUseItAndFollowsTheSetting) {
  Rigidbody* falling = Ball("Falling", {0, 0, 0}, 0.5f, true);
  Rigidbody* floating = Ball("Floating", {5, 0, 0}, 0.5f, false);
  StepFixed();
  EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_TRUE(floating->velocity() == Vec3::zero);

  // The new gravity must count from the next step, and only for later changes: the fall speed
  // already gained along y stays.
  Physics::gravity = {0, 0, 5};
  StepFixed();
  EXPECT_NEAR(falling->velocity().z, 5 * 0.02f, 1e-4f);
  EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-4f);
  // Turning gravity off stops the acceleration but keeps the speed.
  falling->SetUseGravity(false);
  StepFixed();
  EXPECT_NEAR(falling->velocity().z, 5 * 0.02f, 1e-4f);
}

TEST_F(PhysicsScene, RestingBodiesFallAsleepAndWakeWhenPushed) {
  Ground();
  Rigidbody* rb = Ball("Rock", {0, 0.5f, 0}, 0.5f, true);
  Frames(240);  // Bullet lets a body rest two seconds before it sleeps
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // Read before any step: the push itself must wake the body, or the next step would skip it.
  EXPECT_FALSE(rb->IsSleeping());
  StepFixed();
  // One step at nearly 5 up lifts the ball about 0.1 from its resting height of 0.5.
  EXPECT_GT(rb->position().y, 0.55f);

  Rigidbody* flying = Ball("Flying", {5, 5, 0});
  flying->SetVelocity({1, 0, 0});
  // Sleep must hold a body in place even though it was just given a velocity and has nothing to
  // rest on.
  flying->Sleep();
  EXPECT_TRUE(flying->IsSleeping());
  StepFixed(5);
  EXPECT_NEAR(flying->position().x, 5.0f, 1e-5f);
  flying->WakeUp();
  flying->SetVelocity({1, 0, 0});
  StepFixed(5);
  // 5 steps of 0.02 s at speed 1 make 0.1.
  EXPECT_NEAR(flying->position().x, 5.1f, 1e-4f);
}

TEST_F(PhysicsScene, TransformAndBodyStayInStepBothWays) {
  Rigidbody* rb = Ball("Plane", {0, 10, 0});
  rb->SetVelocity({0, 0, 20});
  StepFixed(5);
  EXPECT_NEAR(rb->transform().position().z, 2.0f, 1e-4f);  // the step wrote the pose back

  // Game code moves and turns the object: the body continues from there.
  rb->transform().SetPosition({50, 10, 0});
  // The position is set through the transform and the rotation through the body, so both routes
  // are covered. Turning the body does not turn its velocity, which still carries it 2 along world
  // z.
  rb->SetRotation(Quat::Euler(0, 90, 0));
  StepFixed(5);
  EXPECT_NEAR(rb->position().x, 50.0f, 1e-4f);
  EXPECT_NEAR(rb->position().z, 2.0f, 1e-4f);
  EXPECT_NEAR(Quat::Angle(rb->rotation(), Quat::Euler(0, 90, 0)), 0.0f, 1e-2f);

  // A body under a moving parent is placed with it, then flies on its own.
  GameObject* carrier = GameObject::Create("Carrier");
  Rigidbody* child = Ball("Child", {0, 0, 0});
  child->transform().SetParent(&carrier->transform(), false);
  carrier->transform().SetPosition({-20, 0, 0});
  StepFixed();
  EXPECT_NEAR(child->position().x, -20.0f, 1e-4f);
}

TEST_F(PhysicsScene, ChildCollidersJoinTheParentsBody) {
  BoxCollider* ground = Ground();
  GameObject* plane = GameObject::Create("Plane");
  plane->transform().SetPosition({0, 3, 0});
  auto* body = plane->AddComponent<Rigidbody>();
  auto* planeLog = plane->AddComponent<Recorder>();
  auto wing = [&](const char* name, float x) {
    // The wings get no Rigidbody of their own; their colliders must find the one on the parent.
    GameObject* go = GameObject::Create(name, &plane->transform());
    go->transform().SetLocalPosition({x, -1, 0});
    return go->AddComponent<BoxCollider>();
  };
  BoxCollider* left = wing("WingL", -2);
  BoxCollider* right = wing("WingR", 2);
  auto* leftLog = left->gameObject()->AddComponent<Recorder>();
  EXPECT_EQ(left->attachedRigidbody(), body);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.collider, right);
  EXPECT_EQ(hit.rigidbody, body);
  // The wing's centre is at 3 - 1 = 2 and its box is 1 high, so its top is at 2.5.
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.collider, left);
  // The sphere covers x from 2.3 to 3.3 and the right wing ends at 2.5. The query must return the
  // part it touches, not the other wing of the same body.
  std::vector<Collider*> nearRight = Physics::OverlapSphere({2.8f, 2, 0}, 0.5f);
  ASSERT_EQ(nearRight.size(), 1u);
  EXPECT_EQ(nearRight[0], right);

  Frames(120);
  // The wings' undersides are 1.5 below the plane's origin.
  EXPECT_NEAR(plane->transform().position().y, 1.5f, 0.06f);  // landed on both wings
  EXPECT_LT(Quat::Angle(plane->transform().rotation(), Quat::identity), 1.0f);
  // Each wing's contact goes to the wing and to the body's object.
  ASSERT_EQ(leftLog->collisions.size(), 1u);
  EXPECT_EQ(leftLog->collisions[0].collider, ground);
  ASSERT_GT(leftLog->collisions[0].contactCount, 0);
  EXPECT_EQ(leftLog->collisions[0].contacts[0].thisCollider, left);
  // Contacts are counted per collider pair, so the body's object hears one for each wing.
  EXPECT_EQ(planeLog->collisions.size(), 2u);

  right->SetEnabled(false);
  // The ray may now reach the ground, so only a hit on the disabled wing counts as a failure.
  EXPECT_FALSE(Physics::Raycast({2, 10, 0}, Vec3::down, 20, hit) && hit.collider == right);
  EXPECT_TRUE(RayHits({-2, 10, 0}, Vec3::down, left));

  // Without its body the wing stays where it is, as a static collider.
  body->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.collider, left);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(left->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsScene, TriggerOnASolidBodyRidesAlongAndReportsToBoth) {
  BoxCollider* post = Box("Post", {0, 0, 5}, {2, 2, 1});
  auto* postLog = post->gameObject()->AddComponent<Recorder>();
  GameObject* plane = GameObject::Create("Plane");
  plane->AddComponent<BoxCollider>();
  auto* body = plane->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  auto* planeLog = plane->AddComponent<Recorder>();
  GameObject* claw = GameObject::Create("Claw", &plane->transform());
  claw->transform().SetLocalPosition({0, 0, 3});
  auto* clawCollider = claw->AddComponent<SphereCollider>();
  clawCollider->SetTrigger(true);
  auto* clawLog = claw->AddComponent<Recorder>();

  RaycastHit hit;
  // The last argument lets the ray hit triggers; the claw is one.
  ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vec3::down, 20, hit, Physics::kAllLayers, true));
  EXPECT_EQ(hit.collider, clawCollider);
  EXPECT_EQ(hit.rigidbody, body);

  body->SetVelocity({0, 0, 5});
  StepFixed(25);  // the claw is in the post, the body not yet
  // 25 steps at speed 5 cover 2.5. The claw's centre is then at 5.5, the post's far face, while
  // the plane's box ends at 3, short of the near face at 4.5.
  EXPECT_NEAR(plane->transform().position().z, 2.5f, 1e-3f);
  ASSERT_EQ(clawLog->triggers.size(), 1u);
  EXPECT_EQ(clawLog->triggers[0], post);
  EXPECT_EQ(planeLog->triggers.size(), 1u);
  ASSERT_EQ(postLog->triggers.size(), 1u);
  EXPECT_EQ(postLog->triggers[0], clawCollider);
  EXPECT_TRUE(postLog->collisions.empty());

  StepFixed(20);  // now the body's own box hits the post
  EXPECT_EQ(postLog->collisions.size(), 1u);
  // The box's front is 0.5 ahead of its centre, so the post stops it near z = 4; unhindered it
  // would be at 4.5.
  EXPECT_LT(plane->transform().position().z, 4.1f);
}

TEST_F(PhysicsScene, ReparentedCollidersChangeBodies) {
  Rigidbody* body = Ball("Body", {0, 0, 0});
  BoxCollider* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);

  crate->transform().SetParent(&body->transform());
  // No step has run since the reparenting, so the query itself must already see the crate as part
  // of the body.
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_EQ(hit.rigidbody, body);
  body->SetVelocity({3, 0, 0});
  StepFixed(10);
  EXPECT_NEAR(crate->transform().position().x, 0.6f, 1e-3f);  // carried along

  crate->transform().SetParent(nullptr);
  ASSERT_TRUE(Physics::Raycast({0.6f, 10, 5}, Vec3::down, 20, hit));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The body keeps flying at speed 3, so a crate still attached would move another 0.6.
  StepFixed(10);
  EXPECT_NEAR(crate->transform().position().x, 0.6f, 1e-3f);  // left behind
}

}  // namespace
