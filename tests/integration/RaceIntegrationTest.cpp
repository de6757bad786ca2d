// Races on the real tracks, started as the menus start them: a scripted player flies a lap
// through every ring of each track; rings out of order do not count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "contrail/Harness.h"
#include "integration/RaceSessionKit.h"
#include "plane/ArenaBoundary.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/RaceHudUI.h"
#include "weapons/DamageManager.h"

using namespace race_session;

namespace {
class RaceLapTest : public RaceSession, public ::testing::WithParamInterface<int> {};

TEST_P(RaceLapTest, AScriptedPlayerFliesALapThroughEveryRingInOrderAndItIsTimed) {
  Begin(GetParam());
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  RaceManager& track = Track();
  EXPECT_EQ(track.checkpointTarget, 2);
  int lastTarget = track.checkpointTarget, advances = 0;
  for (int i = 0; i < 60 * 120 && track.lapsCompleted == 0 && racer->Active; ++i) {
    Step();
    if (track.checkpointTarget != lastTarget) {
      // Each ring passed moves the target on by exactly one, wrapping after the last to the start.
      EXPECT_EQ(track.checkpointTarget, lastTarget == track.checkpointMax ? 1 : lastTarget == 1 ? 2 : lastTarget + 1);
      lastTarget = track.checkpointTarget;
      ++advances;
    }
  }
  ASSERT_EQ(track.lapsCompleted, 1) << "stuck before ring " << track.checkpointTarget << " of " << track.checkpointMax;
  EXPECT_EQ(advances, track.checkpointMax);
  EXPECT_GE(track.lapTimes[0], 40.0f);
  EXPECT_LE(track.lapTimes[0], 90.0f);
  EXPECT_FLOAT_EQ(track.bestTime, track.lapTimes[0]);
  EXPECT_GT(racer->coinsTaken, 0);  // the coins sit on the racing line
  const float lap = track.lapTimes[0];

  // The same flight as an input script through the command line's race: the harness repeats
  // it exactly and its snapshot shows the lap. CONTRAIL_RACE_SCRIPTS keeps the script, to
  // replay the lap with screenshots.
  const std::string script = (dir / "lap.json").string();
  std::ofstream(script) << nlohmann::json{{"events", pilot->recorded}}.dump();
  if (const char* keep = std::getenv("CONTRAIL_RACE_SCRIPTS"))
    fs::copy_file(script, fs::path(keep) / ("race_" + std::to_string(GetParam()) + ".json"),
                  fs::copy_options::overwrite_existing);
  session.reset();
  const std::string out = (dir / "s.jsonl").string();
  const std::string end = std::to_string(static_cast<int>(Time::timeAsDouble) + 1);
  ASSERT_EQ(RunContrail({"--headless", "--race", std::to_string(GetParam()), "--seed", "1", "--data-dir",
                         (dir / "replay").string(), "--input", script, "--snapshot-at", end, "--snapshot", out}),
            0);
  std::ifstream in(out);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const nlohmann::json race = nlohmann::json::parse(line)["race"];
  ASSERT_GE(race["lapTimes"].size(), 1u) << race.dump();
  EXPECT_NEAR(race["lapTimes"][0].get<float>(), lap, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceLapTest, ::testing::Values(0, 1, 2));

TEST_F(RaceSession, RingsTakenOutOfOrderOrBackwardsDoNotCount) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  RaceManager& track = Track();
  // The first target, ring 2, is gold from the start; every other ring is green.
  for (const Checkpoint* c : track.checkpoints)
    EXPECT_EQ(c->myRenderer->sharedMaterial(), c->myIndex == 2 ? track.checkpointGoldMaterial : track.checkpointGreenMaterial)
        << "ring " << c->myIndex;
  Transform* plane = &racer->transform();
  auto through = [&](int ring, bool forwards) {
    Checkpoint* c = track.checkpoints[static_cast<size_t>(ring - 1)];
    const Vector3 f = c->transform().forward();
    plane->SetRotation(Quat::LookRotation(forwards ? f : -f));
    track.CheckpointCollide(plane, *c->myCollider);
  };
  through(1, true);  // the start ring lies before the first target
  EXPECT_EQ(track.checkpointTarget, 2);
  through(4, true);  // skipping rings 2 and 3
  EXPECT_EQ(track.checkpointTarget, 2);
  through(2, false);  // the target, backwards
  EXPECT_EQ(track.checkpointTarget, 2);
  through(2, true);
  EXPECT_EQ(track.checkpointTarget, 3);
  through(4, true);
  EXPECT_EQ(track.checkpointTarget, 3);
  through(3, true);
  through(4, true);
  EXPECT_EQ(track.checkpointTarget, 5);
  EXPECT_EQ(track.lapsCompleted, 0);
  EXPECT_EQ(track.checkpoints[4]->myRenderer->sharedMaterial(), track.checkpointGoldMaterial);
  EXPECT_EQ(track.checkpoints[3]->myRenderer->sharedMaterial(), track.checkpointGreenMaterial);
}
}  // namespace

