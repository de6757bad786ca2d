// Contacts, triggers, queries and membership of the physics world.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace {

// ---- Triggers and contacts ----------------------------------------------------------------

TEST_F(PhysicsScene, TriggerEntryIsReportedOncePerVisitToBothSides) {
  // A trigger collider on an object without a body, while the ball is solid and has one. Each side
  // has a Recorder, because the entry must be delivered to both, each time naming the other's
  // collider.
  BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  auto* gateLog = gate->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball("Ball", {-3, 0, 0}, 0.25f);
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
  ball->SetVelocity({4, 0, 0});

  StepFixed(100);  // through the gate and well past it; about 40 steps inside
  // 100 steps of 0.02 s at speed 4 cover 8, from -3 to 5. An exact arrival shows that the gate did
  // not slow the ball.
  ASSERT_NEAR(ball->position().x, 5.0f, 1e-3f);
  ASSERT_EQ(gateLog->triggers.size(), 1u);
  EXPECT_EQ(gateLog->triggers[0], ColliderOf(ball));
  ASSERT_EQ(ballLog->triggers.size(), 1u);
  EXPECT_EQ(ballLog->triggers[0], gate);
  EXPECT_TRUE(gateLog->collisions.empty());
  EXPECT_TRUE(ballLog->collisions.empty());
  EXPECT_NEAR(ball->velocity().x, 4.0f, 1e-4f);  // a trigger pushes nothing

  ball->SetVelocity({-4, 0, 0});  // back through it: a second visit
  StepFixed(100);
  // The count goes up by one only if leaving the gate ended the first visit.
  EXPECT_EQ(gateLog->triggers.size(), 2u);
  EXPECT_EQ(ballLog->triggers.size(), 2u);
}

TEST_F(PhysicsScene, ColliderSwitchedOffAndOnInsideATriggerEntersAgain) {
  BoxCollider* ring = Box("Ring", {0, 0, 0}, {4, 4, 4}, true);
  auto* ringLog = ring->gameObject()->AddComponent<Recorder>();
  // Frozen and still, as a plane waiting for its respawn: nothing moves to make the
  // broadphase look again, yet switching the collider back on must pair it anew.
  Rigidbody* plane = Ball("Plane", {0, 0, 0});
  plane->SetKinematic(true);
  StepFixed(3);
  // Three steps inside make one entry: staying in the trigger is not reported again.
  ASSERT_EQ(ringLog->triggers.size(), 1u);
  ColliderOf(plane)->SetEnabled(false);
  StepFixed(3);
  ColliderOf(plane)->SetEnabled(true);
  StepFixed(3);
  // The collider left and came back, so this counts as a new visit although the body never moved.
  EXPECT_EQ(ringLog->triggers.size(), 2u);
  plane->SetKinematic(false);  // switching kind is no new entry
  StepFixed(3);
  // Both directions of the switch are tried. If either removed the body and added it again as a
  // new pair, the count would reach 3.
  plane->SetKinematic(true);
  StepFixed(3);
  EXPECT_EQ(ringLog->triggers.size(), 2u);
}

TEST_F(PhysicsScene, MovingTriggerEntersStaticSolidAndPassesThrough) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  auto* wallLog = wall->gameObject()->AddComponent<Recorder>();
  // The last argument makes the shot's own collider the trigger; the wall stays solid.
  Rigidbody* shot = Ball("Shot", {0, 0, 0}, 0.3f, false, true);
  auto* shotLog = shot->gameObject()->AddComponent<Recorder>();
  shot->SetVelocity({0, 0, 10});

  // 60 steps at speed 10 would cover 12, and the wall ends at z = 5.5, so a shot that is not held
  // up ends well past it. It moves 0.2 per step, which leaves several steps inside the wall.
  StepFixed(60);
  EXPECT_GT(shot->position().z, 6.0f);
  // The solid side also hears a trigger entry; one trigger in the pair is enough.
  EXPECT_EQ(wallLog->triggers.size(), 1u);
  EXPECT_EQ(shotLog->triggers.size(), 1u);
}

