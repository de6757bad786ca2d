// The arena's single instance (the first holds it, a duplicate removes its own component, an
// arena whose scene is gone no longer counts) and the spawn spread it hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/Content.h"
#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The spawn points are children of the arena object, 1000 to either side along z, so they move
// with it. The position must be set before the component is added, because the component fixes its
// centre at creation.
ArenaManager* MakeArena(const char* name, const Vector3& at) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  auto* arena = go->AddComponent<ArenaManager>();
  GameObject* ally = GameObject::Create("AllySpawn", &go->transform());
  ally->transform().SetLocalPosition({0, 0, -1000});
  GameObject* enemy = GameObject::Create("EnemySpawn", &go->transform());
  enemy->transform().SetLocalPosition({0, 0, 1000});
  arena->allyRespawnPoint = &ally->transform();
  arena->enemyRespawnPoint = &enemy->transform();
  return arena;
}

class ArenaManagerTest : public ::testing::Test {
 protected:
  // The statics outlive a test, so they are cleared on both sides of it. The engine member is
  // built before SetUp and destroyed after TearDown, so it exists during both resets.
  void SetUp() override { GameManager::ResetStatics(); }
  void TearDown() override { GameManager::ResetStatics(); }
  Engine engine;
};

TEST_F(ArenaManagerTest, TheFirstArenaHoldsTheInstanceAndADuplicateRemovesOnlyItsComponent) {
  ArenaManager* first = MakeArena("First", {10, 300, 0});
  // The returned pointer is not kept, because this component is gone after the next step.
  MakeArena("Second", {0, 0, 0});
  EXPECT_EQ(ArenaManager::instance.get(), first);
  // The duplicate's component is looked for only after a frame has run; the instance must be right
  // both before and after it.
  engine.Step(kFrame);
  EXPECT_EQ(ArenaManager::instance.get(), first);
  GameObject* duplicate = GameObject::Find("Second");
  ASSERT_NE(duplicate, nullptr) << "the duplicate's object stays";
  EXPECT_EQ(duplicate->GetComponent<ArenaManager>(), nullptr);
  EXPECT_NE(duplicate->transform().Find("AllySpawn"), nullptr);
}

TEST_F(ArenaManagerTest, AnArenaWhoseSceneWasUnloadedCountsAsNone) {
  // The arenas are created when their scene loads, not here. Their different heights, 100 and 200,
  // show whose centre is in use.
  SceneManager::Register("ArenaTest_A", 900, [] { MakeArena("Arena A", {0, 100, 0}); });
  SceneManager::Register("ArenaTest_B", 901, [] { MakeArena("Arena B", {0, 200, 0}); });
  ASSERT_TRUE(SceneManager::LoadSceneNow("ArenaTest_A"));
  ASSERT_TRUE(ArenaManager::instance);
  EXPECT_EQ(ArenaManager::instance->gameObject()->name, "Arena A");

  ASSERT_TRUE(SceneManager::LoadSceneNow("ArenaTest_B"));
  ASSERT_TRUE(ArenaManager::instance) << "the new scene's arena takes the place of the unloaded one";
  EXPECT_EQ(ArenaManager::instance->gameObject()->name, "Arena B");
  EXPECT_EQ(ArenaManager::instance->centerPosition, Vector3(0, 200, 0));
}

TEST_F(ArenaManagerTest, TheCentreIsTheArenaItselfFixedAtCreation) {
  ArenaManager* arena = MakeArena("Arena", {100, 250, -40});
  EXPECT_EQ(arena->center, &arena->transform());
  // Moving the object afterwards must leave the stored centre alone, so the distances below are
  // still measured from (100, 250, -40).
  arena->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(arena->centerPosition, Vector3(100, 250, -40));
  EXPECT_FLOAT_EQ(arena->DistanceFromCenter({100, 250, 60}), 100.0f);
  // The offsets are 3 and 4, giving 5. The magnitude below is the root of 9 + 16 + 144 = 169,
  // which is 13.
  EXPECT_FLOAT_EQ(arena->DistanceFromCenter({103, 254, -40}), 5.0f);
  EXPECT_FLOAT_EQ(ArenaManager::Magnitude({3, 4, 12}), 13.0f);
  EXPECT_FLOAT_EQ(ArenaManager::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

// Spawn positions stay within the set-up's radius of their own side's point and use the
// whole of it; without a game manager a fresh set-up's radius applies.
TEST_F(ArenaManagerTest, SpawnPositionsSpreadOverTheRespawnRadiusOfTheirOwnSide) {
  engine.AddSystem(std::make_unique<InputSystem>());
  RegisterContent();
  ArenaManager* arena = MakeArena("Arena", {0, 400, 0});
  const Vector3 ally = arena->allyRespawnPoint->position(), enemy = arena->enemyRespawnPoint->position();
  struct Case {
    const char* what;
    bool withManager;
    float radius;
  };
  // The case without a manager has to come first: once created, the manager stays for the
  // remaining cases.
  const Case cases[] = {{"no game manager", false, GameManager::BattleSetup{}.respawnRadius},
                        {"radius 50", true, 50.0f},
                        {"radius 350", true, 350.0f}};
  GameManager* gm = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withManager && !gm) gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    if (gm) gm->currentBattleSetup.respawnRadius = c.radius;
    // A fixed seed makes every case draw the same repeatable sequence.
    Random::InitState(7);
    float farthestAlly = 0, farthestEnemy = 0;
    for (int i = 0; i < 400; ++i) {
      // The two sides are 2000 apart, so a position taken from the wrong side would fail the
      // radius check at once.
      float a = Vec3::Distance(arena->allyRespawnPosition(), ally);
      float e = Vec3::Distance(arena->enemyRespawnPosition(), enemy);
      // The factor only absorbs rounding: for a radius of 50 the limit is 50.005.
      ASSERT_LE(a, c.radius * 1.0001f);
      ASSERT_LE(e, c.radius * 1.0001f);
      farthestAlly = std::max(farthestAlly, a);
      farthestEnemy = std::max(farthestEnemy, e);
    }
    // The farthest of 400 draws must pass 80 percent of the radius, so over 40 for a radius of 50.
    // A spread that ignored the set-up and stayed at 50 would fail the 350 case, which needs more
    // than 280.
    EXPECT_GT(farthestAlly, c.radius * 0.8f);
    EXPECT_GT(farthestEnemy, c.radius * 0.8f);
  }
}
}  // namespace
