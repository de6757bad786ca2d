// The best lap's ghost: a lap's poses recorded on the lap clock, replayed between them, kept in
// the store as text that a damaged file cannot turn into a wrong lap, and replaced only by a
// faster lap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProgressTestKit.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/GhostLap.h"
#include "race/RaceGhost.h"

namespace {
// A plane flying a circle of radius 200 at 60 units a second, banked into the turn.
GhostLap::Pose Circling(float t) {
  const float a = t * 60.0f / 200.0f;
  return {{200 * std::sin(a), 150 + 10 * std::sin(t), 200 * std::cos(a)},
          Quat::Euler(0, a * Mathf::Rad2Deg + 90, -30)};
}

// A lap of `seconds` recorded at 60 frames a second.
GhostLap Flown(float seconds) {
  GhostLap lap;
  lap.Reserve();
  for (float t = 1.0f / 60; t <= seconds; t += 1.0f / 60) {
    const GhostLap::Pose p = Circling(t);
    lap.Record(t, p.position, p.rotation);
  }
  lap.lapTime = seconds;
  return lap;
}

float Angle(const Quaternion& a, const Quaternion& b) { return Quat::Angle(a, b); }
}  // namespace

TEST(GhostLapTest, ARecordedLapReplaysBetweenItsPosesAndRoundTripsThroughText) {
  const GhostLap lap = Flown(12.34f);
  ASSERT_TRUE(lap.Complete());
  EXPECT_EQ(lap.poses.size(), 124u);  // 0.0 .. 12.3 in steps of 0.1

  GhostLap read;
  ASSERT_TRUE(GhostLap::Decode(lap.Encode(), read));
  EXPECT_NEAR(read.lapTime, 12.34f, 1e-4f);
  ASSERT_EQ(read.poses.size(), lap.poses.size());
  for (float t : {0.0f, 0.05f, 3.33f, 7.9f, 12.3f}) {
    GhostLap::Pose a, b;
    ASSERT_TRUE(lap.PoseAt(t, a));
    ASSERT_TRUE(read.PoseAt(t, b));
    EXPECT_LT(Vec3::Distance(a.position, b.position), 0.01f) << t;
    EXPECT_LT(Angle(a.rotation, b.rotation), 0.05f) << t;  // degrees
    // Between poses the ghost stays on the flown path: within a hair of where the plane was.
    EXPECT_LT(Vec3::Distance(a.position, Circling(t).position), 1.5f) << t;
  }
  GhostLap::Pose p;
  EXPECT_FALSE(read.PoseAt(-0.01f, p));
  EXPECT_FALSE(read.PoseAt(12.4f, p)) << "past the lap there is nothing to show";
  EXPECT_TRUE(read.PoseAt(12.34f, p));
}

TEST(GhostLapTest, RecordingKeepsOnePosePerStepAndNeverOutgrowsItsRoom) {
  GhostLap lap;
  lap.Reserve();
  const size_t room = lap.poses.capacity();
  // A slow frame skips three steps: the pose at hand fills them, so index and clock stay in step.
  lap.Record(0.0f, {0, 0, 0}, Quaternion{1, 0, 0, 0});
  lap.Record(0.35f, {7, 0, 0}, Quaternion{1, 0, 0, 0});
  ASSERT_EQ(lap.poses.size(), 4u);
  EXPECT_EQ(lap.poses[3].position.x, 7.0f);
  lap.Record(0.36f, {8, 0, 0}, Quaternion{1, 0, 0, 0});
  EXPECT_EQ(lap.poses.size(), 4u) << "no pose is due before 0.4";

  // A lap longer than the room holds is cut off and not kept.
  for (float t = 0.4f; t < GhostLap::kMaxPoses * GhostLap::kStep + 5; t += 1.0f / 60) lap.Record(t, {t, 0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(lap.poses.size(), static_cast<size_t>(GhostLap::kMaxPoses));
  EXPECT_EQ(lap.poses.capacity(), room);
  lap.lapTime = 305;
  EXPECT_FALSE(lap.Complete());
  EXPECT_EQ(lap.Encode(), "");
  lap.Clear();
  EXPECT_EQ(lap.poses.capacity(), room);
}

TEST(GhostLapTest, ADamagedOrForeignStoredTextIsNoLap) {
  const std::string good = Flown(3.0f).Encode();
  ASSERT_FALSE(good.empty());
  const size_t lastSpace = good.rfind(' ');
  const size_t countEnd = good.find(' ', good.find(' ', 7) + 1);
  const std::string body = good.substr(countEnd);  // " x y z w x y z ..." of every pose
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"header only", "ghost1"},
      {"another format", "ghost2" + good.substr(6)},
      {"cut short", good.substr(0, lastSpace)},
      {"cut inside a number", good.substr(0, good.size() - 2) + "x"},
      {"trailing number", good + " 1.0"},
      {"trailing newline", good + "\n"},
      {"double space", "ghost1  3.0000 31" + body},
      {"not a number", "ghost1 nan 31" + body},
      {"infinite lap", "ghost1 inf 31" + body},
      {"negative lap", "ghost1 -3.0000 31" + body},
      {"count above the lap", "ghost1 3.0000 40" + body},
      {"count below the lap", "ghost1 9.0000 31" + body},
      {"huge count", "ghost1 3.0000 99999999999" + body},
      {"lap longer than any kept", "ghost1 400.0000 4001" + body},
      {"zero rotation", "ghost1 0.1000 2 0 0 0 0 0 0 0 1 1 1 1 0 0 0"},
      {"far away", "ghost1 0.1000 2 9e9 0 0 1 0 0 0 1 1 1 1 0 0 0"},
      {"a word", "ghost1 0.1000 2 a 0 0 1 0 0 0 1 1 1 1 0 0 0"},
  };
  for (const Case& c : cases) {
    GhostLap out = Flown(1.0f);  // a lap already there must not survive a failed read
    EXPECT_FALSE(GhostLap::Decode(c.text, out)) << c.what;
    EXPECT_FALSE(out.Complete()) << c.what;
    EXPECT_TRUE(out.poses.empty()) << c.what;
  }
  GhostLap out;
  EXPECT_TRUE(GhostLap::Decode("ghost1 0.1000 2 1 2 3 1 0 0 0 4 5 6 0 0 1 0", out));
  EXPECT_EQ(out.poses[1].position, (Vector3{4, 5, 6}));
}