TEST_F(PhysicsScene, ContactIsReportedOnceToBothSidesWithWhatEachMet) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball("Ball", {0, 2, 0}, 0.5f, true);
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();

  // One contact is expected for the whole time, so neither small bounces nor the long rest may
  // report the pair again.
  Frames(120);  // falls, lands and rests
  EXPECT_NEAR(ball->position().y, 0.5f, 0.06f);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);

  const Collision& seenByBall = ballLog->collisions[0];
  EXPECT_EQ(seenByBall.collider, ground);
  // The ground has no Rigidbody, so the field is null while collider and gameObject are still
  // filled in.
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  EXPECT_EQ(seenByBall.gameObject, ground->gameObject());
  // The other side's velocity minus one's own, taken from before the impact. A fall of 1.5 ends at
  // about 5.4, while after the contact is solved the difference would be close to 0.
  EXPECT_GT(seenByBall.relativeVelocity.y, 2.0f);  // the ground came up at it
  ASSERT_GT(seenByBall.contactCount, 0);
  EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.1f);
  EXPECT_EQ(seenByBall.contacts[0].thisCollider, ColliderOf(ball));

  const Collision& seenByGround = groundLog->collisions[0];
  EXPECT_EQ(seenByGround.collider, ColliderOf(ball));
  EXPECT_EQ(seenByGround.rigidbody, ball);
  // The same impact from the other side: velocity and normal both change sign, and thisCollider
  // names the ground.
  EXPECT_LT(seenByGround.relativeVelocity.y, -2.0f);
  ASSERT_GT(seenByGround.contactCount, 0);
  EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(seenByGround.contacts[0].thisCollider, ground);
}

TEST_F(PhysicsScene, DisabledBehavioursHearNothingAndEveryEnabledOneHears) {
  Ground();
  Rigidbody* ball = Ball("Ball", {0, 1, 0}, 0.5f, true);
  auto* first = ball->gameObject()->AddComponent<Recorder>();
  // The disabled recorder stands between two enabled ones, so the delivery has to pass over it and
  // still reach the one behind.
  auto* muted = ball->gameObject()->AddComponent<Recorder>();
  auto* second = ball->gameObject()->AddComponent<Recorder>();
  muted->SetEnabled(false);
  Frames(60);
  EXPECT_EQ(first->collisions.size(), 1u);
  EXPECT_EQ(second->collisions.size(), 1u);
  EXPECT_TRUE(muted->collisions.empty());
}

TEST_F(PhysicsScene, KinematicBodiesMeetingStaticsMakeNoContactButTriggersStillFire) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  BoxCollider* gate = Box("Gate", {5, 1, 0}, {2, 2, 2}, true);
  auto* gateLog = gate->gameObject()->AddComponent<Recorder>();
  // The centre is 0.3 above the ground with a radius of 0.5, an overlap of 0.2 that would give a
  // solid dynamic body a contact.
  Rigidbody* plane = Ball("Plane", {0, 0.3f, 0});  // sunk into the ground
  plane->SetKinematic(true);
  StepFixed(3);
  EXPECT_TRUE(groundLog->collisions.empty());
  // The same kinematic body is placed in a trigger, which shows that only contacts with statics
  // are left out and not the body as a whole.
  plane->SetPosition({5, 1, 0});  // into the gate
  StepFixed(3);
  EXPECT_EQ(gateLog->triggers.size(), 1u);
}

// Callbacks that tear the scene apart while entries are still queued.
class Wrecker : public Behaviour {
 public:
  int* entries = nullptr;  // outlives the wrecker, which may destroy itself
  GameObject* deactivate = nullptr;
  bool destroySelf = false;
  void OnTriggerEnter(Collider&) override { Wreck(); }
  void OnCollisionEnter(const Collision&) override { Wreck(); }

 private:
  void Wreck() {
    ++*entries;
    // Switching off its own collider is what makes the other queued entries of this object
    // invalid.
    GetComponent<Collider>()->SetEnabled(false);
    if (deactivate) deactivate->SetActive(false);
    // Last, so that no member is used after the object has been given up.
    if (destroySelf) Destroy(gameObject());
  }
};

