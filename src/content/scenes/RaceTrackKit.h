// What the three race tracks are built from: a closed course through rings, terrain carved to
// leave the course clear, the track object with its rings, speed coins and pickups, the race
// plane at the start line, the race HUD and the templates the race set-up reads.
#pragma once

#include <functional>
#include <vector>

#include "content/scenes/SceneKit.h"
#include "platform/math/Maths.h"

class SceneryBatch;
struct ArenaGround;

// The racing line: a smooth closed curve through control points, measured along its length.
class Course {
 public:
  explicit Course(const std::vector<Vector3>& controlPoints);
  float length() const { return length_; }
  // The point and unit direction `s` world units along the line from its start (wrapping).
  Vector3 At(float s) const;
  Vector3 Direction(float s) const;
  // Horizontal distance from (x, z) to the line, and the line's height there.
  float Distance(float x, float z, float& heightThere) const;

 private:
  std::vector<Vector3> samples_;  // evenly spaced along the curve's parameter
  std::vector<float> along_;      // length from the start to each sample
  float length_ = 0;
};

struct TrackDesign {
  OutdoorLook look;
  std::vector<Vector3> controlPoints;
  int rings = 12;
  float ringRadius = 40;        // inner radius of each ring, world units
  int coinsPerGap = 1;          // speed coins between consecutive rings (every other gap)
  float coinValue = 12;         // speed added per coin
  // Terrain: the natural height, and how the course cuts through it.
  std::function<float(float x, float z)> height;
  float clearance = 70;         // ground at least this far below the line near it
  float valleyHalfWidth = 160;  // half-width of the cut's floor
  float valleyWall = 260;       // horizontal run of the cut's walls
  std::function<Color(const Vector3& p, const Vector3& n)> paint;
  float seaLevel = -1e9f;       // a sea at this height, or none
  Color seaColour{0.07f, 0.3f, 0.45f};
  // Scenery of the track's own, given the ground and the course.
  std::function<void(SceneryBatch&, const ArenaGround&, const Course&)> scenery;
};

// Builds the whole scene of a track.
void BuildRaceTrack(const TrackDesign& design);
