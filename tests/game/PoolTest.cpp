// Object pools: handing out and taking back, the projectile drive with a small test
// projectile, and the effect pool.
#include <algorithm>
#include <optional>
#include <set>

#include "ProgressTestKit.h"
#include "game/ArenaManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/MisslePool.h"
#include "weapons/ParticlePool.h"
#include "weapons/ParticlePoolObject.h"
#include "weapons/ProjectileBase.h"

namespace {
// Flies nowhere; counts what the pool asks of it. A missile waits out its hit effect.
class TestProjectile : public ProjectileBase {
 public:
  bool missile = false;
  float fxStartTime = 0;
  int moves = 0, ends = 0, pauses = 0;
  bool lastResume = false;

  // Puts the copy into the flying state that UpdateMissles looks for. The start time is read from
  // GameManager::globalTime, so a test that needs exact times sets that clock before it launches.
  void Launch(float lifetime) {
    myOpo = GetComponent<KorvelObjectPoolObject>();
    Lifetime = lifetime;
    startTime = GameManager::globalTime;
    isActive = true;
    isPaused = false;
    playingFX = false;
  }
  void Move() override {
    ++moves;
    MoveLog().push_back(this);
  }
  // One log shared by all projectiles, so the order of moves across copies can be seen. It
  // outlives a single test, so a test clears it just before the update it wants to examine.
  static std::vector<const TestProjectile*>& MoveLog() {
    static std::vector<const TestProjectile*> log;
    return log;
  }
  // Leaves the copy inactive but with playingFX set. That pair means "ended, not yet given back",
  // and a later UpdateMissles takes such a copy back to the free list.
  void EndLifetime() override {
    ++ends;
    isActive = false;
    PauseFlight(true, false);
    playingFX = true;
    fxStartTime = GameManager::globalTime;
  }
  void PauseFlight(bool pause, bool resume) override {
    if (pause) ++pauses;
    isPaused = pause;
    lastResume = resume;
  }
  // No value means there is no effect to wait for, so a bullet goes back in the update after it
  // ended. A missile gives the time its effect began, and the pool holds it until fxDuration has
  // passed from then.
  std::optional<float> HitEffectStart() const override {
    return missile ? std::optional<float>(fxStartTime) : std::nullopt;
  }
};

const Template* BulletTemplate() {
  // The static registers the template once; later calls return the same pointer, which is what
  // lets repeated requests find the same pool.
  static const Template* t = Template::Register("test/bullet", [] {
    GameObject* go = GameObject::Create("Bullet");
    go->AddComponent<TestProjectile>();
    return go;
  });
  return t;
}

const Template* CrateTemplate() {
  static const Template* t = Template::Register("test/crate", [] { return GameObject::Create("Crate"); });
  return t;
}

// A short burst that stops by itself after `duration` once its particles are gone.
const Template* SparkTemplate() {
  static const Template* t = Template::Register("test/spark", [] {
    GameObject* go = GameObject::Create("Spark");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without looping the system comes to a stop, which is the sign for the pool to take the copy
    // back. With playOnAwake off, idle copies in the pool stay silent until they are spawned.
    ps->loop = false;
    ps->playOnAwake = false;
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    ps->emissionRateOverTime = 50;
    auto* o = go->AddComponent<ParticlePoolObject>();
    // The pool object reaches its particle system through this pointer, so it is linked while the
    // template's object is built.
    o->system = ps;
    return go;
  });
  return t;
}

class PoolTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    // The game is started before the pool manager is made, so the tests can use both gm and pools
    // from their first line.
    Start();
    pools = GameObject::Create("Pools")->AddComponent<KorvelObjectPool>();
  }
  // The cast holds only while the first request for this template asks for a missile pool: a
  // template keeps the kind of pool it was first given, whatever a later call asks for.
  MisslePool* Bullets() { return static_cast<MisslePool*>(pools->FindOrCreateMisslePool(BulletTemplate())); }
  static TestProjectile* Projectile(KorvelObjectPoolObject* o) { return o->GetComponent<TestProjectile>(); }
  // The free list front to back.
  static std::vector<KorvelObjectPoolObject*> Free(const KorvelObjectPool::Pool& p) {
    std::vector<KorvelObjectPoolObject*> out;
    for (PoolNode* n = p.freeObjects.First(); n; n = n->next) out.push_back(n->value);
    return out;
  }
  // Counts the copies under the pool's root, idle or handed out, since SpawnObject leaves a copy
  // parented there. An effect attached to another object would not be counted.
  static size_t Copies(const KorvelObjectPool::Pool& p) { return p.poolRoot->children().size(); }

  KorvelObjectPool* pools = nullptr;
};

