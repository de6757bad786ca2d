/*
 * Describes three race tracks and registers them as scenes. Each builder fills a TrackDesign with
 * a sky, control points, ring sizes and functions for height, paint and scenery, then hands it to
 * BuildRaceTrack, which calls those functions back while it builds. The helpers above the builders
 * are those paint and scenery functions. Ground and scenery draw on noise and hashes with fixed
 * seeds, so a change to a seed or a loop index moves hills, trees or rocks.
 */
#include "content/scenes/RaceTracks.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/ArenaShapes.h"
#include "content/meshes/MeshBuilder.h"
#include "content/scenes/ArenaKit.h"
#include "content/scenes/RaceTrackKit.h"
#include "content/templates/PickupTemplates.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Noise.h"
#include "race/RaceSnapshot.h"

namespace {
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Grass and fields low, heath higher, rock where it is steep.
Color MeadowPaint(const Vector3& p, const Vector3& n) {
  const Color grass{0.38f, 0.58f, 0.25f}, field{0.62f, 0.6f, 0.3f}, heath{0.45f, 0.45f, 0.28f};
  const Color rock{0.52f, 0.5f, 0.46f};
  const float patch = 0.5f + Noise::Fbm(p.x / 180.0f, p.z / 180.0f, 3, 2101);
  Color c = Mix(grass, field, Noise::SmoothStep(0.55f, 0.75f, patch));
  c = Mix(c, heath, Noise::SmoothStep(140.0f, 300.0f, p.y));
  // The edges run backwards: no rock where n.y is 0.8 or more (slopes up to about 37 degrees), all
  // rock at 0.55 or less (about 57). It is mixed in last, so steep ground turns to rock at any
  // height.
  return Mix(c, rock, Noise::SmoothStep(0.8f, 0.55f, n.y));
}

// Sand by the water, then dry grass, and layered red rock on the canyon's walls.
Color CanyonPaint(const Vector3& p, const Vector3& n) {
  const Color sand{0.85f, 0.77f, 0.58f}, grass{0.55f, 0.55f, 0.3f};
  const Color rockA{0.66f, 0.38f, 0.24f}, rockB{0.78f, 0.52f, 0.34f};
  // The layers repeat about every 52 units of height (2 pi / 0.12), and the noise bends them so
  // that they do not run dead level.
  const float band = 0.5f + 0.5f * std::sin(p.y * 0.12f + Noise::Fbm(p.x / 90.0f, p.z / 90.0f, 2, 2201) * 3.0f);
  Color c = Mix(sand, grass, Noise::SmoothStep(6.0f, 20.0f, p.y));
  c = Mix(c, Mix(rockA, rockB, band), Noise::SmoothStep(0.85f, 0.6f, n.y));
  // Under water the seabed colour replaces everything, steep rock included.
  return p.y < -1 ? Color{0.62f, 0.58f, 0.46f} : c;
}

// Pines on gentle ground away from the racing line.
void AddTrees(SceneryBatch& batch, const ArenaGround& ground, const Course& course, int count, float spread,
              float keepAway) {
  const auto paint = VertexLit("Track Trees", 0.1f);
  const Color needles[] = {{0.16f, 0.33f, 0.17f}, {0.2f, 0.38f, 0.18f}, {0.14f, 0.29f, 0.2f}};
  int placed = 0;
  // At most 12 spots are tried per wanted tree, so the loop ends even where few spots pass, and
  // fewer than `count` trees are then planted.
  for (int i = 0; i < count * 12 && placed < count; ++i) {
    const float x = (Noise::Hash01(i, 2301) - 0.5f) * spread, z = (Noise::Hash01(i, 2302) - 0.5f) * spread;
    const float y = ground.At(x, z);
    const float low = ground.Lowest(x, z, 6);
    float lineHeight = 0;
    // Rejects ground below 8, spots with ground more than 4 lower close by, and the strip along
    // the course. The course test walks the whole line, so it stands last and runs only for spots
    // that pass the others.
    if (y < 8 || y - low > 4 || course.Distance(x, z, lineHeight) < keepAway) continue;
    if (Noise::Fbm(x / 260.0f, z / 260.0f, 2, 2303) < 0.0f) continue;  // in clumps
    const float s = 0.9f + 0.7f * Noise::Hash01(i, 2304);
    MeshBuilder& b = batch.Part(paint, {x, y, z});
    b.SetColor({0.36f, 0.26f, 0.18f});
    // The trunk starts 1 below the lowest ground nearby, so no gap shows on a slope. It ends at y
    // + 5s - 1, inside the lower cone that starts at y + 3.5s: for s = 1 that is 4 against 3.5.
    AddUprightTube(b, {x, low - 1, z}, 0.9f * s, 0.7f * s, (y - low) + 5 * s, 5);
    b.SetColor(needles[i % 3]);
    AddUprightTube(b, {x, y + 3.5f * s, z}, 5.5f * s, 0, 12 * s, 7);
    AddUprightTube(b, {x, y + 9.5f * s, z}, 4 * s, 0, 11 * s, 7);
    ++placed;
  }
}

// A stone arch over the line at `s`: two piers beside the ring and a lintel above it.
void AddArch(SceneryBatch& batch, const std::shared_ptr<Material>& stone, const ArenaGround& ground, const Course& course,
             float s, float ringRadius) {
  const Vector3 c = course.At(s);
  const Vector3 d = course.Direction(s);
  const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  const Vector3 side = Vec3::Normalized(Vec3::Cross(Vec3::up, d));
  // For a ring of radius 36 the pier centres are 70 out and the inner faces of the 18-wide piers
  // 61 out, while the ring's tube ends at about 42.5.
  const float span = ringRadius + 34;  // pier centres from the line
  const float top = c.y + ringRadius + 30;  // the lintel's underside
  MeshBuilder& b = batch.Part(stone, c);
  for (float k : {-1.0f, 1.0f}) {
    const Vector3 p = c + side * (span * k);
    const float foot = ground.Lowest(p.x, p.z, 12) - 4;
    b.SetColor({0.62f, 0.58f, 0.52f});
    // The box is placed by its centre, so this spans from the foot, sunk 4 into the ground, to top
    // + 14, level with the lintel's top.
    AddTurnedBox(b, {p.x, (foot + top + 14) * 0.5f, p.z}, {18, top + 14 - foot, 18}, yaw);
  }
  b.SetColor({0.7f, 0.66f, 0.58f});
  // The extra 26 carries the lintel 4 past each pier's outer face, and a depth of 20 against 18
  // sets it 1 proud at front and back, so those faces do not share a plane.
  AddTurnedBox(b, {c.x, top + 7, c.z}, {span * 2 + 26, 14, 20}, yaw);
}

void AddSeaStacks(SceneryBatch& batch, const ArenaGround& ground, const Course& course) {
  const auto paint = VertexLit("Track Stacks", 0.1f);
  const RockStyle style{{0.36f, 0.33f, 0.3f}, {0.6f, 0.56f, 0.5f}, {0.95f, 0.95f, 0.92f}, 1e9f, 0.1f};
  // Counts places over the sea, not steps along the line: land is skipped before the increment.
  // Sides therefore alternate, and a place keeps its own hashes and seed even when its rock is
  // left out.
  int id = 0;
  for (float s = 0; s < course.length(); s += 70) {
    const Vector3 c = course.At(s);
    if (ground.At(c.x, c.z) > -15) continue;  // only where the line runs over the sea
    const Vector3 side = Vec3::Normalized(Vec3::Cross(Vec3::up, course.Direction(s)));
    const float k = (id % 2 ? 1.0f : -1.0f);
    const float off = 70 + 60 * Noise::Hash01(id, 2401);
    const Vector3 at = c + side * (k * off);
    RockShape r;
    r.base = {at.x, ground.Lowest(at.x, at.z, 20), at.z};
    // Taking away base.y brings the rock up to height 0, and the rest is what stands above it, 60
    // to 150. A base at -70 gives a height of 130 to 220.
    r.height = -r.base.y + 60 + 90 * Noise::Hash01(id, 2402);
    r.radius = 16 + 14 * Noise::Hash01(id, 2403);
    r.topRadius = 0.35f;
    r.sides = 7;
    r.rings = 8;
    r.roughness = 0.3f;
    r.seed = static_cast<uint32_t>(2500 + id);
    r.pointed = Noise::Hash01(id, 2404) < 0.4f;
    float lineHeight = 0;
    // A stack set beside one stretch can land near another where the line bends, so it is checked
    // against the whole course: a radius of 30 needs more than 70.
    if (course.Distance(at.x, at.z, lineHeight) > r.radius + 40) AddRock(batch.Part(paint, r.base), r, style);
    ++id;
  }
}
}  // namespace