TEST_F(PhysicsScene, EntriesWhoseColliderLeftDuringCallbacksAreDropped) {
  // A shot that starts inside two boxes at once, and switches its collider off at its first hit.
  BoxCollider* near = Box("Near", {-0.5f, 0, 0}, {1.2f, 1, 1});
  BoxCollider* far = Box("Far", {0.5f, 0, 0}, {1.2f, 1, 1});
  auto* nearLog = near->gameObject()->AddComponent<Recorder>();
  auto* farLog = far->gameObject()->AddComponent<Recorder>();
  Rigidbody* shot = Ball("Shot", {0, 0, 0}, 0.2f, false, true);
  int entries = 0;
  shot->gameObject()->AddComponent<Wrecker>()->entries = &entries;

  StepFixed(3);
  // The first delivery switches the shot's collider off, so the second queued entry must not reach
  // it.
  EXPECT_EQ(entries, 1);
  // The pair being delivered reaches both sides; the other pair is dropped.
  EXPECT_EQ(nearLog->triggers.size() + farLog->triggers.size(), 1u);
  EXPECT_FALSE(ColliderOf(shot)->enabled());
}

TEST_F(PhysicsScene, CallbacksMayDestroyAndDeactivateWhatTheyMeet) {
  BoxCollider* ground = Ground();
  int entries = 0;
  for (int i = 0; i < 6; ++i) {
    // The balls are 1.5 apart and 1 wide, so they meet only the ground, and the shared height
    // makes them land together.
    Rigidbody* ball = Ball("Ball", {static_cast<float>(i) * 1.5f - 4.0f, 0.6f, 0}, 0.5f, true);
    auto* w = ball->gameObject()->AddComponent<Wrecker>();
    w->entries = &entries;
    // Balls 0, 2 and 4 destroy themselves and the others only switch off their colliders, so both
    // kinds of leaving happen within one delivery.
    w->destroySelf = i % 2 == 0;
    // The last ball takes the ground away. Done earlier, this would invalidate the entries still
    // queued against the ground and the count would stay below 6.
    if (i == 5) w->deactivate = ground->gameObject();
  }
  Frames(60);
  EXPECT_EQ(entries, 6);  // all land in the same step; the ground goes last
  // The ground went inactive with the last hit: nothing is left for a ray to find.
  RaycastHit hit;
  // The surviving balls cannot be hit either, because each switched off its collider on landing.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down, 20, hit));
}

// ---- Ray casts ---------------------------------------------------------------------------

TEST_F(PhysicsScene, RaySkipsMaskedOutLayersAndTriggersAndReportsTheSurface) {
  BoxCollider* screen = Box("Screen", {0, 0, 2}, {4, 4, 0.5f}, true);
  BoxCollider* nearWall = Box("NearWall", {0, 0, 5}, {4, 4, 1});
  nearWall->gameObject()->layer = 8;
  BoxCollider* farWall = Box("FarWall", {0, 0, 10}, {4, 4, 1});

  struct Case {
    const char* what;
    uint32_t mask;
    bool triggers;
    float maxDistance;
    const Collider* expected;
    float distance;
  };
  // Bit n of the mask stands for layer n, so this lets through each layer but the eighth.
  const uint32_t noLayer8 = ~(1u << 8);
  const Case cases[] = {
      {"every layer", Physics::kAllLayers, false, 100, nearWall, 4.5f},
      {"layer 8 masked out", noLayer8, false, 100, farWall, 9.5f},
      {"only layer 8", 1u << 8, false, 100, nearWall, 4.5f},
      {"a layer nobody is on", 1u << 3, false, 100, nullptr, 0},
      {"too short for the far wall", noLayer8, false, 7, nullptr, 0},
      {"triggers asked for", Physics::kAllLayers, true, 100, screen, 1.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // The direction has length 3 on purpose: maxDistance and hit.distance must be in world units
    // and not in multiples of the direction.
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, hit, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr);
    // Without a hit the remaining fields have no expected values.
    if (!got) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_TRUE(hit.normal == Vector3(0, 0, -1)) << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
  }
}

