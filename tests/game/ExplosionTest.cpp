// Hits and explosions: the direct hit, the explosive missile's double explosion on contact,
// the sphere that hurts every plane in it, hits while the battle stops, melee objects, and
// the one-shot blast and debris scatter.
#include "WeaponTestKit.h"
#include "platform/physics/Physics.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/ExplosionObject.h"
#include "weapons/MoverMissile.h"

namespace {
using namespace ProjectileTemplates;

// Checks who is hurt and who is pushed when projectiles, melee objects and blasts go off near
// planes. Launch takes a projectile from its pool and fires it, after which a test either steps
// physics until it makes contact or calls the Damage methods itself to examine one rule alone.
// Expected health is worked out from the projectile's own damage value, so the tests hold when
// that value is retuned. Velocities are read after a further physics step, which gives a push time
// to act.
class ExplosionTest : public WeaponFixture {
 protected:
  ProjectileBase* Launch(const char* projectile, PlaneManager* owner, const Vector3& pos, const Vector3& dir) {
    MisslePool* pool = PoolOf(projectile);
    pool->InstantiateCount(2);
    // The frame runs before Begin, so the projectile is still at `pos` when Launch returns.
    // Projectiles launched earlier do move on during it.
    engine.Step(kFrame);
    auto* p = pool->SpawnObject()->GetComponent<ProjectileBase>();
    p->Begin(owner, nullptr, dir, pos, Vec3::zero, 0);
    return p;
  }
  static int Hp(PlaneManager* p) { return p->damageManager->currHP; }
};

TEST_F(ExplosionTest, ABulletHitsOnceAndIgnoresItsOwnerAndOtherProjectiles) {
  TestPlane* me = AddPlane({0, 0, -300});
  TestPlane* enemy = AddPlane({0, 0, 0});
  ProjectileBase* bullet = Launch(kBullet, me, {0, 0, -40}, {0, 0, 1});
  Damage* d = bullet->myDamage;
  // The qualifier is needed: inside class Damage the plain name Damage means the class itself and
  // hides the inherited field.
  const int damage = d->DamageBase::Damage;
  ProjectileBase* other = Launch(kMissile, me, {50, 0, 0}, {0, 0, 1});
  // Called directly, so the result does not depend on the bullet really touching either collider.
  d->ProcessCollision(me->planeCollider);
  d->ProcessCollision(other->GetComponent<Collider>());
  EXPECT_TRUE(bullet->isActive) << "its own plane and other projectiles pass";
  StepFixed(20);  // flies into the enemy
  EXPECT_FALSE(bullet->isActive);
  EXPECT_EQ(Hp(enemy), 100 - damage);
  EXPECT_EQ(Hp(me), 100);
  EXPECT_FALSE(d->myCollider->enabled()) << "a hit switches it off";
}

TEST_F(ExplosionTest, AnExplosiveMissileTouchingAPlaneExplodesTwice) {
  TestPlane* me = AddPlane({0, 0, -300});
  TestPlane* enemy = AddPlane({0, 0, 0});
  ProjectileBase* missile = Launch(kMissile, me, {0, 0, -30}, {0, 0, 1});
  // Read before the flight, while the missile is still in use; the hit ends it and makes it
  // inactive.
  const int damage = missile->myDamage->DamageBase::Damage;
  StepFixed(20);
  ASSERT_FALSE(missile->isActive);
  EXPECT_EQ(Hp(enemy), 100 - 2 * damage) << "the contact's detonation and the end of life's";
  EXPECT_EQ(Hp(me), 100);

  // Placed 200 units away so that this second explosion is kept apart from the first enemy.
  TestPlane* second = AddPlane({200, 0, 0});
  auto* lifetimeEnd = dynamic_cast<MoverMissile*>(Launch(kMissile, me, {200, 0, 0}, {0, 1, 0}));
  // The missile starts right on the plane. With its collider on, contact could set off an
  // explosion of its own and hide the single one expected from the end of its lifetime.
  lifetimeEnd->myDamage->myCollider->SetEnabled(false);
  lifetimeEnd->EndLifetime();
  EXPECT_EQ(Hp(second), 100 - damage) << "ended by its lifetime: one explosion";
}

TEST_F(ExplosionTest, TheSphereHurtsAndPushesEveryPlaneInsideItTheOwnerIncluded) {
  // The owner is 10 units from the centre and the near plane 12, both inside the sphere; the
  // third, at 60, is outside.
  TestPlane* me = AddPlane({0, 0, 10});
  TestPlane* near = AddPlane({12, 0, 0});
  TestPlane* far = AddPlane({60, 0, 0});
  ProjectileBase* missile = Launch(kMissile, me, {0, 0, 0}, {0, 0, 1});
  Damage* d = missile->myDamage;
  // Rules out a contact hit, so the health lost comes from ExplosionDamage alone.
  d->myCollider->SetEnabled(false);
  StepFixed();  // the planes and the sphere are in the physics world
  // The missile flew on during the step, so it is put back to make the origin the centre of the
  // explosion.
  missile->transform().SetPosition({0, 0, 0});
  d->ExplosionDamage();
  EXPECT_EQ(Hp(me), 100 - d->DamageBase::Damage);
  EXPECT_EQ(Hp(near), 100 - d->DamageBase::Damage);
  EXPECT_EQ(Hp(far), 100);
  StepFixed();
  EXPECT_GT(near->flight->planebod->velocity().x, 0) << "pushed away from the centre";
  EXPECT_EQ(far->flight->planebod->velocity(), Vec3::zero);
}

TEST_F(ExplosionTest, HitsWhileTheBattleStopsDealNothing) {
  TestPlane* me = AddPlane({0, 0, -300});
  TestPlane* enemy = AddPlane({0, 0, 0});
  ProjectileBase* bullet = Launch(kBullet, me, {0, 0, -40}, {0, 0, 1});
  // Launched far from both planes, so it cannot hit anything while the battle is still on.
  ProjectileBase* missile = Launch(kMissile, me, {300, 0, 300}, {0, 0, 1});
  StepFixed();
  gm->battleOn = false;
  // Now 5 units from the enemy, closer than the planes the sphere reaches in the test above, so
  // the battle flag is what prevents the damage.
  missile->transform().SetPosition({0, 0, 5});
  bullet->myDamage->NormalDamage(enemy->planeCollider);
  missile->myDamage->ExplosionDamage();
  EXPECT_EQ(Hp(enemy), 100);
}

TEST_F(ExplosionTest, AMeleeObjectStaysArmedAfterAHit) {
  TestPlane* me = AddPlane({0, 0, -300});
  TestPlane* enemy = AddPlane({0, 0, 0});
  // Holds back waking until the object is complete, so Damage wakes with its collision type set
  // and a collider beside it.
  engine.world().HoldActivation();
  GameObject* ram = GameObject::Create("Ram", &me->transform());
  ram->AddComponent<SphereCollider>()->SetTrigger(true);
  auto* d = ram->AddComponent<Damage>();
  d->collisionType = Damage::CollisionMode::trigger;
  engine.world().ReleaseActivation();
  EXPECT_FALSE(d->myCollider->enabled()) << "off until it has an owner";
  d->AssignOwner(me);
  EXPECT_TRUE(d->myCollider->enabled());
  // A bullet's hit switches its collider off; here the second call must cost the same again and
  // leave the collider on.
  d->NormalDamage(enemy->planeCollider);
  d->NormalDamage(enemy->planeCollider);
  EXPECT_EQ(Hp(enemy), 100 - 2 * d->DamageBase::Damage);
  EXPECT_TRUE(d->myCollider->enabled());
}

TEST_F(ExplosionTest, ABlastPushesTheBodiesInItsRadius) {
  TestPlane* near = AddPlane({10, 0, 0});
  TestPlane* far = AddPlane({80, 0, 0});
  // Brings both planes into the physics world before the blast looks for bodies.
  StepFixed();
  Instantiate(Template::Find(kBlast), {0, 0, 0});
  StepFixed(2);
  EXPECT_GT(near->flight->planebod->velocity().x, 0);
  EXPECT_EQ(far->flight->planebod->velocity(), Vec3::zero);
}

TEST_F(ExplosionTest, ADebrisScatterThrowsItsPiecesAroundItsPosition) {
  // The scatter's template, count, scale and force have to be set before it wakes, so activation
  // waits for them.
  engine.world().HoldActivation();
  GameObject* go = GameObject::Create("Scatter");
  go->transform().SetPosition({100, 50, 0});
  auto* e = go->AddComponent<ExplosionObject>();
  e->Template = Template::Find(kDebrisPiece);
  e->Num = 8;
  e->Scale = 2;
  e->Force = {50, 50, 50};
  engine.world().ReleaseActivation();
  // One frame is enough for the scatter to run, and it keeps the pieces close to where they were
  // made.
  engine.Step(kFrame);
  std::vector<GameObject*> pieces;
  // The scene may hold other bodies, so the pieces are picked out by the name their template gives
  // them.
  for (Rigidbody* b : FindObjectsOfType<Rigidbody>())
    if (b->gameObject()->name == "Debris") pieces.push_back(b->gameObject());
  ASSERT_EQ(pieces.size(), 8u);
  for (GameObject* p : pieces) {
    EXPECT_EQ(p->transform().localScale(), Vector3(2, 2, 2));
    const Vector3 off = p->transform().position() - Vector3(100, 50, 0);
    // The limit of 3 covers the starting offset plus the movement within that single frame.
    EXPECT_LE(Vec3::Magnitude(off), 3) << "within a metre or two, thrown by the force since";
  }
}
}  // namespace
