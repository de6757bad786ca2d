// Cluster bombs: the sub-launch once per end for the dropping plane, the pieces scattered by
// each explosion, and the spent pieces going back to their pool.
#include "WeaponTestKit.h"
#include "weapons/ClusterDamage.h"
#include "weapons/MoverClusterBomb.h"

namespace {
using namespace ProjectileTemplates;

// Drops cluster bombs from a launcher on a plane and follows what each one leaves behind: bomblets
// fired by the bomb's own sub-launcher, and pieces scattered by its damage component. The two come
// from separate pools, so the tests count them separately, bomblets with Flying and pieces with
// PiecesOut. Drop must come first, since it supplies the live bomb whose end is then brought on by
// lifetime or by contact.
class ClusterTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    me = AddPlane({0, 200, -600});
    bay = Launcher(me, kClusterBomb, [](WeaponLauncher& l) {
      l.FireRate = 1;
      l.Ammo = l.AmmoMax = 2;
    });
    engine.Step(kFrame);  // the bombs' own sub-launchers settle
  }
  // Finds the new bomb by comparing the flying projectiles before and after the shot, as earlier
  // ones may still be in the air. Gives null when nothing new was fired or it is not a cluster
  // bomb.
  MoverClusterBomb* Drop() {
    Run(1.1f);  // past the fire-rate gate
    std::vector<ProjectileBase*> before = Flying(*bay->myBulletPool);
    bay->Shoot();
    for (ProjectileBase* p : Flying(*bay->myBulletPool))
      if (std::find(before.begin(), before.end(), p) == before.end()) return dynamic_cast<MoverClusterBomb*>(p);
    return nullptr;
  }
  KorvelObjectPool::Pool* Pieces() { return pools->FindOrCreateMisslePool(Template::Find(kClusterPiece)); }
  size_t PiecesOut() {
    // Copies in use stay children of the pool root, so those out are all children minus the free
    // ones: 12 children with 5 free means 7 out.
    KorvelObjectPool::Pool* p = Pieces();
    return p->poolRoot->children().size() - p->freeObjects.Count();
  }

  TestPlane* me = nullptr;
  WeaponLauncher* bay = nullptr;
};

TEST_F(ClusterTest, ABombEndingByLifetimeFiresItsSubLauncherOnceForTheDroppingPlane) {
  MoverClusterBomb* bomb = Drop();
  ASSERT_TRUE(bomb);
  WeaponLauncher* sub = bomb->subLauncher;
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Owner.get(), me) << "handed over at launch";
  MisslePool* bomblets = sub->myBulletPool;
  ASSERT_TRUE(bomblets);
  const int ammo = sub->Ammo;

  Run(bomb->Lifetime + 0.1f);
  ASSERT_FALSE(bomb->isActive);
  EXPECT_EQ(sub->Ammo, ammo - 1) << "one shot";
  const std::vector<ProjectileBase*> out = Flying(*bomblets);
  EXPECT_EQ(out.size(), static_cast<size_t>(sub->NumBullet));
  for (ProjectileBase* b : out) EXPECT_EQ(b->Owner.get(), me) << "the bomblets credit the shooter";
  EXPECT_EQ(PiecesOut(), static_cast<size_t>(dynamic_cast<ClusterDamage*>(bomb->myDamage)->clusterCount));
  EXPECT_EQ(sub->Owner.get(), nullptr);

  // The bomb has already ended and given up its owner, so ending it a second time must not spend
  // another round.
  pools->RecycleAll();  // a reset ends every copy again
  EXPECT_EQ(sub->Ammo, ammo - 1) << "an idle bomb launches nothing";
}

TEST_F(ClusterTest, ABombSetOffByContactScattersTwoSetsOfPiecesAndFiresOnce) {
  TestPlane* enemy = AddPlane({0, 200, 400});
  MoverClusterBomb* bomb = Drop();
  ASSERT_TRUE(bomb);
  const int ammo = bomb->subLauncher->Ammo;
  auto* d = dynamic_cast<ClusterDamage*>(bomb->myDamage);
  // Called directly, so the bomb need not fly to the enemy. Contact makes two explosions but ends
  // the bomb once, hence two sets of pieces and a single sub-launch.
  d->ProcessCollision(enemy->planeCollider);
  EXPECT_FALSE(bomb->isActive);
  EXPECT_EQ(PiecesOut(), 2u * static_cast<size_t>(d->clusterCount)) << "one set with each explosion";
  EXPECT_EQ(bomb->subLauncher->Ammo, ammo - 1);
}

TEST_F(ClusterTest, SpentPiecesGoBackOnceTheirEffectHasPlayedSoThePoolStopsGrowing) {
  size_t copies = 0;
  for (int i = 0; i < 4; ++i) {
    MoverClusterBomb* bomb = Drop();
    ASSERT_TRUE(bomb);
    Run(bomb->Lifetime + 0.1f);
    ASSERT_GT(PiecesOut(), 0u);
    Run(1.0f);  // a piece's effect plays 0.6 s
    EXPECT_EQ(PiecesOut(), 0u) << "drop " << i;
    // The first drop sets the pool's size; the later drops must reuse those copies, so the count
    // has to be the same at the end.
    if (i == 0) copies = Pieces()->poolRoot->children().size();
  }
  EXPECT_EQ(Pieces()->poolRoot->children().size(), copies);
}
}  // namespace