TEST_F(PhysicsScene, RayNormalFollowsTheSurfaceItHits) {
  BoxCollider* turned = Box("Turned", {0, 0, 5}, {2, 2, 2});
  turned->transform().SetRotation(Quat::Euler(0, 45, 0));
  Rigidbody* ball = Ball("Ball", {0, 5, 0}, 1.0f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0}, Vec3::forward, 100, hit));
  EXPECT_EQ(hit.collider, turned);
  // Turning +X by 45 degrees of yaw gives (0.707, 0, -0.707), the outward normal of the face that
  // a ray at x = 0.3 meets.
  Vector3 face = Quat::Euler(0, 45, 0) * Vec3::right;  // the face turned towards -z on the +x side
  EXPECT_NEAR(Vec3::Dot(hit.normal, face), 1.0f, 1e-4f);

  ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, Vec3::up, 100, hit));
  EXPECT_EQ(hit.collider, ColliderOf(ball));
  EXPECT_EQ(hit.rigidbody, ball);
  Vector3 outward = Vec3::Normalized(hit.point - Vector3(0, 5, 0));
  EXPECT_NEAR(Vec3::Dot(hit.normal, outward), 1.0f, 1e-3f);
  // At 0.5 from the axis of a ball of radius 1 the surface is sqrt(1 - 0.25) = 0.866 below the
  // centre.
  EXPECT_NEAR(hit.point.y, 5.0f - std::sqrt(0.75f), 1e-3f);
}

TEST_F(PhysicsScene, RayWithoutDirectionOrReachFindsNothing) {
  Box("Box", {0, 0, 0}, {10, 10, 10});
  RaycastHit hit;
  // A zero vector cannot be normalised, so this must be a plain miss and not a ray with NaN in it.
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vec3::zero, 100, hit));
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vec3::down, 0, hit));
  // The ray's end cannot be computed directly from an infinite length, because 0 * infinity is NaN
  // for the x and z parts. The box's top is at 5, so the distance from 20 is 15.
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, Vec3::down, Mathf::Infinity, hit));
  EXPECT_NEAR(hit.distance, 15.0f, 1e-3f);
}

// ---- Overlaps ----------------------------------------------------------------------------

TEST_F(PhysicsScene, OverlapSphereFindsEveryColliderTouchingItOnce) {
  std::vector<Collider*> inside;
  std::vector<Collider*> outside;
  inside.push_back(Box("Box", {4, 0, 0}, {2, 2, 2}));
  inside.push_back(Box("Trigger", {-4, 0, 0}, {2, 2, 2}, true));
  {
    GameObject* go = GameObject::Create("Capsule");
    // The capsule's centre lies outside the query radius of 5 and only its cap reaches in, so a
    // test on centres alone would miss it.
    go->transform().SetPosition({0, 0, -5.2f});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleCollider::Axis::Z);
    capsule->SetHeight(1.0f);  // reaches to z = -4.7
    inside.push_back(capsule);
  }
  {
    GameObject* go = GameObject::Create("Floor");
    // The field starts at its corner: 10 cells of 2 make it 20 wide, so this offset centres it
    // under the sphere, 0.5 inside the radius.
    go->transform().SetPosition({-10, -4.5f, -10});
    auto field = std::make_shared<HeightField>();
    field->width = field->depth = 11;
    field->cellSize = 2;
    field->heights.assign(121, 0.0f);
    auto* terrain = go->AddComponent<TerrainCollider>();
    terrain->SetHeightField(field);
    inside.push_back(terrain);
  }
  {
    GameObject* go = GameObject::Create("Roof");
    go->transform().SetPosition({0, 4.5f, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    // Two triangles, both touched by the sphere, yet the collider may appear only once in the
    // result.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3});
    inside.push_back(mesh);
  }
  // A body of two parts with one part inside.
  Rigidbody* body = Ball("Body", {0, 0, 4.5f});
  inside.push_back(ColliderOf(body));
  {
    GameObject* tail = GameObject::Create("Tail", &body->transform());
    // 4.5 + 6 = 10.5 from the sphere's centre. The query must judge each collider of a body
    // separately and not return both because one is inside.
    tail->transform().SetLocalPosition({0, 0, 6});
    outside.push_back(tail->AddComponent<SphereCollider>());
  }
  outside.push_back(Box("FarBox", {9, 0, 0}, {2, 2, 2}));
  // Its nearest point is at 7 - 1 = 6, just beyond the radius.
  outside.push_back(Ball("FarBall", {0, 0, 7}, 1.0f)->GetComponent<Collider>());
  // Well inside the sphere, so only the layer mask can keep it out.
  BoxCollider* hidden = Box("OtherLayer", {0, -3, 0}, {1, 1, 1});
  hidden->gameObject()->layer = 5;

  std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 5, ~(1u << 5));
  for (Collider* c : inside)
    EXPECT_EQ(std::count(found.begin(), found.end(), c), 1) << c->gameObject()->name;
  for (Collider* c : outside)
    EXPECT_EQ(std::count(found.begin(), found.end(), c), 0) << c->gameObject()->name;
  EXPECT_EQ(std::count(found.begin(), found.end(), hidden), 0);
  // Together with the counts above this rules out colliders that are on neither list.
  EXPECT_EQ(found.size(), inside.size());

  std::vector<Collider*> reused;
  reused.reserve(16);
  // This overload fills the caller's vector. With the default mask it also finds the collider on
  // layer 5, hence one more than before.
  Physics::OverlapSphere({0, 0, 0}, 5, reused);
  EXPECT_EQ(reused.size(), inside.size() + 1);  // the other layer too
}

