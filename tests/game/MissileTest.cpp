// Homing: the seeker's lock that runs out after 2 s, homing until the closest approach, and
// the unguided missile.
#include "WeaponTestKit.h"
#include "weapons/MoverMissile.h"

namespace {
using namespace ProjectileTemplates;

// Fixture for tests that launch one missile from the origin along +z with Fire, step fixed time,
// and read the missile's own fields. Ghost targets have no enabled collider, so a missile that
// ends near one did so by its distance check and not by a hit.
class MissileTest : public WeaponFixture {
 protected:
  MoverMissile* Fire(PlaneManager* owner, PlaneManager* target, bool seeker) {
    MisslePool* pool = PoolOf(kMissile);
    pool->InstantiateCount(2);
    engine.Step(kFrame);
    auto* m = pool->SpawnObject()->GetComponent<MoverMissile>();
    m->Seeker = seeker;
    m->Noise = Vec3::zero;  // a straight course to measure
    m->Begin(owner, target, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0);
    return m;
  }
  // A target that only a homing missile can reach: its collider is off.
  TestPlane* Ghost(const Vector3& at) {
    TestPlane* t = AddPlane(at);
    t->planeCollider->SetEnabled(false);
    return t;
  }
};

TEST_F(MissileTest, ASeekerLosesATargetOutOfItsConeAfterTwoSecondsAndFliesStraightOn) {
  TestPlane* me = AddPlane({0, 0, -400});
  TestPlane* target = Ghost({400, 0, 700});  // never within 100, never within the cone's 70
  MoverMissile* m = Fire(me, target, true);
  EXPECT_FLOAT_EQ(m->lockAmount, 1);
  // At 0.02 s a step, 98 steps make 1.96 s and the next 3 bring it to 2.02 s, so the two checks
  // stand on either side of the two-second limit.
  StepFixed(98);
  EXPECT_EQ(m->Target.get(), target) << "1.96 s: still held";
  StepFixed(3);
  EXPECT_EQ(m->Target.get(), nullptr);
  EXPECT_FLOAT_EQ(m->lockAmount, 0);
  EXPECT_TRUE(m->isActive);
  const Vector3 heading = m->transform().forward();
  StepFixed(50);
  EXPECT_EQ(m->transform().forward(), heading) << "no target, no turning";
  EXPECT_EQ(m->Target.get(), nullptr) << "lost for good";
}

TEST_F(MissileTest, ANonSeekerHomesWhateverTheAngleAndDetonatesAtItsClosestApproach) {
  TestPlane* me = AddPlane({0, 0, -400});
  // About 56 degrees off the nose and 180 units away, so the missile has to turn hard to come
  // close.
  TestPlane* target = Ghost({150, 0, 100});
  MoverMissile* m = Fire(me, target, false);
  float closest = 1e9f;
  int steps = 0;
  // The cap of 300 steps, 6 s, ends the loop even if the missile never detonates; the assertion
  // below then fails instead of the test hanging.
  while (m->isActive && steps < 300) {
    closest = std::min(closest, Vec3::Distance(m->transform().position(), target->transform().position()));
    StepFixed();
    ++steps;
  }
  ASSERT_FALSE(m->isActive) << "ended before its lifetime";
  EXPECT_LT(steps, 150);
  EXPECT_LT(closest, 10) << "it came close";
  EXPECT_GT(m->currDistance, m->lastDistance) << "the step it ended in was farther than the one before";
  EXPECT_TRUE(m->playingFX);
}

// Calls OvershootCheck directly, with no target, so that homing adds no distances of its own. The
// first call, 50, has nothing to be compared with; 40 is closer, 40 again is level, and only 41
// after 40 ends the flight.
TEST_F(MissileTest, TheOvershootTestNeedsTwoHomingStepsAndAGrowingDistance) {
  TestPlane* me = AddPlane({0, 0, -400});
  MoverMissile* m = Fire(me, nullptr, false);
  const Vector3 origin{0, 0, 0};
  m->OvershootCheck({0, 0, 50}, origin);
  m->OvershootCheck({0, 0, 40}, origin);
  m->OvershootCheck({0, 0, 40}, origin);
  EXPECT_TRUE(m->isActive) << "closing or level";
  m->OvershootCheck({0, 0, 41}, origin);
  EXPECT_FALSE(m->isActive);
}

TEST_F(MissileTest, AMissileWithoutATargetNeverTurnsAndGoesBackOnlyAfterItsEffect) {
  TestPlane* me = AddPlane({0, 0, -400});
  MoverMissile* m = Fire(me, nullptr, true);
  // Stops 0.2 s short of the lifetime; the later 0.4 s ends 0.2 s past it.
  Run(m->Lifetime - 0.2f);
  ASSERT_TRUE(m->isActive);
  EXPECT_EQ(m->transform().forward(), Vector3(0, 0, 1));
  Run(0.4f);
  ASSERT_FALSE(m->isActive) << "its lifetime is over";
  EXPECT_FALSE(m->myOpo->owner->freeObjects.Contains(m->myOpo->pool)) << "its explosion still plays";
  Run(m->fxDuration + 0.1f);
  EXPECT_TRUE(m->myOpo->owner->freeObjects.Contains(m->myOpo->pool));
  EXPECT_FALSE(m->playingFX);
}
}  // namespace