void BuildRaceTrack0() {
  TrackDesign d;
  d.look = {.skyTop = {0.18f, 0.42f, 0.82f},
            .skyHorizon = {0.74f, 0.84f, 0.94f},
            .skyGround = {0.4f, 0.5f, 0.4f},
            .ambientSky = {0.52f, 0.58f, 0.68f},
            .ambientGround = {0.35f, 0.35f, 0.3f},
            .fogStart = 1400,
            .fogEnd = 7000,
            .towardsSun = {-0.4f, 0.7f, 0.5f}};
  // The points are joined in this order and the last leads back to the first, which is also where
  // the first ring stands.
  d.controlPoints = {{0, 190, -540},  {520, 205, -420}, {780, 225, 0},    {540, 200, 430},
                     {0, 175, 560},   {-540, 195, 420}, {-780, 215, 0},   {-540, 200, -420}};
  d.rings = 12;
  d.ringRadius = 45;
  d.height = [](float x, float z) {
    return 70 + 110 * Noise::Fbm(x / 700.0f, z / 700.0f, 4, 2001) + 30 * Noise::Fbm(x / 180.0f, z / 180.0f, 2, 2002);
  };
  // At the control points the line is 175 to 225 high, so the cut's floor there is 85 to 135.
  d.clearance = 90;
  d.valleyHalfWidth = 140;
  d.valleyWall = 320;
  d.paint = MeadowPaint;
  // Asks for 500 trees in a square 3000 wide. The 110 is less than valleyHalfWidth, so trees may
  // stand on the valley floor.
  d.scenery = [](SceneryBatch& b, const ArenaGround& g, const Course& c) { AddTrees(b, g, c, 500, 3000, 110); };
  BuildRaceTrack(d);
}