// ---- Ignored pairs -----------------------------------------------------------------------

TEST_F(PhysicsScene, IgnoredPairNeverCollides) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball("Ball", {0, 1, 0}, 0.5f, true);
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
  Physics::IgnoreCollision(ColliderOf(ball), ground);
  // Asked with the two colliders the other way round: the pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(ground, ColliderOf(ball)));

  Frames(60);
  EXPECT_LT(ball->position().y, -1.0f);  // fell through
  EXPECT_TRUE(ballLog->collisions.empty());
  EXPECT_TRUE(groundLog->collisions.empty());
}

TEST_F(PhysicsScene, IgnoringSurvivesDisablingAndStopsAPairAlreadyTouching) {
  BoxCollider* ground = Ground();
  BoxCollider* owner = Box("Owner", {5, 0, 0}, {2, 2, 2});
  auto* ownerLog = owner->gameObject()->AddComponent<Recorder>();
  // A shot's collider is switched off, told to ignore its owner, then switched on.
  Rigidbody* shot = Ball("Shot", {3, 0, 0}, 0.2f, false, true);
  ColliderOf(shot)->SetEnabled(false);
  // Set while the shot's collider is off, so the ignored pair has to be remembered apart from the
  // collider's current membership in the world.
  Physics::IgnoreCollision(ColliderOf(shot), owner);
  ColliderOf(shot)->SetEnabled(true);
  shot->SetVelocity({10, 0, 0});
  StepFixed(30);
  // 30 steps at speed 10 carry the shot from 3 to 9, straight through the owner between 4 and 6.
  // The empty log is therefore not due to a shot that missed.
  EXPECT_GT(shot->position().x, 7.0f);
  EXPECT_TRUE(ownerLog->triggers.empty());

  // A resting ball stops touching the ground once the pair is ignored, and lands again when
  // it is no longer ignored.
  Rigidbody* ball = Ball("Ball", {-5, 0.5f, 0}, 0.5f, true);
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
  Frames(30);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  // The two already touch, so the existing contact has to be dropped as well; otherwise the ball
  // would go on resting on it.
  Physics::IgnoreCollision(ColliderOf(ball), ground);
  Frames(15);
  EXPECT_LT(ball->position().y, 0.3f);
  Physics::IgnoreCollision(ColliderOf(ball), ground, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(ColliderOf(ball), ground));
  Frames(60);
  // Ending the ignoring makes the pair new again, so the next touch is reported as a second entry.
  EXPECT_EQ(ballLog->collisions.size(), 2u);
}

// ---- Kinematic switching -----------------------------------------------------------------