TEST_F(PoolTest, AFilledPoolKeepsItsLastIdleCopyAndGrowsInstead) {
  KorvelObjectPool::Pool* pool = pools->FindOrCreatePool(CrateTemplate());
  EXPECT_EQ(pool->poolRoot->gameObject()->name, "test/crate_Pool");
  EXPECT_EQ(pool->poolRoot->parent(), nullptr);
  pool->InstantiateCount(3);
  ASSERT_EQ(Copies(*pool), 3u);
  const std::vector<KorvelObjectPoolObject*> filled = Free(*pool);
  for (auto* o : filled) EXPECT_EQ(o->transform().position(), KorvelObjectPool::poolLocation);

  // Two requests take the first two of three idle copies. The third finds one idle copy left,
  // leaves it in the list and makes a new one, so the pool holds four copies while filled[2] still
  // waits.
  KorvelObjectPoolObject* a = pool->SpawnObject();
  KorvelObjectPoolObject* b = pool->SpawnObject();
  EXPECT_EQ(a, filled[0]);
  EXPECT_EQ(b, filled[1]);
  KorvelObjectPoolObject* c = pool->SpawnObject();
  EXPECT_EQ(Copies(*pool), 4u) << "the third request made a fourth copy";
  EXPECT_EQ(std::count(filled.begin(), filled.end(), c), 0);
  EXPECT_EQ(c->owner, pool);
  EXPECT_EQ(Free(*pool), std::vector<KorvelObjectPoolObject*>{filled[2]});

  // A copy given back is the next one out while another waits with it.
  pools->Recycle(a->gameObject());
  EXPECT_EQ(a->transform().position(), KorvelObjectPool::poolLocation);
  // The free list is now a, then filled[2]. With two waiting, the front one may go out; with a
  // alone, the request would have made another copy.
  EXPECT_EQ(pool->SpawnObject(), a);
}

TEST_F(PoolTest, NoFillMeansANewCopyForEveryRequest) {
  KorvelObjectPool::Pool* pool = pools->FindOrCreatePool(CrateTemplate());
  pool->InstantiateCount(0);
  // Zero and negative counts are accepted and create nothing, so the pool is still empty when the
  // first copy is requested.
  pool->InstantiateCount(-2);
  EXPECT_EQ(Copies(*pool), 0u);
  // A copy handed out twice would collapse into one entry here and leave the set smaller than
  // three.
  std::set<KorvelObjectPoolObject*> seen;
  for (int i = 0; i < 3; ++i) seen.insert(pool->SpawnObject());
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Copies(*pool), 3u);
}

TEST_F(PoolTest, GivingBackTwiceOrFromAUsersListNeverListsACopyTwice) {
  KorvelObjectPool::Pool* pool = pools->FindOrCreatePool(CrateTemplate());
  pool->InstantiateCount(4);
  KorvelObjectPoolObject* a = pool->SpawnObject();
  pools->Recycle(a, nullptr);
  // Four idle, one out, one back makes four. The second call finds the copy already in the free
  // list and changes nothing.
  pools->Recycle(a, nullptr);
  EXPECT_EQ(pool->freeObjects.Count(), 4u);

  // A user keeps its live copies in its own list: the one node moves between the lists.
  PoolList live;
  KorvelObjectPoolObject* b = pool->SpawnObject();
  // The copy carries its own list node, so being in the user's list and in the free list at once
  // is impossible. RecycleObject leaves a node that another list holds; Recycle with that list
  // unlinks it first and then puts it at the front of the free list.
  live.AddLast(b->pool);
  pool->RecycleObject(b);
  EXPECT_EQ(pool->freeObjects.Count(), 3u) << "still in the user's list: left there";
  pools->Recycle(b->gameObject(), &live);
  EXPECT_EQ(live.Count(), 0u);
  EXPECT_EQ(pool->freeObjects.First()->value, b);
  EXPECT_EQ(pool->freeObjects.Count(), 4u);
}

