// Projectiles in flight: bullet and missile speeds, launching, and the flight frozen by a
// battle stop that goes on when the battle runs again.
#include "WeaponTestKit.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/MoverMissile.h"

namespace {
using namespace ProjectileTemplates;

class ProjectileTest : public WeaponFixture {
 protected:
  // P is the component fetched from the spawned copy, and the copy must carry it, since p is used
  // unchecked. The defaults launch from the origin along +z with no velocity passed in.
  template <class P = ProjectileBase>
  P* Launch(const char* projectile, PlaneManager* owner, const Vector3& pos = {0, 0, 0},
            const Vector3& dir = {0, 0, 1}, const Vector3& vel = {0, 0, 0}) {
    MisslePool* pool = PoolOf(projectile);
    pool->InstantiateCount(2);
    engine.Step(kFrame);  // the copies settle idle
    auto* p = pool->SpawnObject()->GetComponent<P>();
    p->Begin(owner, nullptr, dir, pos, vel, 0);
    return p;
  }
};

TEST_F(ProjectileTest, ABulletFliesAt320AndAMissileAt160WithJitter) {
  TestPlane* me = AddPlane({0, 0, -500});
  ProjectileBase* bullet = Launch(kBullet, me);
  StepFixed();
  EXPECT_NEAR(Vec3::Magnitude(bullet->myBody->velocity()), 320, 1e-2f) << "80 x 2 x 2";
  EXPECT_NEAR(bullet->myBody->velocity().z, 320, 1e-2f);

  auto* missile = Launch<MoverMissile>(kMissile, me, {50, 0, 0});
  // The bounds in the loop would also hold with no jitter at all, so the sideways part is added up
  // and must pass 1 over the 20 steps.
  float spread = 0;
  for (int i = 0; i < 20; ++i) {
    StepFixed();
    // Taking away 160 along the current nose direction leaves the jitter, even if the missile
    // turns. Facing +z, a velocity of (12, -5, 170) leaves (12, -5, 10).
    const Vector3 jitter = missile->myBody->velocity() - missile->transform().forward() * 160.0f;
    EXPECT_LE(std::abs(jitter.x), 20.01f);
    EXPECT_LE(std::abs(jitter.y), 20.01f);
    EXPECT_LE(std::abs(jitter.z), 20.01f);
    spread += std::abs(jitter.x);
  }
  EXPECT_GT(spread, 1) << "the jitter is there";
}

// A bullet that ended waits in its pool out of the physics world; handed out again it comes
// back where it is launched from and hits as before.
TEST_F(ProjectileTest, ABulletParkedAndHandedOutAgainStillHits) {
  TestPlane* me = AddPlane({0, 0, -500});
  TestPlane* target = AddPlane({0, 0, 60});
  ProjectileBase* bullet = Launch(kBullet, me);
  MisslePool* pool = PoolOf(kBullet);
  PhysicsWorld* physics = PhysicsWorld::Current();
  float hp = target->damageManager->currHP;
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    // At 320 the 60 to the target take under 0.2 s. The loop stops at the first loss of health,
    // and hp carries over, so the second use has to take off more.
    for (int i = 0; i < 30 && target->damageManager->currHP == hp; ++i) StepFixed();
    EXPECT_LT(target->damageManager->currHP, hp) << "hit";
    hp = target->damageManager->currHP;
    const int inWorld = physics->bulletObjectCount();
    Run(bullet->Lifetime + 2.0f);
    ASSERT_TRUE(pool->freeObjects.Contains(bullet->myOpo->pool));
    EXPECT_LT(physics->bulletObjectCount(), inWorld) << "parked out of the world";
    if (use == 1) break;
    // The loop keeps using the same bullet pointer, so the pool has to hand out this very copy;
    // otherwise Begin would launch one still waiting in the pool.
    ASSERT_EQ(pool->SpawnObject(), bullet->myOpo) << "the last given back comes out first";
    bullet->Begin(me, nullptr, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0);
  }
}

TEST_F(ProjectileTest, ALaunchWithoutAnOwnerDoesNothing) {
  ProjectileBase* bullet = Launch(kBullet, nullptr);
  EXPECT_FALSE(bullet->isActive);
  EXPECT_TRUE(bullet->isPaused);
}

TEST_F(ProjectileTest, AFlightFrozenByABattleStopGoesOnWhenTheBattleRunsAgain) {
  TestPlane* me = AddPlane({0, 0, -500});
  ProjectileBase* bomblet = Launch(kBomblet, me, {0, 100, 0}, {0, 0, 1}, {0, 0, 50});
  ProjectileBase* bullet = Launch(kBullet, me, {30, 100, 0});
  StepFixed(3);
  const Vector3 flying = bomblet->myBody->velocity();
  ASSERT_GT(flying.z, 49);

  gm->battleOn = false;
  // The projectiles notice the flag as they step. The position is taken only after these steps, so
  // movement before the freeze takes hold does not count as drift.
  StepFixed(5);
  ASSERT_TRUE(bomblet->isPaused);
  EXPECT_TRUE(bomblet->myBody->isKinematic());
  EXPECT_FALSE(bullet->trail->enabled());
  EXPECT_FALSE(bullet->visual->activeSelf());
  const Vector3 frozenAt = bomblet->transform().position();
  StepFixed(5);
  EXPECT_EQ(bomblet->transform().position(), frozenAt);

  gm->battleOn = true;
  StepFixed();
  EXPECT_FALSE(bomblet->isPaused);
  EXPECT_FALSE(bomblet->myBody->isKinematic());
  EXPECT_NEAR(bomblet->myBody->velocity().z, flying.z, 1e-3f) << "its velocity comes back";
  EXPECT_TRUE(bullet->trail->enabled());
  EXPECT_TRUE(bullet->visual->activeSelf());
  EXPECT_GT(bomblet->transform().position().z, frozenAt.z);

  // It ends by its lifetime and goes back to its pool, as an unstopped flight does.
  Run(bomblet->Lifetime + 0.2f);
  // A full Lifetime plus 0.2 is enough whether or not the frozen steps counted towards it.
  EXPECT_FALSE(bomblet->isActive);
  EXPECT_TRUE(bomblet->myOpo->owner->freeObjects.Contains(bomblet->myOpo->pool));
}
}  // namespace