namespace {
TEST_F(RaceSession, FlyingAwayFromTheNextRingForTwoSecondsBringsUpTheWrongWayNotice) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  RaceManager& track = Track();
  RaceHudUI* hud = track.raceHud.get();
  ASSERT_NE(hud, nullptr);
  // The read-outs show the plane's own health and armour from the start.
  const DamageManager& stats = *racer->damageManager;
  EXPECT_GT(stats.currARM, 0);
  EXPECT_EQ(hud->hpDisplay.txt->text, std::to_string(stats.currHP));
  EXPECT_EQ(hud->armDisplay.txt->text, std::to_string(stats.currARM));
  pilot->flying = false;
  const Vector3 toRing = track.TargetCheckpoint()->transform().position() - racer->transform().position();
  Place(*racer, racer->transform().position(), Quat::LookRotation(Vec3::Normalized(-toRing)));
  Step(60);  // one second away: not yet
  EXPECT_FALSE(track.wrongWay);
  EXPECT_FALSE(hud->wrongWay->gameObject()->activeSelf());
  Step(90);
  EXPECT_TRUE(track.wrongWay);
  EXPECT_TRUE(hud->wrongWay->gameObject()->activeSelf());
  EXPECT_TRUE(hud->wrongWayArrow->enabled());

  // Turned back towards the ring, the notice goes.
  const Vector3 back = track.TargetCheckpoint()->transform().position() - racer->transform().position();
  Place(*racer, racer->transform().position(), Quat::LookRotation(Vec3::Normalized(back)));
  Step(60);
  EXPECT_FALSE(track.wrongWay);
  EXPECT_FALSE(hud->wrongWay->gameObject()->activeSelf());
}
}  // namespace

namespace {
// Nose down into the meadow of the easy track and into the sea of the hard one: the plane
// stays above the ground and the water instead of sinking through and flying on below.
TEST_F(RaceSession, APlaneFlownIntoTheGroundOrTheSeaStaysAboveIt) {
  struct Case {
    int track;
    Vector2 over;  // x, z
    float lowest;  // the floor there is at least this high
  } cases[] = {{0, {0, -540}, 20}, {2, {581, -141}, 0}};
  for (const Case& c : cases) {
    session.reset();
    Begin(c.track);
    RacerController* racer = RunToRelease();
    ASSERT_NE(racer, nullptr);
    pilot->flying = false;
    const ArenaBoundary* floor = racer->GetComponent<ArenaBoundary>();
    ASSERT_NE(floor, nullptr);
    const float ground = floor->FloorAt({c.over.x, 0, c.over.y});
    EXPECT_GE(ground, c.lowest) << "track " << c.track;
    Place(*racer, {c.over.x, ground + 25, c.over.y}, Quat::LookRotation(Vec3::Normalized({0, -1, 0.3f})));
    float lowest = 1e9f;
    for (int i = 0; i < 60 * 4; ++i) {
      pilot->axes = {0, 1};  // the mouse held down: nose into the ground
      session->engine().Step(kFrame);
      lowest = std::min(lowest, racer->transform().position().y - floor->FloorAt(racer->transform().position()));
    }
    EXPECT_GE(lowest, 0.0f) << "track " << c.track;
  }
}
}  // namespace
