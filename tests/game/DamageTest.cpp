// The health model: the damage table with armour, bypass, durability and truncation, the
// fire below half health, dying once, and flying into scenery.
#include "WeaponTestKit.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/Damage.h"
#include "weapons/ParticlePool.h"
#include "weapons/ParticlePoolObject.h"

namespace {
// Hits test planes with known damage and checks the armour, health and effects that result. The
// table, fire and death tests call ApplyDamage directly, the scenery test gets its damage from
// flying into a collider, and the last test drives a Damage component's effect without a plane.
// The fixture gives the game manager its fire and death pools before a test body runs, and Burning
// counts a pool's active copies to tell whether an effect is showing. A DamageCase is one table
// row: the hit, the starting armour and the two values left afterwards.
struct DamageCase {
  const char* name;
  int damage;
  float hpMul, armMul, bypass;
  int armDur, armour;
  int expectArmour, expectHealth;
};

// A burst effect for the death and fire pools.
const Template* Flame(const char* name) {
  // SetUp passes two different names, so fire and death have separate templates and can be counted
  // apart.
  return Template::Register(name, [] {
    GameObject* go = GameObject::Create("Flame");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    // With looping off as well, a copy plays one 5-second run and does not start merely by waking
    // up.
    ps->playOnAwake = false;
    ps->duration = 5;
    go->AddComponent<ParticlePoolObject>()->system = ps;
    return go;
  });
}

class DamageTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    // The game manager and the pools belong to the base fixture, so its SetUp has to come first.
    // The cast gives null if the pool found is of another kind.
    gm->fireParticlePool = dynamic_cast<ParticlePool*>(pools->FindOrCreateParticlePool(Flame("test/fire")));
    gm->deathParticlePool = dynamic_cast<ParticlePool*>(pools->FindOrCreateParticlePool(Flame("test/death")));
  }
  static DamageManager& Health(PlaneManager* p) { return *p->damageManager; }
  static size_t Burning(const ParticlePool& pool) {
    size_t n = 0;
    // A pool keeps its idle copies in the list as inactive objects, so the list's size would not
    // say how many effects are showing; empty slots are skipped.
    for (const auto& o : pool.particleSystems)
      if (o && o->isActive) ++n;
    return n;
  }
};

TEST_F(DamageTest, ArmourTakesTheArmourFacingShareAndHealthTheRest) {
  // First row: 20 damage at durability 2 would wear 10 armour points, but there are 4, so the 6
  // missing points come back as 6 * 2 = 12 health. Second row: half of 20 goes straight to health,
  // and the other 10 wears 5 points. Fourth row: 1 / 2 truncates to 0 points. Sixth row: 15 * 0.5
  // = 7.5 costs 7.
  const DamageCase cases[] = {
      {"armour runs out: the leftover share reaches health", 20, 1, 1, 0, 2, 4, 0, 88},
      {"bypass reaches health while armour lasts", 20, 1, 1, 0.5f, 2, 50, 45, 90},
      {"armour absorbs all", 10, 1, 1, 0, 2, 10, 5, 100},
      {"less than one armour point costs nothing", 1, 1, 1, 0, 2, 5, 5, 100},
      {"no armour", 20, 1, 1, 0, 2, 0, 0, 80},
      {"health loss is truncated", 15, 0.5f, 1, 0, 2, 0, 0, 93},
      {"a stronger armour multiplier wears more", 10, 1, 2, 0, 2, 20, 10, 100},
  };
  TestPlane* p = AddPlane();
  for (const DamageCase& c : cases) {
    DamageManager& dm = Health(p);
    // One plane serves the whole table, so health and armour are reset for each row. The lowest
    // health expected is 80 of 100, which keeps fire and death out of these results.
    dm.currHP = dm.maxHP = 100;
    dm.currARM = dm.maxARM = c.armour;
    dm.ArmDur = c.armDur;
    dm.ApplyDamage(c.damage, c.hpMul, c.armMul, c.bypass, nullptr);
    EXPECT_EQ(dm.currARM, c.expectArmour) << c.name;
    EXPECT_EQ(dm.currHP, c.expectHealth) << c.name;
  }
}

TEST_F(DamageTest, ThePlaneCatchesFireOnceBelowHalfItsHealth) {
  TestPlane* p = AddPlane();
  DamageManager& dm = Health(p);
  // Bypass is 0, so the expected 50 also relies on a new plane having 100 health and no armour to
  // absorb the hit.
  dm.ApplyDamage(50, 1, 1, 0, nullptr);
  EXPECT_EQ(dm.currHP, 50);
  EXPECT_EQ(dm.OnFireCount, 0) << "exactly half is not below half";
  EXPECT_EQ(Burning(*gm->fireParticlePool), 0u);
  dm.ApplyDamage(10, 1, 1, 0, nullptr);
  EXPECT_EQ(dm.OnFireCount, 1);
  // An ASSERT, because the next check reads the pool's first entry.
  ASSERT_EQ(Burning(*gm->fireParticlePool), 1u);
  EXPECT_TRUE(gm->fireParticlePool->particleSystems[0]->trans->IsChildOf(&p->vizContainer->transform()))
      << "the fire follows the plane";
  dm.ApplyDamage(10, 1, 1, 0, nullptr);
  EXPECT_EQ(Burning(*gm->fireParticlePool), 1u) << "once per life";
}

