// The best lap's ghost on a real track: a scripted lap is stored when the race ends, and the
// next race on that track, read back from the data folder, flies a translucent plane along it
// on the lap clock while the player's own plane goes elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "integration/RaceSessionKit.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/GhostLap.h"
#include "race/RaceGhost.h"

using namespace race_session;

namespace {
struct Sample {
  float lapClock;
  Vector3 position;
};

TEST_F(RaceSession, TheFirstLapIsStoredAndTheNextRaceFliesItsGhost) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  RaceGhost* ghost = Track().ghost.get();
  ASSERT_NE(ghost, nullptr);
  ASSERT_NE(ghost->ghostPlane.get(), nullptr);
  const MeshRenderer* look = ghost->ghostPlane->GetComponent<MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->mesh, racer->meshRenderer->mesh) << "the ghost is the player's own plane";
  EXPECT_TRUE(look->sharedMaterial()->shader()->transparent());
  EXPECT_LT(look->sharedMaterial()->color().a, 1.0f);
  EXPECT_FALSE(ghost->visible()) << "a first race has no ghost";

  // Where the plane was at whole seconds of the lap clock.
  std::vector<Sample> flown;
  float nextSample = 1;
  for (int i = 0; i < 60 * 120 && Track().lapsCompleted == 0 && racer->Active; ++i) {
    Step();
    if (Track().lapsCompleted == 0 && Track().timer >= nextSample) {
      flown.push_back({Track().timer, racer->transform().position()});
      nextSample += 1;
    }
    if (Track().lapsCompleted == 0) {
      EXPECT_FALSE(ghost->visible());
    }
  }
  ASSERT_EQ(Track().lapsCompleted, 1);
  const float lap = Track().bestTime;
  Step();
  EXPECT_TRUE(ghost->visible()) << "the second lap chases the first";
  Track().EndOfRace();  // as a crash right after the lap would
  Step(30);
  GhostLap stored;
  ASSERT_TRUE(GhostLap::Decode(PlayerPrefs::GetString(RaceGhost::StoreKey(0)), stored));
  EXPECT_NEAR(stored.lapTime, lap, 1e-3f);
  EXPECT_FALSE(PlayerPrefs::HasKey(RaceGhost::StoreKey(1)));
  // CONTRAIL_RACE_SCRIPTS keeps the data folder, to race the ghost by hand or with screenshots.
  if (const char* keep = std::getenv("CONTRAIL_RACE_SCRIPTS")) {
    fs::create_directories(fs::path(keep) / "ghost_0");
    fs::copy_file(dir / "data" / PlayerPrefs::kFileName, fs::path(keep) / "ghost_0" / PlayerPrefs::kFileName,
                  fs::copy_options::overwrite_existing);
  }

  // The next run of the game: the ghost comes from the file. The player flies straight on.
  session.reset();
  Begin(0);
  racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  ghost = Track().ghost.get();
  ASSERT_NE(ghost->Shown(), nullptr);
  EXPECT_NEAR(ghost->Shown()->lapTime, lap, 1e-3f);
  pilot->flying = false;
  size_t next = 0;
  float farthestApart = 0;
  for (int i = 0; i < 60 * 40 && next < flown.size() && racer->Active; ++i) {
    Step();
    if (Track().timer < flown[next].lapClock) continue;
    ASSERT_TRUE(ghost->visible()) << Track().timer;
    const Vector3 at = ghost->ghostPlane->transform().position();
    // A frame of lap clock apart at most: the plane covers about a unit and a half in one.
    EXPECT_LT(Vec3::Distance(at, flown[next].position), 4.0f) << "at " << flown[next].lapClock << " s";
    farthestApart = std::max(farthestApart, Vec3::Distance(at, racer->transform().position()));
    ++next;
  }
  EXPECT_GE(next, 30u);
  EXPECT_GT(farthestApart, 100.0f) << "the ghost follows its recording, not the player";
  const nlohmann::json snap = Snapshot::Take()["race"]["ghost"];
  EXPECT_EQ(snap["shown"], true);
  EXPECT_NEAR(snap["lapTime"].get<float>(), lap, 1e-3f);
  EXPECT_NEAR(snap["storedLapTime"].get<float>(), lap, 1e-3f);
}
}  // namespace
