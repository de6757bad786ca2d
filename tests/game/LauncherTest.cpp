// Launchers: the fire-rate and ammunition gates, the reload with the HUD's fill, lock growth
// and decay, the best target, headset auto-fire, muzzles in turn, and the pre-fill of the
// projectile pool.
#include <algorithm>
#include <string>

#include "WeaponTestKit.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "ui/HudUI.h"
#include "weapons/Damage.h"
#include "weapons/MoverBullet.h"
#include "weapons/WeaponController.h"

namespace {
using namespace ProjectileTemplates;

// A shot with a chosen flight time and hit-effect time.
const Template* Shot(const std::string& name, float lifetime, float fx) {
  // The lambda captures both times by value, so the registered factory still holds them after Shot
  // has returned.
  return Template::Register(name, [lifetime, fx] {
    GameObject* go = GameObject::Create("Shot");
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    go->AddComponent<SphereCollider>();
    go->AddComponent<MoverBullet>()->Lifetime = lifetime;
    auto* effect = GameObject::Create("Effect", &go->transform())->AddComponent<ParticleSystem>();
    effect->loop = false;
    effect->playOnAwake = false;
    effect->duration = fx;
    go->AddComponent<Damage>()->Effect = effect;
    return go;
  });
}

// Fixture for launchers that are driven by hand. The tests call Shoot, UpdateTarget or TryVRShoot
// directly and move the match clock with engine.Step, so each one decides how many frames pass
// between two checks.
class LauncherTest : public WeaponFixture {
 protected:
  // Fires every frame for `seconds` of match time and returns the match times of the shots.
  std::vector<float> FireEveryFrame(WeaponLauncher* l, float seconds) {
    std::vector<float> shots;
    // The end is fixed on the match clock before the loop. Step inside the loop moves that clock
    // on; without it the loop would not end.
    const float end = GameManager::globalTime + seconds;
    while (GameManager::globalTime < end) {
      // A shot is recognised by its trace: a Shoot that passes the gates moves nextFireTime, a
      // refused one leaves it as it was.
      const float before = l->nextFireTime;
      l->Shoot();
      if (l->nextFireTime != before) shots.push_back(GameManager::globalTime);
      engine.Step(kFrame);
    }
    return shots;
  }
};

TEST_F(LauncherTest, ShotsOfOneLauncherAreMoreThanTwiceTheFireRateApart) {
  WeaponLauncher* gun = Launcher(AddPlane(), kBullet, [](WeaponLauncher& l) {
    l.FireRate = 0.1f;
    // More than ten shots are wanted, and a magazine of ten would run dry on the way; the reload
    // pause would then break the upper bound on the gap.
    l.InfinityAmmo = true;
  });
  const std::vector<float> shots = FireEveryFrame(gun, 3);
  // Three seconds at a gap just above 0.2 s leave room for about 14 shots. Twelve allows for each
  // gap being stretched to the next frame, and also proves that the loop below has gaps to check.
  ASSERT_GE(shots.size(), 12u);
  for (size_t i = 1; i < shots.size(); ++i) {
    // The gate is strict: with FireRate 0.1 a gap of exactly 0.2 s is still too short. Shoot is
    // tried once a frame, so a shot can come at most one frame late; the 1e-4 absorbs float
    // rounding.
    EXPECT_GT(shots[i] - shots[i - 1], 0.2f) << "shot " << i;
    EXPECT_LT(shots[i] - shots[i - 1], 0.2f + kFrame + 1e-4f) << "the first frame past the gate fires";
  }
}

TEST_F(LauncherTest, TheTenthShotEmptiesTheLauncherAndTheReloadFillsTheButtonOverReloadTime) {
  auto* hud = GameObject::Create("Hud")->AddComponent<HudUI>();
  hud->mainWeapon.fillBar = GameObject::Create("Fill")->AddComponent<Image>();
  // A FireRate of 0.005 puts the gate at 0.01 s, so the magazine empties quickly and the time
  // measured later is the reload's.
  WeaponLauncher* gun = Launcher(AddPlane(), kBullet, [](WeaponLauncher& l) { l.FireRate = 0.005f; });
  gun->AttachPlayerWeaponButton(&hud->mainWeapon);

  int shots = 0;
  // The limit of 20 ends the loop if shots go on without Ammo reaching 0; the count of ten is
  // checked afterwards.
  while (gun->Ammo > 0 && shots < 20) {
    const float before = gun->nextFireTime;
    gun->Shoot();
    // Time moves on only after a refused shot. The tenth shot therefore leaves the loop in its own
    // frame, which is why Reloading can still be false below and turns true with the next Step.
    if (gun->nextFireTime != before) ++shots;
    else engine.Step(kFrame);
  }
  ASSERT_EQ(shots, 10);
  EXPECT_EQ(gun->Ammo, 0);
  EXPECT_FALSE(gun->Reloading);

  engine.Step(kFrame);
  ASSERT_TRUE(gun->Reloading) << "the next frame starts the reload";
  // Both values are taken before the loop: the match time at which the reload began, and the gate
  // left by the tenth shot, which must not move while the reload runs.
  const float began = gun->reloadTimeTemp;
  const float dry = gun->nextFireTime;
  std::vector<float> fills;
  while (gun->Reloading) {
    gun->Shoot();
    EXPECT_EQ(gun->nextFireTime, dry) << "no shot while reloading";
    engine.Step(kFrame);
    // The fill is read after Step, so the last sample comes from the frame that ended the reload.
    // That is why the final value can be expected to be full.
    fills.push_back(hud->mainWeapon.fillBar->fillAmount);
  }
  EXPECT_EQ(gun->Ammo, 10);
  EXPECT_GE(GameManager::globalTime - began, 1.0f - 1e-4f);
  EXPECT_LT(GameManager::globalTime - began, 1.0f + kFrame + 1e-4f);
  // One second of reload must give at least 50 samples. Being an ASSERT, it also stops the test
  // before front() and back() could be called on an empty vector.
  ASSERT_GE(fills.size(), 50u);
  EXPECT_LT(fills.front(), 0.05f);
  EXPECT_GE(fills.back(), 1.0f - 1e-4f);
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
}

TEST_F(LauncherTest, EndlessAmmunitionFiresBelowZeroWhileItsReloadRuns) {
  WeaponLauncher* gun = Launcher(AddPlane(), kBullet, [](WeaponLauncher& l) {
    l.InfinityAmmo = true;
    l.Ammo = l.AmmoMax = 2;
    // The reload is longer than the 1.5 s of firing, so it is still running at the end. With two
    // rounds in the magazine, six shots prove that firing went on past empty.
    l.ReloadTime = 5;
  });
  const std::vector<float> shots = FireEveryFrame(gun, 1.5f);
  EXPECT_GE(shots.size(), 6u);
  EXPECT_LT(gun->Ammo, 0);
  EXPECT_TRUE(gun->Reloading);
}

TEST_F(LauncherTest, LockGrowsInTheConeDecaysOutsideItAndStaysWithinZeroAndOne) {
  TestPlane* me = AddPlane();
  TestPlane* enemy = AddPlane({0, 0, 150});
  WeaponLauncher* rack = Launcher(me, kMissile, [](WeaponLauncher& l) { l.doTargetLock = true; });
  rack->AssignTargetTeam({Ref<PlaneManager>(enemy)});
  // No engine step runs in this test, so the frame time is set by hand and each UpdateTarget call
  // counts as 0.1 s.
  GameManager::globalDeltaTime = 0.1f;  // the lock measures with the frame time
  WeaponLauncher::TargetPlane& t = rack->possibleTargets[0];

  rack->UpdateTarget();
  EXPECT_NEAR(t.lockAmount, 0.1f * 0.5f * 1.5f, 1e-5f);
  // At 0.075 a call the lock needs 14 calls to pass 1; thirty show that it is held there.
  for (int i = 0; i < 30; ++i) rack->UpdateTarget();
  EXPECT_FLOAT_EQ(t.lockAmount, 1);

  enemy->transform().SetPosition({0, 0, -150});  // behind
  rack->UpdateTarget();
  EXPECT_NEAR(t.lockAmount, 1 - 0.1f * 0.25f, 1e-5f);
  // Decay is slower than growth, 0.025 a call, so 40 calls bring 1 down to 0 and the other 20
  // would go negative without the lower limit.
  for (int i = 0; i < 60; ++i) rack->UpdateTarget();
  EXPECT_FLOAT_EQ(t.lockAmount, 0);

  enemy->transform().SetPosition({0, 0, 250});  // ahead, out of range
  rack->UpdateTarget();
  EXPECT_FLOAT_EQ(t.lockAmount, 0);
  enemy->transform().SetPosition({0, 0, 150});
  rack->UpdateTarget();
  EXPECT_NEAR(t.lockAmount, 0.075f, 1e-5f) << "back in the cone it gains from 0";

  // Five more calls at 0.075 bring the lock to about 0.45. A single decay step would leave about
  // 0.425, so reaching 0 in one call shows that an inactive plane is reset and not faded.
  for (int i = 0; i < 5; ++i) rack->UpdateTarget();
  enemy->Active = false;
  rack->UpdateTarget();
  EXPECT_FLOAT_EQ(t.lockAmount, 0) << "a dead or frozen plane drops to 0";
}

// Two planes with locks written in directly, so that the choice is tested apart from the growth of
// the lock.
struct BestCase {
  const char* name;
  Vector3 a, b;
  float lockA, lockB;
  bool requireLock;
  int expected;  // 0 for a, 1 for b, -1 for none
};

// Offsets are seen from a launcher looking along +z. For {5, 0, 100} the dot is about 0.999, for
// {20, 0, 100} about 0.981, so the first wins. {10, 0, 100} and {-10, 0, 100} both give 0.995, and
// list order decides.
TEST_F(LauncherTest, TheBestTargetIsTheMostNearlyAheadWithTiesToTheEarlierPlane) {
  const BestCase cases[] = {
      {"larger dot wins", {20, 0, 100}, {5, 0, 100}, 1, 1, true, 1},
      {"tie goes to the earlier entry", {10, 0, 100}, {-10, 0, 100}, 1, 1, true, 0},
      {"only fully locked planes count", {20, 0, 100}, {0, 0, 100}, 1, 0.99f, true, 0},
      {"no lock needed", {20, 0, 100}, {0, 0, 100}, 0, 0, false, 1},
      {"a plane exactly behind is never chosen", {0, 0, -100}, {0, 0, -50}, 1, 1, true, -1},
  };
  TestPlane* me = AddPlane();
  TestPlane* a = AddPlane();
  TestPlane* b = AddPlane();
  WeaponLauncher* rack = Launcher(me, kMissile, [](WeaponLauncher& l) { l.doTargetLock = true; });
  rack->AssignTargetTeam({Ref<PlaneManager>(a), Ref<PlaneManager>(b)});
  for (const BestCase& c : cases) {
    a->transform().SetPosition(c.a);
    b->transform().SetPosition(c.b);
    rack->possibleTargets[0].lockAmount = c.lockA;
    rack->possibleTargets[1].lockAmount = c.lockB;
    const WeaponLauncher::TargetPlane* best = rack->FindBestTarget(c.requireLock);
    // Turns the returned pointer into an index; a null result matches neither entry and becomes
    // -1.
    const int got = best == &rack->possibleTargets[0] ? 0 : best == &rack->possibleTargets[1] ? 1 : -1;
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // The last case left both locks at 1, and b is put dead ahead. Being inactive is thus the one
  // reason for it to lose to a.
  b->Active = false;
  a->transform().SetPosition({30, 0, 100});
  b->transform().SetPosition({0, 0, 100});
  EXPECT_EQ(rack->FindBestTarget(true), &rack->possibleTargets[0]) << "an inactive plane is passed over";
}

TEST_F(LauncherTest, OnlyAFullyLockedPlaneBecomesTheProjectilesTarget) {
  TestPlane* me = AddPlane();
  TestPlane* enemy = AddPlane({0, 0, 150});
  // The locking and the plain launcher below use the same template, so watching this one pool
  // finds the shots of both.
  MisslePool* pool = PoolOf(kMissile);
  auto targetOfNextShot = [&](WeaponLauncher* rack) -> PlaneManager* {
    engine.Step(0.3f);  // past the fire-rate gate
    // The new projectile is the one that was not flying before the shot. Earlier missiles may
    // still be in the air and must not be mistaken for it.
    std::vector<ProjectileBase*> before = Flying(*pool);
    rack->Shoot();
    for (ProjectileBase* p : Flying(*pool))
      if (std::find(before.begin(), before.end(), p) == before.end()) return p->Target.get();
    // A null target is also a valid answer, so a shot that never left has to be reported
    // separately.
    ADD_FAILURE() << "no shot";
    return nullptr;
  };
  WeaponLauncher* locking = Launcher(me, kMissile, [](WeaponLauncher& l) { l.doTargetLock = true; });
  locking->AssignTargetTeam({Ref<PlaneManager>(enemy)});
  // The helper steps 0.3 s before it fires. Even if the lock grows in that step by 0.3 * 0.5 * 1.5
  // = 0.225, it reaches 0.825 and stays short of 1.
  locking->possibleTargets[0].lockAmount = 0.6f;
  EXPECT_EQ(targetOfNextShot(locking), nullptr) << "not yet fully locked: unguided";
  locking->possibleTargets[0].lockAmount = 1;
  EXPECT_EQ(targetOfNextShot(locking), enemy);

  WeaponLauncher* plain = Launcher(me, kMissile);
  plain->AssignTargetTeam({Ref<PlaneManager>(enemy)});
  // The lock is full here, so the missing target comes from doTargetLock being left off.
  plain->possibleTargets[0].lockAmount = 1;
  EXPECT_EQ(targetOfNextShot(plain), nullptr) << "a launcher that does not lock guides nothing";
}

TEST_F(LauncherTest, HeadsetAutoFireShootsOnlyAtAPlaneInTheAimCone) {
  TestPlane* me = AddPlane();
  TestPlane* enemy = AddPlane({100, 0, 100});  // 45 degrees off: dot 0.71 < 0.83
  WeaponLauncher* gun = Launcher(me, kBullet);
  gun->AssignTargetTeam({Ref<PlaneManager>(enemy)});
  // Waits out the fire-rate gate first, so that the refusal below is due to the aim.
  engine.Step(0.3f);
  EXPECT_FALSE(gun->TryVRShoot());
  EXPECT_EQ(gun->Ammo, 10);

  enemy->transform().SetPosition({10, 0, 100});
  EXPECT_TRUE(gun->TryVRShoot());
  EXPECT_EQ(gun->Ammo, 9);

  WeaponLauncher* rack = Launcher(me, kMissile, [](WeaponLauncher& l) { l.doTargetLock = true; });
  rack->AssignTargetTeam({Ref<PlaneManager>(enemy)});
  engine.Step(0.3f);
  rack->possibleTargets[0].lockAmount = 0.5f;
  // The result tells whether a plane is in the aim cone, not whether a shot left; Ammo shows the
  // shot.
  EXPECT_TRUE(rack->TryVRShoot()) << "aimed, waiting for the lock";
  EXPECT_EQ(rack->Ammo, 10);
  rack->possibleTargets[0].lockAmount = 1;
  EXPECT_TRUE(rack->TryVRShoot());
  EXPECT_EQ(rack->Ammo, 9);
}

TEST_F(LauncherTest, ProjectilesLeaveTheMuzzlesInTurn) {
  TestPlane* me = AddPlane();
  WeaponLauncher* gun = Launcher(me, kBullet, [](WeaponLauncher& l) {
    // Muzzle 0 sits at x = -3 and muzzle 1 at x = 3, so the sign of a projectile's x tells which
    // one it came from.
    for (float x : {-3.0f, 3.0f}) {
      GameObject* m = GameObject::Create("Muzzle", &l.transform());
      m->transform().SetLocalPosition({x, 0, 2});
      l.LauncherMuzzle.push_back(&m->transform());
    }
    l.NumBullet = 3;
    // Without spread the projectiles keep to the line of their muzzle, which the checks on x rely
    // on.
    l.Spread = 0;
  });
  MisslePool* pool = PoolOf(kBullet);
  engine.Step(0.3f);
  gun->Shoot();
  int left = 0, right = 0;
  for (ProjectileBase* p : Flying(*pool)) (p->transform().position().x < 0 ? left : right) += 1;
  EXPECT_EQ(left, 2) << "muzzles 0, 1, 0";
  EXPECT_EQ(right, 1);
  EXPECT_EQ(gun->lastMuzzleFired, 1) << "the next shot starts at muzzle 1";

  engine.Step(0.3f);  // the first three have flown on
  gun->NumBullet = 1;
  std::vector<ProjectileBase*> before = Flying(*pool);
  gun->Shoot();
  for (ProjectileBase* p : Flying(*pool)) {
    if (std::find(before.begin(), before.end(), p) != before.end()) continue;
    // No frame has run since Shoot, so the new projectile is still at its muzzle.
    EXPECT_NEAR(p->transform().position().x, 3, 1e-4f);
  }
  EXPECT_EQ(gun->lastMuzzleFired, 0);
}

// One launcher set-up and the number of projectiles its pool should hold before a shot is fired.
struct PrefillCase {
  const char* name;
  float lifetime, fx, fireRate, reloadTime;
  int ammoMax;
  bool infinity;
  int expected;
};

// The rounds in flight come to (lifetime + fx) / fireRate, rounded, plus one: (2 + 1) / 0.5 + 1 =
// 7, on top of a magazine of 10 gives 17. In the rounding case 0.25 / 0.1 = 2.5 becomes 3, and
// plus one makes 4.
TEST_F(LauncherTest, ThePoolIsPreFilledFromFireRateLifetimeAndAmmunition) {
  const PrefillCase cases[] = {
      {"lifetime beyond the reload adds the rounds in flight", 2, 1, 0.5f, 1, 10, false, 17},
      {"endless ammunition: only the rounds in flight", 2, 1, 0.5f, 1, 10, true, 7},
      {"a short flight needs the magazine only", 0.5f, 0.2f, 0.1f, 1, 10, false, 10},
      {"a half rounds up", 0.25f, 0, 0.1f, 1, 10, true, 4},
  };
  int i = 0;
  for (const PrefillCase& c : cases) {
    // A fresh template name for each case gives it a pool of its own; under a shared name the
    // counts would add up, as the last check shows.
    const Template* t = Shot("test/prefill_" + std::to_string(i++), c.lifetime, c.fx);
    WeaponLauncher* l = Launcher(AddPlane(), t->name().c_str(), [&](WeaponLauncher& w) {
      w.FireRate = c.fireRate;
      w.ReloadTime = c.reloadTime;
      w.Ammo = w.AmmoMax = c.ammoMax;
      w.InfinityAmmo = c.infinity;
    });
    EXPECT_EQ(static_cast<int>(l->myBulletPool->missles.size()), c.expected) << c.name;
  }
  const Template* shared = Shot("test/prefill_shared", 2, 1);
  // ReloadTime and ammunition keep their defaults, which match the first case, so each launcher
  // adds 17.
  for (int k = 0; k < 2; ++k) Launcher(AddPlane(), shared->name().c_str(), [](WeaponLauncher& w) { w.FireRate = 0.5f; });
  EXPECT_EQ(PoolOf(shared->name().c_str())->missles.size(), 34u) << "launchers sharing a template each add theirs";
}

TEST_F(LauncherTest, TheControllerGivesHudButtonsToTheFirstTwoLaunchersAndFiresByIndex) {
  auto* hud = GameObject::Create("Hud")->AddComponent<HudUI>();
  TestPlane* me = AddPlane();
  auto* controller = me->gameObject()->AddComponent<WeaponController>();
  // The position in WeaponLists decides both which button a launcher gets and which index fires
  // it.
  for (int i = 0; i < 3; ++i) controller->WeaponLists.push_back(Launcher(me, kBullet));
  controller->AttachButtons();
  EXPECT_EQ(controller->WeaponLists[0]->myWeaponButton, &hud->mainWeapon);
  EXPECT_EQ(controller->WeaponLists[1]->myWeaponButton, &hud->secondWeapon);
  EXPECT_EQ(controller->WeaponLists[2]->myWeaponButton, nullptr);

  controller->AssignTargetTag("Ally");
  for (WeaponLauncher* l : controller->WeaponLists) EXPECT_EQ(l->TargetTag, "Ally");
  engine.Step(0.3f);
  controller->LaunchWeapon(1);
  EXPECT_EQ(controller->WeaponLists[0]->Ammo, 10);
  EXPECT_EQ(controller->WeaponLists[1]->Ammo, 9);
  controller->LaunchWeapon(7);  // no such launcher: nothing
}
}  // namespace
