// Faceted shapes for arena scenery, added to a MeshBuilder in world units: rocks and spires,
// upright tubes, roofs. Faces carry their own normals and colours (flat shading).
#pragma once

#include <cstdint>

#include "content/meshes/MeshBuilder.h"

struct RockStyle {
  Color low{0.40f, 0.37f, 0.34f};   // colour at the foot
  Color high{0.55f, 0.53f, 0.50f};  // colour at the top
  Color snow{0.93f, 0.95f, 0.98f};
  float snowLine = 1e9f;            // world height above which faces turned up are snow
  float variation = 0.08f;          // random brightness change per face
};

struct RockShape {
  Vector3 base{0, 0, 0};  // centre of the foot; the rock reaches a little below it to sit in slopes
  float height = 100;
  float radius = 20;      // at the foot
  float topRadius = 0.3f;  // fraction of the foot radius left at the top
  int sides = 7;
  int rings = 6;
  float roughness = 0.25f;  // radius jitter, as a fraction
  Vector2 lean{0, 0};       // top offset in x and z, world units
  uint32_t seed = 1;
  bool pointed = false;     // a peak rather than a broken-off top
};

// An irregular rock column: rings of jittered points, narrowing and leaning towards the top.
void AddRock(MeshBuilder& b, const RockShape& shape, const RockStyle& style);

// A solid of revolution about a vertical axis with faceted sides, from radius r0 at `base`
// up to r1 at base + height; r1 = 0 makes a cone. Caps where the radius is not 0.
void AddUprightTube(MeshBuilder& b, const Vector3& base, float r0, float r1, float height, int sides);

// A gable roof over a `width` (x) × `depth` (z) footprint centred on `eaves` (the height of
// the eaves), rising `rise` to a ridge along z, turned by `yawDegrees` about y.
void AddGableRoof(MeshBuilder& b, const Vector3& eaves, float width, float depth, float rise, float yawDegrees);

// A box turned by `yawDegrees` about y.
void AddTurnedBox(MeshBuilder& b, const Vector3& center, const Vector3& size, float yawDegrees);
