// The projectiles wear the effect looks: the tracer, the missile with its exhaust and smoke,
// the bomb, and the bomblet as a small bomb. Idle pool copies draw nothing, and a copy taken
// again from its pool starts its trail and smoke afresh where it is launched.
#include <vector>

#include "WeaponTestKit.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/Damage.h"

namespace {
using namespace ProjectileTemplates;

struct LookCase {
  const char* projectile;
  const char* mesh;   // the body the look draws
  bool exhaust;       // plays systems of its own while it flies
  float scale;        // of the look on the projectile
};

const LookCase kLooks[] = {
    {kBullet, "fx/mesh/round", false, 1.0f},
    {kMissile, "fx/mesh/missile", true, 1.0f},
    {kClusterBomb, "fx/mesh/cluster_bomb", false, 1.0f},
    {kBomblet, "fx/mesh/cluster_bomb", false, 0.4f},
};

class ProjectileLookTest : public WeaponFixture {
 protected:
  ProjectileBase* Idle(const char* projectile) {
    MisslePool* pool = PoolOf(projectile);
    pool->InstantiateCount(2);
    engine.Step(kFrame);  // the copies settle idle
    return pool->SpawnObject()->GetComponent<ProjectileBase>();
  }
  // The systems and trails of the flight itself: the hit effect is left out, it plays where a
  // flight ended.
  static std::vector<ParticleSystem*> FlightSystems(const ProjectileBase& p) {
    std::vector<ParticleSystem*> out;
    const GameObject* hit = p.myDamage && p.myDamage->Effect ? p.myDamage->Effect->gameObject() : nullptr;
    for (ParticleSystem* ps : p.gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
      bool inHit = false;
      for (const Transform* t = &ps->transform(); t && hit && !inHit; t = t->parent()) inHit = t == &hit->transform();
      if (!inHit) out.push_back(ps);
    }
    return out;
  }
  static int Particles(const std::vector<ParticleSystem*>& systems) {
    int n = 0;
    for (const ParticleSystem* ps : systems) n += ps->particleCount();
    return n;
  }
};

TEST_F(ProjectileLookTest, EachProjectileDrawsItsLookOnlyWhileItFlies) {
  TestPlane* me = AddPlane({0, 0, -500});
  for (const LookCase& c : kLooks) {
    SCOPED_TRACE(c.projectile);
    ProjectileBase* p = Idle(c.projectile);
    ASSERT_NE(p->visual, nullptr);
    auto* body = p->visual->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mesh, AssetRegistry<Mesh>::Find(c.mesh));
    EXPECT_NEAR(p->visual->transform().parent()->localScale().x, c.scale, 1e-4f) << "the look's size";
    ASSERT_NE(p->trail, nullptr);
    EXPECT_EQ(p->particleTrail != nullptr, c.exhaust);
    ASSERT_NE(p->myDamage->Effect, nullptr) << "a hit shows";

    EXPECT_FALSE(p->visual->activeInHierarchy());
    const std::vector<ParticleSystem*> systems = FlightSystems(*p);
    ASSERT_FALSE(systems.empty()) << "halo, beacon or exhaust";
    EXPECT_EQ(Particles(systems), 0) << "an idle copy is dark";
    EXPECT_EQ(p->trail->positionCount(), 0);

    p->Begin(me, nullptr, {0, 0, 1}, {0, 100, 0}, {0, 0, 60}, 0);
    Run(0.1f);  // inside the bomb beacon's first blink
    EXPECT_TRUE(p->visual->activeInHierarchy());
    EXPECT_GT(p->trail->positionCount(), 0);
    for (const ParticleSystem* ps : systems) EXPECT_TRUE(ps->isPlaying()) << ps->gameObject()->name;
    EXPECT_GT(Particles(systems), 0);
    p->EndLifetime();
    EXPECT_FALSE(p->visual->activeInHierarchy());
    EXPECT_EQ(p->trail->positionCount(), 0);
  }
}

// A pooled copy keeps its old trail and world-space smoke while it waits; taken again, it must
// not draw a streak from where it last flew to where it is launched.
TEST_F(ProjectileLookTest, AReusedCopyStartsItsTrailAndSmokeWhereItIsLaunched) {
  TestPlane* me = AddPlane({0, 0, -500});
  for (const char* projectile : {kBullet, kMissile, kClusterBomb}) {
    SCOPED_TRACE(projectile);
    ProjectileBase* p = Idle(projectile);
    p->Begin(me, nullptr, {0, 0, 1}, {0, 100, 0}, {0, 0, 0}, 0);
    Run(0.5f);
    p->EndLifetime();
    pools->RecycleAll();

    const Vector3 launch{900, 300, 900};
    p->Begin(me, nullptr, {1, 0, 0}, launch, {0, 0, 0}, 0);
    engine.Step(kFrame);
    ASSERT_TRUE(p->isActive);
    // One frame of flight covers a few metres at most: anything farther is left over.
    const float reach = 10.0f;
    for (const TrailRenderer* t : p->gameObject()->GetComponentsInChildren<TrailRenderer>(true))
      for (const TrailRenderer::Point& pt : t->points())
        EXPECT_LT(Vec3::Distance(pt.position, launch), reach) << t->gameObject()->name << ": a point of the last flight";
    for (const ParticleSystem* ps : FlightSystems(*p))
      for (const auto& particle : ps->particles()) {
        const Vector3 at = ps->simulationSpace == ParticleSimulationSpace::World
                               ? particle.position
                               : ps->transform().TransformPoint(particle.position);
        EXPECT_LT(Vec3::Distance(at, launch), reach) << ps->gameObject()->name << ": left over from the last flight";
      }
  }
}
}  // namespace