namespace {
class RaceGhostTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    GameObject* track = GameObject::Create("RaceManager");
    ghost = track->AddComponent<RaceGhost>();
    ghost->ghostPlane = GameObject::Create("Ghost");
    racer = &GameObject::Create("Racer")->transform();
  }
  // Flies a lap of `seconds` as the track's lap clock runs, frame by frame.
  void FlyLap(float seconds, bool raceBest) {
    for (float t = 1.0f / 60; t <= seconds; t += 1.0f / 60) {
      const GhostLap::Pose p = Circling(t);
      racer->SetPositionAndRotation(p.position, p.rotation);
      ghost->Follow(t, *racer);
    }
    ghost->LapComplete(seconds, raceBest);
  }
  RaceGhost* ghost = nullptr;
  Transform* racer = nullptr;
};
}  // namespace

TEST_F(RaceGhostTest, TheRacesBestLapReplacesTheStoredOneOnlyWhenFaster) {
  const std::string slow = Flown(60.0f).Encode(), fast = Flown(20.0f).Encode();
  struct Case {
    const char* what;
    std::string stored;  // the store's text before the race; empty for no key
    float expected;      // the stored lap time after a race whose best lap took 30 s
  } cases[] = {
      {"no ghost yet", "", 30.0f},
      {"a slower stored lap", slow, 30.0f},
      {"a faster stored lap", fast, 20.0f},
      {"a damaged stored lap", slow.substr(0, slow.size() / 2), 30.0f},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    if (!c.stored.empty()) PlayerPrefs::SetString(RaceGhost::StoreKey(1), c.stored);
    PlayerPrefs::Save();
    ghost->Load(1);
    ghost->Reset();
    FlyLap(30.0f, true);
    FlyLap(35.0f, false);  // slower than the race's best: not kept
    ghost->EndRace();
    EXPECT_FALSE(ghost->visible()) << c.what;
    PlayerPrefs::Load();  // as the next run reads the file
    GhostLap read;
    ASSERT_TRUE(GhostLap::Decode(PlayerPrefs::GetString(RaceGhost::StoreKey(1)), read)) << c.what;
    EXPECT_NEAR(read.lapTime, c.expected, 1e-3f) << c.what;
    EXPECT_FALSE(PlayerPrefs::HasKey(RaceGhost::StoreKey(0))) << "another track's ghost stays as it was";
  }
}

TEST_F(RaceGhostTest, TheGhostFliesTheFasterOfTheStoredLapAndTheRacesBest) {
  PlayerPrefs::SetString(RaceGhost::StoreKey(0), Flown(40.0f).Encode());
  ghost->Load(0);
  EXPECT_FALSE(ghost->visible()) << "hidden until the race runs";
  racer->SetPosition({0, 0, 0});
  ghost->Follow(5.0f, *racer);
  ASSERT_TRUE(ghost->visible());
  EXPECT_LT(Vec3::Distance(ghost->ghostPlane->transform().position(), Circling(5.0f).position), 1.5f);
  EXPECT_LT(Angle(ghost->ghostPlane->transform().rotation(), Circling(5.0f).rotation), 0.5f);  // degrees: a frame late at most

  ghost->Reset();
  FlyLap(30.0f, true);  // beats the stored 40 s: the next lap chases it
  ASSERT_NE(ghost->Shown(), nullptr);
  EXPECT_FLOAT_EQ(ghost->Shown()->lapTime, 30.0f);
  ghost->Follow(31.0f, *racer);
  EXPECT_FALSE(ghost->visible()) << "past the end of the lap it chases";
  ghost->Follow(2.0f, *racer);
  EXPECT_TRUE(ghost->visible());

  ghost->Reset();  // a restart forgets the unstored race
  EXPECT_FLOAT_EQ(ghost->Shown()->lapTime, 40.0f);

  PlayerPrefs::DeleteAll();
  ghost->Load(0);
  EXPECT_EQ(ghost->Shown(), nullptr);
  ghost->Follow(1.0f, *racer);
  EXPECT_FALSE(ghost->visible()) << "no ghost on a first race";
}
