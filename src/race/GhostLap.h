// One lap as flown: the plane's pose sampled at a fixed step of the lap clock, replayed by the
// race's ghost and kept in the store as text. A stored text that is damaged or of another
// format reads as no lap, never as a lap with wrong poses.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Maths.h"

struct GhostLap {
  struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
  };
  static constexpr float kStep = 0.1f;     // seconds of lap clock between poses
  static constexpr int kMaxPoses = 3001;   // 300 s of lap; a longer lap is not kept

  float lapTime = 0;  // seconds; 0 while the lap is not complete or there is none
  std::vector<Pose> poses;  // poses[i] at lap clock i * kStep
  bool overflowed = false;  // the lap outran kMaxPoses: it cannot be replayed whole

  // Room for the longest lap, so that recording never allocates during a race.
  void Reserve() { poses.reserve(kMaxPoses); }
  // Empty again, keeping the room.
  void Clear();
  // A finished lap that can be replayed.
  bool Complete() const { return lapTime > 0 && poses.size() >= 2 && !overflowed; }
  // Adds the poses due by lap clock `t`: one per step, the current pose for any step missed.
  void Record(float t, const Vector3& position, const Quaternion& rotation);
  // The pose at lap clock `t`, between the two poses around it; false before 0 and after the lap.
  bool PoseAt(float t, Pose& out) const;

  std::string Encode() const;
  // The lap of `text`, or false (and `out` cleared) when the text is not a whole, sound lap.
  static bool Decode(const std::string& text, GhostLap& out);
};