TEST_F(PhysicsScene, FreezingAndReleasingWithStoredVelocityCarriesOn) {
  Rigidbody* plane = Ball("Plane", {0, 10, 0});
  // With drag at zero the spin must come back as exactly 1.
  plane->SetAngularDrag(0);
  plane->SetVelocity({10, 0, 0});
  plane->SetAngularVelocity({0, 1, 0});
  StepFixed(5);
  Vector3 saved = plane->velocity();
  Vector3 savedSpin = plane->angularVelocity();
  ASSERT_NEAR(saved.x, 10.0f, 1e-3f);

  // The order game code uses to freeze a body: read the velocities, clear them, then make the body
  // kinematic.
  plane->SetVelocity(Vec3::zero);
  plane->SetAngularVelocity(Vec3::zero);
  plane->SetKinematic(true);
  Vector3 frozenAt = plane->position();
  StepFixed(20);
  EXPECT_TRUE(plane->position() == frozenAt);
  // Frozen is not asleep: the body stands still because it is kinematic.
  EXPECT_FALSE(plane->IsSleeping());

  plane->SetKinematic(false);
  // Only after the release, because a kinematic body ignores a velocity it is given.
  plane->SetVelocity(saved);
  plane->SetAngularVelocity(savedSpin);
  plane->WakeUp();
  StepFixed(10);
  // 10 steps of 0.02 s make 0.2 s, so 2 units at speed 10.
  EXPECT_NEAR(plane->position().x, frozenAt.x + 10.0f * 0.2f, 1e-3f);
  EXPECT_NEAR(plane->velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(plane->angularVelocity().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsScene, BodyAddedKinematicThenReleasedFallsOntoTheGround) {
  Ground();
  World& world = engine.world();
  // While activation is held the components are not yet enabled, so the body first joins the
  // physics world when it is already kinematic.
  world.HoldActivation();  // as a template builds: values first, then activation
  Rigidbody* crate = Ball("Crate", {0, 3, 0}, 0.5f, true);
  crate->SetKinematic(true);
  world.ReleaseActivation();

  Frames(30);
  EXPECT_NEAR(crate->position().y, 3.0f, 1e-5f);  // frozen in the air
  // Kinematic bodies make no contact with static colliders, so the release has to restore that
  // pairing, or the crate would fall through the ground.
  crate->SetKinematic(false);
  Frames(120);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.06f);  // landed, not fallen through
}

TEST_F(PhysicsScene, KinematicBodyIgnoresPushesAndSweepsWhenMoved) {
  Rigidbody* pusher = Ball("Pusher", {0, 0, 0});
  pusher->SetKinematic(true);
  // Neither a push nor a set velocity may move a kinematic body, now or in a later step.
  pusher->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  pusher->SetVelocity({5, 0, 0});
  StepFixed(2);
  EXPECT_TRUE(pusher->position() == Vec3::zero);

  Rigidbody* target = Ball("Target", {1.5f, 0, 0});
  StepFixed();
  for (int i = 1; i <= 10; ++i) {
    // Each call gives the pose for the next step. The body gets there with a velocity taken from
    // the distance, which is what lets it push the target instead of merely overlapping it.
    pusher->MovePosition({0.1f * static_cast<float>(i), 0, 0});
    StepFixed();
  }
  EXPECT_NEAR(pusher->velocity().x, 5.0f, 0.01f);  // 0.1 per 0.02 s step
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-5f);
  EXPECT_GT(target->velocity().x, 1.0f);  // shoved along

  pusher->SetPosition({-10, 0, 0});  // placed, not moved: no speed from the jump
  StepFixed();
  // Treated as a sweep, the jump of 11 in one step would give a speed of 550.
  EXPECT_NEAR(pusher->velocity().x, 0.0f, 1e-3f);
}

// ---- Explosions --------------------------------------------------------------------------