TEST_F(DamageTest, APlaneDiesOnceAndLaterHitsChangeNothing) {
  TestPlane* victim = AddPlane({5, 6, 7});
  TestPlane* shooter = AddPlane({0, 0, -100});
  DamageManager& dm = Health(victim);
  dm.ApplyDamage(60, 1, 1, 0, shooter);
  // The first hit leaves 40, already below half, so the plane is burning when this one takes it to
  // -20. Health is not clamped at zero, which lets the third hit show up if it were counted.
  dm.ApplyDamage(60, 1, 1, 0, shooter);
  EXPECT_EQ(dm.currHP, -20);
  EXPECT_EQ(victim->respawns, 1);
  EXPECT_FALSE(victim->Active);
  EXPECT_FALSE(victim->vizContainer->activeSelf());
  EXPECT_FALSE(victim->planeCollider->enabled());
  EXPECT_EQ(dm.OnFireCount, 0) << "the fire ends with the life";
  ASSERT_EQ(Burning(*gm->deathParticlePool), 1u);
  EXPECT_EQ(gm->deathParticlePool->particleSystems[0]->trans->position(), Vector3(5, 6, 7));

  dm.ApplyDamage(60, 1, 1, 0, shooter);
  EXPECT_EQ(dm.currHP, -20);
  EXPECT_EQ(victim->respawns, 1);
  EXPECT_EQ(Burning(*gm->deathParticlePool), 1u);
}

TEST_F(DamageTest, FlyingIntoSceneryCostsTenAndMakesAComputerPilotSteerAway) {
  GameObject* rock = GameObject::Create("Rock");
  rock->tag = "Scene";
  rock->layer = 8;
  rock->transform().SetPosition({0, 0, 30});
  // The rock spans x from -20 to 20 with its near face at z = 28; the shed spans 40 to 80, so each
  // plane meets one obstacle.
  rock->AddComponent<BoxCollider>()->SetSize({40, 40, 4});
  GameObject* shed = GameObject::Create("Shed");  // untagged: no harm
  shed->transform().SetPosition({60, 0, 30});
  shed->AddComponent<BoxCollider>()->SetSize({40, 40, 4});

  TestPilot* pilot = AddPlane<TestPilot>({0, 0, 0});
  TestPlane* player = AddPlane({60, 0, 0});
  // Without armour the whole cost of 10 shows up in health.
  Health(pilot).currARM = 0;
  pilot->flight->planebod->SetVelocity({0, 0, 60});
  player->flight->planebod->SetVelocity({0, 0, 60});
  Run(1);
  EXPECT_EQ(Health(pilot).currHP, 90);
  EXPECT_EQ(pilot->steers, 1);
  EXPECT_EQ(Health(player).currHP, 100);

  // Still within the rock's width, and 48 units from its near face, so this time the player hits
  // the tagged object.
  player->transform().SetPosition({-14, 0, -20});  // clear of the pilot
  player->flight->planebod->SetVelocity({0, 0, 60});
  Health(player).currARM = 10;
  Run(1);
  EXPECT_EQ(Health(player).currARM, 5) << "armour first";
  EXPECT_EQ(Health(player).currHP, 100);
  EXPECT_FALSE(Health(player).isAI) << "no pilot to steer";
}

TEST_F(DamageTest, AHitWhileTheLastHitsEffectStillPlaysStartsTheEffectOver) {
  GameObject* shot = GameObject::Create("Shot");
  auto* d = shot->AddComponent<Damage>();
  auto* sparks = GameObject::Create("Sparks", &shot->transform())->AddComponent<ParticleSystem>();
  sparks->loop = false;
  sparks->playOnAwake = false;
  sparks->duration = 1;
  // No steady emission, so the particle count comes from the burst alone.
  sparks->emissionRateOverTime = 0;
  sparks->bursts = {ParticleBurst{0, 10}};
  d->Effect = sparks;
  engine.Step(kFrame);

  d->Active(true);
  // Takes the effect well past its start, so the later reading below 0.05 can come only from a
  // restart.
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  ASSERT_TRUE(sparks->isPlaying());
  ASSERT_GT(sparks->time(), 0.3f);
  d->Active(true);
  EXPECT_LT(sparks->time(), 0.05f) << "the second hit shows its effect from the start";
  engine.Step(kFrame);
  // Exactly 10 means the first burst was cleared; 20 would mean both were alive together.
  EXPECT_EQ(sparks->particleCount(), 10) << "with its own burst";
}
}  // namespace
