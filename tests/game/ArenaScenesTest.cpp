// Both battle arenas, built headless as the game loads them: the arena object and its spawn
// points, ground under the spawn areas, scenery that the AI's probe can see and planes can
// hit, and open air where the two sides appear and meet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <memory>
#include <string>

#include "content/Content.h"
#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "game/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"

namespace {
struct ArenaCase {
  const char* scene;
  int buildIndex;
  float groundHeight;  // the floor AI pilots keep above: the valley floor, or sea level
};

class ArenaScenesTest : public ::testing::TestWithParam<ArenaCase> {
 protected:
  void SetUp() override {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    RegisterContent();
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam().scene));
    arena = ArenaManager::instance.get();
    ASSERT_NE(arena, nullptr) << GetParam().scene << " has no arena";
  }

  Engine engine;
  ArenaManager* arena = nullptr;
  // The spread a battle uses by default, plus room for a plane's length.
  const float spawnArea = GameManager::BattleSetup{}.respawnRadius + 30.0f;
};

TEST_P(ArenaScenesTest, TheArenaSitsAtTheCentreWithSpawnPointsFacingEachOtherAcrossIt) {
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GetParam().buildIndex);
  EXPECT_FLOAT_EQ(arena->battleRadius, 2250.0f);
  EXPECT_FLOAT_EQ(arena->groundHeight, GetParam().groundHeight);
  EXPECT_TRUE(arena->aiShouldSteer);
  ASSERT_NE(arena->allyRespawnPoint, nullptr);
  ASSERT_NE(arena->enemyRespawnPoint, nullptr);
  Vector3 ally = arena->allyRespawnPoint->position(), enemy = arena->enemyRespawnPoint->position();
  const Vector3& centre = arena->centerPosition;
  EXPECT_GT(Vec3::Dot(arena->allyRespawnPoint->forward(), Vec3::Normalized(enemy - ally)), 0.99f);
  EXPECT_GT(Vec3::Dot(arena->enemyRespawnPoint->forward(), Vec3::Normalized(ally - enemy)), 0.99f);
  EXPECT_LT(Vec3::Dot(ally - centre, enemy - centre), 0.0f) << "the sides start on opposite sides of the centre";
  // The whole spawn area is inside the arena and above its floor, with a plane's speed to spare.
  for (const Vector3& p : {ally, enemy}) {
    EXPECT_LT(arena->DistanceFromCenter(p) + spawnArea, arena->battleRadius);
    EXPECT_GT(p.y - spawnArea - 60.0f, arena->groundHeight);
  }
  EXPECT_GT(centre.y - 60.0f, arena->groundHeight);
}

TEST_P(ArenaScenesTest, RaysDownFromTheSpawnAreasAndTheCentreMeetGroundOrSea) {
  for (const Transform* point : {arena->allyRespawnPoint, arena->enemyRespawnPoint, arena->center}) {
    for (const Vector3& offset : {Vector3(0, 0, 0), Vector3(spawnArea, 0, 0), Vector3(-spawnArea, 0, 0),
                                  Vector3(0, 0, spawnArea), Vector3(0, 0, -spawnArea)}) {
      Vector3 from = point->position() + offset;
      SCOPED_TRACE(testing::Message() << point->gameObject()->name << " + " << offset.x << "," << offset.z);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(from, Vec3::down, 5000.0f, hit, Layers::kSceneryMask));
      EXPECT_TRUE(hit.collider->GetComponent<TerrainCollider>() || hit.collider->GetComponent<BoxCollider>())
          << "hit " << hit.collider->gameObject()->name;
      EXPECT_TRUE(hit.collider->gameObject()->CompareTag("Scene"));
      EXPECT_LT(hit.point.y, from.y - spawnArea);
    }
  }
  // Under the centre lies the arena's floor itself: the basin's floor, or the sea.
  RaycastHit floor;
  ASSERT_TRUE(Physics::Raycast(arena->centerPosition, Vec3::down, 5000.0f, floor, Layers::kSceneryMask));
  EXPECT_LE(floor.point.y, arena->groundHeight + 1.0f);
  EXPECT_GT(floor.point.y, arena->groundHeight - 60.0f);
}

TEST_P(ArenaScenesTest, SceneryIsTaggedOnTheSceneryLayerAndSolid) {
  int meshColliders = 0, terrain = 0;
  for (const auto& owned : engine.world().objects()) {
    GameObject* go = owned.get();
    if (go->isPrototype() || go->IsDestroyed()) continue;
    for (Collider* c : go->GetComponents<Collider>()) {
      SCOPED_TRACE(go->name);
      if (go->CompareTag("Pickup")) {  // flown through, not into
        EXPECT_TRUE(c->isTrigger());
        continue;
      }
      EXPECT_TRUE(go->CompareTag("Scene"));
      EXPECT_EQ(go->layer, Layers::kScenery);
      EXPECT_TRUE(c->isActiveAndEnabled());
      EXPECT_FALSE(c->isTrigger());
      if (dynamic_cast<MeshCollider*>(c)) {
        ++meshColliders;
        EXPECT_FALSE(static_cast<MeshCollider*>(c)->indices().empty());
      }
      if (dynamic_cast<TerrainCollider*>(c)) ++terrain;
    }
    if (go->CompareTag("Scene")) {
      EXPECT_NE(go->GetComponent<Collider>(), nullptr) << go->name << " is scenery without a collider";
    }
  }
  EXPECT_EQ(terrain, 1);
  EXPECT_GT(meshColliders, 0) << "rocks and buildings stand in the arena";
}

TEST_P(ArenaScenesTest, PickupsOfEveryKindFloatInOpenAirAboveTheGround) {
  std::set<std::string> kinds;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Pickup")) {
    SCOPED_TRACE(go->name);
    kinds.insert(go->name);
    const Vector3 at = go->transform().position();
    EXPECT_TRUE(Physics::OverlapSphere(at, 40.0f, Layers::kSceneryMask).empty()) << "scenery round the pickup";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at, Vec3::down, 5000.0f, hit, Layers::kSceneryMask));
    EXPECT_GT(at.y - hit.point.y, 60.0f);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"HP_Pickup", "SPEED_Pickup", "ARMOR_Pickup"}));
}

TEST_P(ArenaScenesTest, TheSpawnAreasAndTheWayBetweenThemAreClearOfScenery) {
  const Vector3 points[] = {arena->allyRespawnPoint->position(), arena->enemyRespawnPoint->position(),
                            arena->centerPosition};
  for (const Vector3& p : points) {
    std::vector<Collider*> inside = Physics::OverlapSphere(p, spawnArea, Layers::kSceneryMask);
    for (Collider* c : inside) ADD_FAILURE() << c->gameObject()->name << " reaches into the open air at " << p.y;
  }
  // Each side can fly straight at the centre (and on to the other side) without meeting rock.
  RaycastHit hit;
  for (const Vector3& from : {points[0], points[1]}) {
    EXPECT_FALSE(Physics::Raycast(from, points[2] - from, Vec3::Distance(points[2], from), hit, Layers::kSceneryMask))
        << "blocked by " << (hit.collider ? hit.collider->gameObject()->name : std::string("?"));
  }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScenesTest,
                         ::testing::Values(ArenaCase{"altitude", 10, -420.0f}, ArenaCase{"island", 11, 0.0f}),
                         [](const testing::TestParamInfo<ArenaCase>& info) { return std::string(info.param.scene); });
}  // namespace