TEST_F(PhysicsScene, ExplosionPushesAwayFromTheCentreHarderNearIt) {
  const Vector3 centre{0, 0, 0};
  Rigidbody* nearBody = Ball("Near", {2, 0, 0});
  Rigidbody* farBody = Ball("Far", {6, 0, 0});
  Rigidbody* behind = Ball("Behind", {0, 0, -3});
  Rigidbody* beyond = Ball("Beyond", {12, 0, 0});
  Rigidbody* lifted = Ball("Lifted", {-2, 0, 0});
  for (Rigidbody* rb : {nearBody, farBody, behind, beyond}) rb->AddExplosionForce(1000, centre, 10);
  // The last argument lowers the point the push comes from by 3. From (0, -3, 0) to the body the
  // direction is (-2, 3, 0), which gives the ratio 1.5 checked below.
  lifted->AddExplosionForce(1000, centre, 10, 3);
  StepFixed();

  // Force × (1 - d / radius) over one 0.02 s step on a 1 kg body.
  EXPECT_NEAR(nearBody->velocity().x, 1000 * 0.8f * 0.02f, 1e-2f);
  EXPECT_NEAR(farBody->velocity().x, 1000 * 0.4f * 0.02f, 1e-2f);
  EXPECT_LT(behind->velocity().z, -1.0f);
  // At a distance of 12 the body is outside the radius of 10, where the factor would be negative
  // and pull it in.
  EXPECT_TRUE(beyond->velocity() == Vec3::zero);
  // Seen from 3 below the centre: outwards and up.
  EXPECT_LT(lifted->velocity().x, -1.0f);
  EXPECT_NEAR(lifted->velocity().y / -lifted->velocity().x, 1.5f, 1e-3f);
}

// ---- Membership --------------------------------------------------------------------------

TEST_F(PhysicsScene, DestroyedObjectsLeaveTheWorld) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  Rigidbody* ball = Ball("Ball", {0, 0, 10});
  Frames(1);
  EXPECT_TRUE(RayHits({0, 0, 0}, Vec3::forward, wall));
  EXPECT_EQ(physics->bulletObjectCount(), 2);

  Destroy(wall->gameObject());
  // The removal is checked after a frame has run, not straight after Destroy.
  Frames(1);
  // The ray now passes through the wall's old place and reaches the ball behind it.
  EXPECT_TRUE(RayHits({0, 0, 0}, Vec3::forward, ColliderOf(ball)));
  Destroy(ball->gameObject());
  Frames(1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 100, hit));
  EXPECT_EQ(physics->bulletObjectCount(), 0);
}

// A pool copy is parked as the projectiles park theirs: frozen kinematic, collider off, moved
// far away. It leaves Bullet, and comes back where it then is, to collide as before.
TEST_F(PhysicsScene, AParkedBodyLeavesBulletAndRejoinsWhereItNowIs) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  Rigidbody* shot = Ball("Shot", {0, 0, 0}, 0.25f);
  auto* heard = shot->gameObject()->AddComponent<Recorder>();
  // Without a collider but not kinematic, so it must stay in Bullet to go on falling. It shows
  // that a missing collider alone does not park a body.
  Rigidbody* drifter = GameObject::Create("Drifter")->AddComponent<Rigidbody>();  // no collider
  drifter->SetUseGravity(true);
  StepFixed();
  ASSERT_EQ(physics->bulletObjectCount(), 3);

  // Two rounds, because the body has to be able to leave again after it has rejoined.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    shot->SetKinematic(true);
    ColliderOf(shot)->SetEnabled(false);
    shot->SetPosition({-6000, -6000, -6000});
    StepFixed(2);
    EXPECT_EQ(physics->bulletObjectCount(), 2) << "the parked copy left, the drifter stays";
    // The jump to the parking place must not turn into a speed.
    EXPECT_TRUE(shot->velocity() == Vec3::zero);

    // Handed out again: placed while still parked, then released.
    heard->collisions.clear();
    shot->SetPosition({0, 0, 1});
    ColliderOf(shot)->SetEnabled(true);
    shot->SetKinematic(false);
    // Given after the release, since a kinematic body would ignore it.
    shot->SetVelocity({0, 0, 10});
    StepFixed();
    EXPECT_EQ(physics->bulletObjectCount(), 3);
    // 1 + 10 * 0.02 = 1.2. A body that rejoined at its parked position, or was swept from there,
    // would be somewhere else.
    EXPECT_NEAR(shot->position().z, 1.2f, 1e-4f) << "flies on from where it was placed";
    StepFixed(40);
    // The log was cleared at the start of this round, so one entry means exactly one new contact
    // with the wall.
    ASSERT_EQ(heard->collisions.size(), 1u) << "hits the wall again";
    EXPECT_EQ(heard->collisions[0].collider, wall);
    EXPECT_LT(shot->position().z, 4.5f);
  }
  // A body without colliders that is not kinematic still flies.
  EXPECT_LT(drifter->velocity().y, -5.0f);

  // Parked and then moved, a collider brings it back where it now is.
  shot->SetKinematic(true);
  ColliderOf(shot)->SetEnabled(false);
  StepFixed();
  // On a kinematic body in the world this would be a sweep with a speed; on a parked one it only
  // sets the place.
  shot->MovePosition({20, 0, 0});
  StepFixed();
  ColliderOf(shot)->SetEnabled(true);
  // Asked before the next step: switching the collider on must put the body back at once, at its
  // new position.
  EXPECT_TRUE(RayHits({20, 0, -5}, Vec3::forward, ColliderOf(shot)));
  StepFixed();
  EXPECT_TRUE(shot->velocity() == Vec3::zero) << "the move while parked was a placement, not a sweep";
}