void BuildRaceTrack1() {
  TrackDesign d;
  d.look = {.skyTop = {0.22f, 0.4f, 0.72f},
            .skyHorizon = {0.8f, 0.82f, 0.86f},
            .skyGround = {0.36f, 0.42f, 0.36f},
            .ambientSky = {0.5f, 0.55f, 0.64f},
            .ambientGround = {0.32f, 0.32f, 0.28f},
            .fogStart = 900,
            .fogEnd = 5500,
            .towardsSun = {0.5f, 0.55f, -0.4f}};
  d.controlPoints = {{0, 130, -620},   {520, 120, -520}, {760, 150, -120}, {480, 140, 230}, {620, 130, 600},
                     {120, 120, 680},  {-380, 140, 520}, {-660, 150, 120}, {-520, 130, -360}};
  d.rings = 14;
  d.ringRadius = 36;
  d.height = [](float x, float z) {
    return 150 + 330 * Noise::Ridged(x / 800.0f, z / 800.0f, 4, 2011) + 40 * Noise::Fbm(x / 200.0f, z / 200.0f, 2, 2012);
  };
  d.clearance = 75;
  d.valleyHalfWidth = 95;
  d.valleyWall = 190;
  d.paint = MeadowPaint;
  // The scenery function is stored inside d, so it carries its own copies of these two values and
  // does not reach back into d.
  const float ringRadius = d.ringRadius;
  const int rings = d.rings;
  d.scenery = [ringRadius, rings](SceneryBatch& b, const ArenaGround& g, const Course& c) {
    AddTrees(b, g, c, 420, 3400, 95);
    const auto stone = VertexLit("Track Arches", 0.1f);
    // The same distance along the line as the ring with that index, so each arch frames one: they
    // are the objects named Ring 4, Ring 8 and Ring 12.
    for (int ring : {3, 7, 11}) AddArch(b, stone, g, c, c.length() * static_cast<float>(ring) / rings, ringRadius);
  };
  BuildRaceTrack(d);
}