TEST_F(PoolTest, TheFirstRequestFixesAPoolsKindAndRootName) {
  KorvelObjectPool::Pool* plain = pools->FindOrCreatePool(SparkTemplate());
  // The pool already exists as a plain one, so the request for a particle pool returns it
  // unchanged and particlePools stays empty. A caller that casts the result has to be sure of the
  // kind.
  EXPECT_EQ(pools->FindOrCreateParticlePool(SparkTemplate()), plain);
  EXPECT_EQ(dynamic_cast<ParticlePool*>(plain), nullptr);
  EXPECT_TRUE(pools->particlePools.empty());
  EXPECT_EQ(Bullets()->poolRoot->gameObject()->name, "test/bullet_MisslePool");
  EXPECT_EQ(pools->misslePools.size(), 1u);
  // The same rule the other way round: a plain request finds the missile pool made just above.
  EXPECT_EQ(pools->FindOrCreatePool(BulletTemplate()), Bullets());
  EXPECT_EQ(pools->FindOrCreatePool(nullptr), nullptr);
}

TEST_F(PoolTest, ASecondManagerRemovesItsObject) {
  GameObject* second = GameObject::Create("More Pools");
  second->AddComponent<KorvelObjectPool>();
  // The duplicate is gone after one engine step, while the static instance still points to the
  // first manager.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(KorvelObjectPool::instance, pools);
  EXPECT_EQ(GameObject::Find("More Pools"), nullptr);
}

TEST_F(PoolTest, ABulletEndsInTheStepItsLifetimeRunsOutAndReturnsInTheNext) {
  // UpdateMissles moves projectiles only while the battle is on; otherwise it would freeze the
  // bullet and the move counts below would stay at zero.
  gm->battleOn = true;
  MisslePool* pool = Bullets();
  pool->InstantiateCount(3);
  TestProjectile* p = Projectile(pool->SpawnObject());
  // missles lists every copy, the idle ones as well as the one just handed out, and UpdateMissles
  // has to tell them apart by their state.
  ASSERT_EQ(pool->missles.size(), 3u);
  GameManager::globalTime = 10;
  p->Launch(1.0f);

  GameManager::globalTime = 11;  // exactly at the end: still flying
  pool->UpdateMissles();
  EXPECT_EQ(p->moves, 1);
  EXPECT_TRUE(p->isActive);
  // 1.02 s have passed against a lifetime of 1.0, so the copy ends. The end takes the place of the
  // move in that update, which is why moves stays at 1.
  GameManager::globalTime = 11.02f;
  pool->UpdateMissles();
  EXPECT_EQ(p->ends, 1);
  EXPECT_EQ(p->moves, 1);
  EXPECT_EQ(pool->freeObjects.Count(), 2u) << "ended, not yet back";
  // The copy is now inactive with playingFX set and has no effect to wait for, so this update
  // clears the flag, returns it to the front of the free list and puts it back at the root's
  // origin.
  pool->UpdateMissles();
  EXPECT_EQ(pool->freeObjects.Count(), 3u);
  EXPECT_EQ(pool->freeObjects.First()->value, p->myOpo);
  EXPECT_FALSE(p->playingFX);
  EXPECT_EQ(p->transform().localPosition(), Vector3(0, 0, 0));
  pool->UpdateMissles();
  EXPECT_EQ(p->ends, 1) << "idle copies are left alone";
  EXPECT_EQ(pool->freeObjects.Count(), 3u);
}