TEST_F(PhysicsScene, DisabledOrInactiveCollidersAreNotHit) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  Rigidbody* ball = Ball("Ball", {0, 5, 0});
  ASSERT_TRUE(RayHits({0, 0, 0}, Vec3::forward, wall));
  ASSERT_TRUE(RayHits({0, 0, 0}, Vec3::up, ColliderOf(ball)));

  wall->SetEnabled(false);
  // One collider is static and the other belongs to a body, so both ways of leaving the world are
  // covered. No step runs in this test, so the queries must see each change directly.
  ColliderOf(ball)->SetEnabled(false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 100, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::up, 100, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 3).empty());

  wall->SetEnabled(true);
  ColliderOf(ball)->SetEnabled(true);
  EXPECT_TRUE(RayHits({0, 0, 0}, Vec3::forward, wall));
  EXPECT_TRUE(RayHits({0, 0, 0}, Vec3::up, ColliderOf(ball)));

  // The colliders stay enabled here; deactivating their objects must take them out just the same.
  wall->gameObject()->SetActive(false);
  ball->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 100, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::up, 100, hit));
}

TEST_F(PhysicsScene, MovedStaticColliderIsFoundWhereItNowIs) {
  BoxCollider* ring = Box("Ring", {0, 0, 5}, {2, 2, 2}, true);
  ring->transform().SetPosition({0, 0, 20});
  RaycastHit hit;
  // No step has run since the move, so the ray has to use the transform's present position: 20
  // less the half depth of 1 is 19.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 100, hit, Physics::kAllLayers, true));
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
  ring->transform().SetLocalScale({1, 1, 4});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 100, hit, Physics::kAllLayers, true));
  // With a scale of 4 the half depth is 4, and 20 - 4 = 16.
  EXPECT_NEAR(hit.distance, 16.0f, 1e-3f);
}

// Uses its own Engine without the fixture, because it needs to choose when the PhysicsWorld is
// created and destroyed.
TEST(PhysicsWorldTest, ComponentsEnabledBeforeTheWorldJoinItAndNoneAfterItIsGone) {
  Engine engine;
  BoxCollider* box = GameObject::Create("Box")->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down, 10, hit));  // no physics: no hits, no crash
  {
    // The box was enabled before this world existed, so the world has to take it in when it is
    // created.
    PhysicsWorld physics;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, 10, hit));
    EXPECT_EQ(hit.collider, box);
  }
  // Destroying the world clears the current one, which the query below and the toggling rely on.
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down, 10, hit));
  // Leaving and joining with no world present must do nothing; reaching for the destroyed world
  // would be a use of freed memory.
  box->SetEnabled(false);
  box->SetEnabled(true);
}

}  // namespace