void BuildRaceTrack2() {
  TrackDesign d;
  d.look = {.skyTop = {0.2f, 0.45f, 0.85f},
            .skyHorizon = {0.86f, 0.84f, 0.78f},
            .skyGround = {0.5f, 0.42f, 0.32f},
            .ambientSky = {0.55f, 0.55f, 0.6f},
            .ambientGround = {0.4f, 0.33f, 0.26f},
            .fogStart = 1200,
            .fogEnd = 6500,
            .towardsSun = {-0.6f, 0.5f, 0.3f}};
  // West, through a canyon cut into a plateau; east, low over the sea between stacks.
  d.controlPoints = {{-616, 70, -246}, {-334, 65, -405}, {0, 55, -317}, {317, 42, -414}, {581, 38, -141}, {546, 40, 211}, {264, 45, 405}, {-35, 58, 299}, {-317, 68, 405}, {-616, 74, 158}};
  d.rings = 16;
  d.ringRadius = 26;
  d.height = [](float x, float z) {
    const float plateau = 240 + 40 * Noise::Fbm(x / 400.0f, z / 400.0f, 3, 2021);
    const float seabed = -70 + 20 * Noise::Fbm(x / 500.0f, z / 500.0f, 2, 2022);
    // All seabed where the shifted x is 220 or more, all plateau at -130 or less, and half of each
    // at 45. The noise shifts x along the coast, so the shore wanders.
    return seabed + (plateau - seabed) * Noise::SmoothStep(220.0f, -130.0f, x + 80 * Noise::Fbm(z / 600.0f, x / 600.0f, 2, 2023));
  };
  // Under a line at 38 the floor is -7, below the sea, so the eastern cut is flooded; in the west
  // a line at 70 leaves it dry at 25.
  d.clearance = 45;
  d.valleyHalfWidth = 110;
  // From a floor near 25 to a plateau near 240 within 60 units makes steep walls, which
  // CanyonPaint turns to layered rock.
  d.valleyWall = 60;
  d.paint = CanyonPaint;
  // CanyonPaint and AddSeaStacks both measure from height 0, so they have to change along with
  // this.
  d.seaLevel = 0;
  d.scenery = [](SceneryBatch& b, const ArenaGround& g, const Course& c) { AddSeaStacks(b, g, c); };
  BuildRaceTrack(d);
}

const char* RaceTrackName(int trackID) {
  static constexpr const char* kNames[] = {"Meadow Loop", "Arch Valley", "Canyon Coast"};
  return trackID >= 0 && trackID < 3 ? kNames[trackID] : "";
}

void RegisterRaceTracks() {
  // Building a track places pickups, so their templates are registered along with the scenes,
  // before any builder runs from here.
  RegisterPickupTemplates();
  RegisterRaceSnapshot();
  SceneManager::Register("Race_0", 20, BuildRaceTrack0);
  SceneManager::Register("Race_1", 21, BuildRaceTrack1);
  SceneManager::Register("Race_2", 22, BuildRaceTrack2);
}