TEST_F(PoolTest, FlyingCopiesMoveInCreationOrderAndAReusedCopyKeepsItsPlace) {
  gm->battleOn = true;
  MisslePool* pool = Bullets();
  // Four copies for three requests: one stays idle, so no request makes a new copy and the
  // creation order is known.
  pool->InstantiateCount(4);
  TestProjectile* a = Projectile(pool->SpawnObject());  // the last made comes out first
  TestProjectile* b = Projectile(pool->SpawnObject());
  TestProjectile* c = Projectile(pool->SpawnObject());
  GameManager::globalTime = 0;
  a->Launch(10);
  b->Launch(0.5f);
  c->Launch(10);
  auto& log = TestProjectile::MoveLog();
  log.clear();
  pool->UpdateMissles();
  // The fourth copy made is a, the third b and the second c, so creation order reads c, b, a. The
  // first copy is idle and is not moved.
  EXPECT_EQ(log, (std::vector<const TestProjectile*>{c, b, a}));

  // Only b, with its lifetime of 0.5, has run out at time 1. It takes two updates to end it and
  // give it back.
  GameManager::globalTime = 1;
  pool->UpdateMissles();  // b ends
  pool->UpdateMissles();  // and is given back
  ASSERT_EQ(pool->freeObjects.First()->value, b->myOpo);
  log.clear();
  pool->UpdateMissles();
  EXPECT_EQ(log, (std::vector<const TestProjectile*>{c, a}));

  // Two copies are idle with b in front, so b itself is handed out again and not a new copy.
  ASSERT_EQ(Projectile(pool->SpawnObject()), b);
  b->Launch(10);
  log.clear();
  // The drive follows the list of all copies, not the order of spawning, so b moves between c and
  // a as before.
  pool->UpdateMissles();
  EXPECT_EQ(log, (std::vector<const TestProjectile*>{c, b, a})) << "handed out again, driven again in its place";
}

TEST_F(PoolTest, AMissileReturnsOnlyAfterItsHitEffectTime) {
  gm->battleOn = true;
  MisslePool* pool = Bullets();
  TestProjectile* p = Projectile(pool->SpawnObject());
  p->missile = true;
  p->fxDuration = 0.5f;
  GameManager::globalTime = 0;
  p->Launch(0.1f);
  // The missile ends at 0.2 and its effect lasts 0.5, so it is due back at 0.7: at 0.69 it still
  // waits, at 0.72 it returns.
  GameManager::globalTime = 0.2f;
  pool->UpdateMissles();
  ASSERT_EQ(p->ends, 1);
  for (float t : {0.3f, 0.69f}) {
    GameManager::globalTime = t;
    pool->UpdateMissles();
    EXPECT_TRUE(p->playingFX) << t;
    // A null list pointer in the node means the copy is in no list at all, so it cannot be handed
    // out while its effect shows.
    EXPECT_FALSE(p->myOpo->pool.list) << t;
  }
  GameManager::globalTime = 0.72f;
  pool->UpdateMissles();
  EXPECT_FALSE(p->playingFX);
  EXPECT_TRUE(pool->freeObjects.Contains(p->myOpo->pool));
}

TEST_F(PoolTest, AProjectileOutsideTheArenaBoundEndsBeforeItsLifetime) {
  gm->battleOn = true;
  GameObject* arena = GameObject::Create("Arena");
  // The arena is moved away from the origin so that the test can tell whether the distance is
  // measured from the arena or from the world's centre.
  arena->transform().SetPosition({100, 0, 0});
  arena->AddComponent<ArenaManager>();
  MisslePool* pool = Bullets();
  TestProjectile* near = Projectile(pool->SpawnObject());
  TestProjectile* far = Projectile(pool->SpawnObject());
  GameManager::globalTime = 0;
  near->Launch(30);
  far->Launch(30);
  // The bound lies between 2299 and 2301 units from the arena. The near copy is 2399 from the
  // origin and still flies, so the distance must be taken from the arena. Both lifetimes are 30 at
  // time 0, so only distance can end the far one.
  near->transform().SetLocalPosition({100 + 2299, 0, 0});
  far->transform().SetLocalPosition({100, 2301, 0});
  pool->UpdateMissles();
  EXPECT_EQ(near->moves, 1);
  EXPECT_EQ(near->ends, 0);
  EXPECT_EQ(far->ends, 1);
  EXPECT_EQ(far->moves, 0);
}

TEST_F(PoolTest, StoppingTheBattleFreezesFlyingProjectilesAndStillReturnsEndedOnes) {
  gm->battleOn = true;
  MisslePool* pool = Bullets();
  TestProjectile* flying = Projectile(pool->SpawnObject());
  TestProjectile* ended = Projectile(pool->SpawnObject());
  ended->missile = true;
  ended->fxDuration = 0.3f;
  GameManager::globalTime = 0;
  flying->Launch(5);
  // With a lifetime of 0.05 this one ends in the first update, at 0.1, while the other makes its
  // one move. Its effect of 0.3 s then runs until 0.4.
  ended->Launch(0.05f);
  GameManager::globalTime = 0.1f;
  pool->UpdateMissles();
  ASSERT_TRUE(ended->playingFX);

  gm->battleOn = false;
  GameManager::globalTime = 0.2f;
  pool->UpdateMissles();
  // Stopping the battle pauses the copy through PauseFlight without ending it: it stays active and
  // can fly on later.
  EXPECT_TRUE(flying->isPaused);
  EXPECT_TRUE(flying->lastResume) << "frozen with its velocities kept";
  EXPECT_TRUE(flying->isActive);
  EXPECT_EQ(flying->moves, 1);
  // The copy is already paused, so a second update must not call PauseFlight again; pauses stays
  // at 1.
  pool->UpdateMissles();
  EXPECT_EQ(flying->pauses, 1) << "frozen once and left frozen";
  EXPECT_EQ(flying->moves, 1);

  GameManager::globalTime = 0.45f;  // the match clock stands still while stopped, but may be set
  pool->UpdateMissles();
  EXPECT_FALSE(ended->playingFX) << "its effect time ran out during the pause";
  EXPECT_TRUE(pool->freeObjects.Contains(ended->myOpo->pool));
  EXPECT_FALSE(flying->myOpo->pool.list);
}

TEST_F(PoolTest, RecycleAllTwiceEndsEverythingAndListsEachCopyOnce) {
  gm->battleOn = true;
  MisslePool* bullets = Bullets();
  bullets->InstantiateCount(3);
  auto* sparks = static_cast<ParticlePool*>(pools->FindOrCreateParticlePool(SparkTemplate()));
  sparks->InstantiateCount(2);
  for (int i = 0; i < 2; ++i) Projectile(bullets->SpawnObject())->Launch(10);
  // Two of the three copies are out, so this request leaves the last idle one and creates a
  // fourth.
  TestProjectile* extra = Projectile(bullets->SpawnObject());  // the pool grows: a fourth copy
  extra->Launch(10);
  // The effect pool grows in the same way: of its two copies the first goes out, and the second
  // request adds a third.
  sparks->SpawnAt({1, 2, 3});
  sparks->SpawnAt({4, 5, 6});

  // Copies are recycled here while flying, playing and idle. The second call meets copies that are
  // already back and must not list them again.
  pools->RecycleAll();
  pools->RecycleAll();
  EXPECT_EQ(bullets->freeObjects.Count(), bullets->missles.size());
  EXPECT_EQ(bullets->missles.size(), 4u);
  for (const auto& m : bullets->missles) {
    EXPECT_FALSE(m->isActive);
    EXPECT_FALSE(m->playingFX);
  }
  EXPECT_EQ(sparks->freeObjects.Count(), sparks->particleSystems.size());
  // Comparing counts alone would miss one copy listed twice while another is lost, so the distinct
  // copies are counted too.
  std::set<KorvelObjectPoolObject*> unique;
  for (PoolNode* n = bullets->freeObjects.First(); n; n = n->next) unique.insert(n->value);
  EXPECT_EQ(unique.size(), bullets->freeObjects.Count());
}

// An independent count of physics steps. The number of steps in a frame depends on the engine's
// fixed step, so the test compares with this counter and not with a number written by hand.
struct StepCounter : Behaviour {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(PoolTest, TheManagerDrivesProjectilesEveryPhysicsStep) {
  gm->battleOn = true;
  auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  MisslePool* pool = Bullets();
  TestProjectile* p = Projectile(pool->SpawnObject());
  // A lifetime far beyond the half second of the run, so the projectile moves in every step.
  p->Launch(100);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  // Keeps the comparison below from passing with zero moves and zero steps.
  EXPECT_GT(counter->steps, 20);
  EXPECT_EQ(p->moves, counter->steps);
}

TEST_F(PoolTest, EffectsRestartWhereAskedAndComeBackOnceTheyStop) {
  auto* sparks = static_cast<ParticlePool*>(pools->FindOrCreateParticlePool(SparkTemplate()));
  EXPECT_EQ(sparks->poolRoot->gameObject()->name, "test/spark_ParticlePool");
  sparks->InstantiateCount(3);
  ASSERT_EQ(sparks->particleSystems.size(), 3u);
  sparks->SpawnAt({10, 20, 30});
  // particleSystems is in creation order and the last copy made is the first one out, so the
  // effect just placed is at index 2.
  ParticlePoolObject* placed = sparks->particleSystems[2].get();
  EXPECT_TRUE(placed->isActive);
  EXPECT_TRUE(placed->system->isPlaying());
  EXPECT_EQ(placed->trans->position(), Vector3(10, 20, 30));

  GameObject* plane = GameObject::Create("Plane");
  plane->transform().SetPosition({-5, 0, 0});
  // Two copies are still idle, so this takes an existing one and leaves a single idle copy. It
  // moves under the given parent and out of the pool's root.
  ParticlePoolObject* fire = sparks->SpawnAndAttach(&plane->transform());
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->trans->parent(), &plane->transform());
  plane->transform().SetPosition({-5, 7, 0});
  EXPECT_EQ(fire->trans->position(), Vector3(-5, 7, 0)) << "it follows its new parent";

  sparks->UpdateParticles();
  EXPECT_EQ(sparks->freeObjects.Count(), 1u) << "both still playing";
  // Thirty steps are 0.5 s, well past the 0.2 s an effect needs. The test does not call
  // UpdateParticles again: the manager has to take the copies back as the engine runs.
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);  // 0.1 s of emission, 0.1 s of life
  EXPECT_FALSE(placed->isActive);
  EXPECT_FALSE(fire->isActive);
  // A returned effect must leave the plane, or it would keep following it and go with it when the
  // plane is destroyed.
  EXPECT_EQ(fire->trans->parent(), sparks->poolRoot);
  EXPECT_EQ(fire->trans->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(sparks->freeObjects.Count(), 3u);

  // The effect can hand itself back; twice changes nothing.
  sparks->SpawnAt({0, 0, 0});
  // Several copies were given back, so the test looks for the active one and does not rely on
  // which of them came out.
  auto out = std::find_if(sparks->particleSystems.begin(), sparks->particleSystems.end(),
                          [](const Ref<ParticlePoolObject>& o) { return o->isActive; });
  ASSERT_NE(out, sparks->particleSystems.end());
  ParticlePoolObject* self = out->get();
  self->Recycle();
  self->Recycle();
  EXPECT_FALSE(self->isActive);
  EXPECT_EQ(sparks->freeObjects.Count(), 3u);
}

TEST_F(PoolTest, AnEffectPoolOfATemplateWithoutItsPartPlacesNothing) {
  auto* crates = static_cast<ParticlePool*>(pools->FindOrCreateParticlePool(CrateTemplate()));
  crates->InstantiateCount(3);
  // The crate has no ParticlePoolObject, so the pool has copies but nothing to play. Spawning then
  // gives null, and callers of SpawnAndAttach have to expect that.
  EXPECT_TRUE(crates->particleSystems.empty());
  crates->SpawnAt({1, 1, 1});
  EXPECT_EQ(crates->SpawnAndAttach(&pools->transform()), nullptr);
  // No copy may have been moved to {1, 1, 1}: all of them still lie at the place for idle copies.
  for (const Transform* t : crates->poolRoot->children()) EXPECT_EQ(t->position(), KorvelObjectPool::poolLocation);
}
}  // namespace
