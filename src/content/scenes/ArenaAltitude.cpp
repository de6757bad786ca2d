// "altitude": a ring of high peaks standing out of a sea of clouds, with a glacial valley
// running through a wide central basin. The two sides start at either end of the valley and
// meet over the basin; rock spires, an arch across the valley, watchtowers on the ridges and
// a monastery on a ledge give the eye (and the AI's probe) something to dodge.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/ArenaShapes.h"
#include "content/meshes/TerrainMesh.h"
#include "content/scenes/ArenaBattle.h"
#include "content/scenes/ArenaKit.h"
#include "content/scenes/ArenaScenes.h"
#include "game/ArenaManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Noise.h"
#include "platform/render/CloudBank.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr int kSamples = 321;  // 6400 units across at 20 per cell
constexpr float kCell = 20.0f;
constexpr int kChunkCells = 64;
constexpr float kValleyFloor = -420.0f;  // the valley floors lie at or below this: the arena floor
constexpr float kCloudSea = -800.0f;     // the deck the outer slopes sink into
constexpr float kSpawnHeight = 350.0f;
constexpr float kSpawnDistance = 1200.0f;
const Vector3 kMonastery{900, 330, -760};  // a ledge cut into the mountainside, facing the basin

// x of the valley's floor line at z: it winds through both spawn areas and the basin.
float ValleyLine(float z) { return 260.0f * std::sin(z / 950.0f + 0.4f) + 110.0f * std::sin(z / 380.0f + 2.1f); }

float Mountains(float x, float z, float r) {
  float ridges = Noise::Ridged(x / 2100.0f, z / 2100.0f, 5, 101);
  float mass = Noise::Fbm(x / 2600.0f, z / 2600.0f, 3, 202) + 0.5f;
  float rim = 1.0f + 0.45f * Noise::SmoothStep(1100.0f, 2300.0f, r);  // the highest peaks ring the arena
  float h = -420.0f + 1500.0f * std::pow(ridges, 1.5f) * (0.6f + 0.8f * mass) * rim;
  return h > 900.0f ? 900.0f + (h - 900.0f) * 0.55f : h;  // tops stay within reach
}

float Height(float x, float z) {
  float r = std::sqrt(x * x + z * z);
  float wobble = Noise::Fbm(x / 700.0f, z / 700.0f, 3, 303);
  float valley = Noise::SmoothStep(160.0f, 1050.0f, std::fabs(x - ValleyLine(z)) + 140.0f * wobble);
  float basin = Noise::SmoothStep(380.0f, 1300.0f, r + 200.0f * wobble);
  float open = std::min(valley, basin);
  float floor = kValleyFloor - 18.0f - 18.0f * Noise::Fbm(x / 350.0f, z / 350.0f, 3, 404);
  float h = floor + (std::max(Mountains(x, z, r), floor) - floor) * std::pow(open, 1.3f);
  float ledge = Noise::SmoothStep(420.0f, 170.0f, std::hypot(x - kMonastery.x, z - kMonastery.z));
  h += (kMonastery.y - h) * ledge;
  // Past the rim the land falls away under the clouds, so the grid's edge is never seen.
  float fall = Noise::SmoothStep(2550.0f, 3150.0f, r + 180.0f * wobble);
  return h + (-1150.0f - h) * fall;
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Meadows on the valley floors and gentle slopes, scree and rock on the steeps (warm or grey
// by region), snow on gentle high ground.
Color Paint(const Vector3& p, const Vector3& n) {
  const Color meadow{0.31f, 0.45f, 0.21f}, meadowDry{0.45f, 0.48f, 0.26f}, scree{0.50f, 0.45f, 0.37f};
  const Color rockGrey{0.47f, 0.46f, 0.45f}, rockWarm{0.52f, 0.43f, 0.35f}, rockDark{0.34f, 0.32f, 0.31f};
  const Color snow{0.95f, 0.97f, 1.0f};
  float up = n.y;
  float patch = 0.5f + Noise::Fbm(p.x / 220.0f, p.z / 220.0f, 3, 505);
  float region = Noise::SmoothStep(-0.25f, 0.25f, Noise::Fbm(p.x / 1400.0f, p.z / 1400.0f, 2, 707));
  Color c = Mix(meadow, meadowDry, patch);
  c = Mix(c, scree, Noise::SmoothStep(0.0f, 500.0f, p.y) * 0.6f);
  c = Mix(c, scree, Noise::SmoothStep(0.88f, 0.74f, up));
  Color rock = Mix(Mix(rockGrey, rockWarm, region), rockDark, patch * 0.6f);
  c = Mix(c, rock, Noise::SmoothStep(0.78f, 0.58f, up));
  float snowLine = 580.0f + 140.0f * Noise::Fbm(p.x / 500.0f, p.z / 500.0f, 2, 606);
  float snowy = Noise::SmoothStep(snowLine, snowLine + 120.0f, p.y) * Noise::SmoothStep(0.42f, 0.68f, up);
  c = Mix(c, snow, std::max(snowy, Noise::SmoothStep(1000.0f, 1150.0f, p.y) * 0.85f));
  // Deep ground gets less sky.
  float shade = 0.80f + 0.20f * Noise::SmoothStep(-450.0f, 200.0f, p.y);
  return {c.r * shade, c.g * shade, c.b * shade, 1};
}

const RockStyle kRock{{0.36f, 0.34f, 0.32f}, {0.52f, 0.50f, 0.48f}, {0.93f, 0.95f, 0.98f}, 560.0f, 0.09f};

void AddSpires(SceneryBatch& batch, const std::shared_ptr<Material>& stone, const ArenaGround& ground, const KeepOut& keep) {
  int placed = 0;
  for (int i = 0; i < 400 && placed < 46; ++i) {
    float a = Noise::Hash01(i, 11) * 6.2831853f, r = 350.0f + 1950.0f * std::sqrt(Noise::Hash01(i, 12));
    float x = std::sin(a) * r, z = std::cos(a) * r;
    float y = ground.Lowest(x, z, 40.0f);
    if (y > 250.0f) continue;  // spires rise from the floors and lower slopes
    RockShape s;
    s.height = 150.0f + 300.0f * Noise::Hash01(i, 13);
    s.radius = 24.0f + 34.0f * Noise::Hash01(i, 14);
    s.base = {x, y, z};
    s.sides = 6 + static_cast<int>(Noise::Hash01(i, 15) * 3.0f);
    s.rings = 7;
    s.topRadius = 0.25f + 0.3f * Noise::Hash01(i, 16);
    s.lean = {(Noise::Hash01(i, 17) - 0.5f) * s.radius * 1.6f, (Noise::Hash01(i, 18) - 0.5f) * s.radius * 1.6f};
    s.seed = static_cast<uint32_t>(1000 + i);
    s.pointed = Noise::Hash01(i, 19) < 0.4f;
    if (!keep.Clear(s.base, s.height + 40.0f, s.radius * 1.6f)) continue;
    AddRock(batch.Part(stone, s.base), s, kRock);
    // A smaller neighbour or two at the foot of most spires.
    for (int k = 0; k < 2; ++k) {
      if (Noise::Hash01(i * 3 + k, 20) < 0.35f) continue;
      float b = Noise::Hash01(i * 3 + k, 21) * 6.2831853f, d = s.radius * (2.2f + 1.5f * Noise::Hash01(i * 3 + k, 22));
      RockShape t = s;
      t.base = {x + std::sin(b) * d, 0, z + std::cos(b) * d};
      t.base.y = ground.Lowest(t.base.x, t.base.z, 20.0f);
      t.height = s.height * (0.3f + 0.3f * Noise::Hash01(i * 3 + k, 23));
      t.radius = s.radius * 0.55f;
      t.seed = s.seed * 7u + static_cast<uint32_t>(k);
      if (keep.Clear(t.base, t.height, t.radius * 1.6f)) AddRock(batch.Part(stone, t.base), t, kRock);
    }
    ++placed;
  }
}

// A natural arch spanning the valley between the enemy's end and the basin.
void AddArch(SceneryBatch& batch, const std::shared_ptr<Material>& stone, const ArenaGround& ground) {
  constexpr float kZ = 640.0f, kHalfSpan = 430.0f, kRise = 420.0f;
  constexpr int kSegments = 16;
  float cx = ValleyLine(kZ);
  auto point = [&](float t) {
    float x = cx + (t * 2.0f - 1.0f) * kHalfSpan;
    float foot = ground.At(x, kZ);
    float base = Mathf::LerpUnclamped(ground.At(cx - kHalfSpan, kZ), ground.At(cx + kHalfSpan, kZ), t);
    float y = std::max(base, kValleyFloor) + kRise * std::sin(t * Mathf::PI);
    return Vector3(x, std::max(y, foot), kZ + 30.0f * std::sin(t * 2.0f * Mathf::PI));
  };
  for (int i = 0; i < kSegments; ++i) {
    float t0 = static_cast<float>(i) / kSegments, t1 = static_cast<float>(i + 1) / kSegments;
    Vector3 p0 = point(t0), p1 = point(t1);
    Vector3 along = p1 - p0;
    float length = Vec3::Magnitude(along) * 1.25f;
    // Thick at the feet, thinner over the top.
    float thickness = 58.0f - 22.0f * std::sin((t0 + t1) * 0.5f * Mathf::PI);
    MeshBuilder& b = batch.Part(stone, p0);
    Quaternion q = Quat::FromToRotation(Vec3::up, Vec3::Normalized(along));
    b.SetTransform(glm::translate(Matrix4(1.0f), p0) * glm::mat4_cast(q));
    RockShape s;
    s.base = {0, 0, 0};
    s.height = length;
    s.radius = thickness;
    s.topRadius = 0.9f;
    s.rings = 3;
    s.sides = 7;
    s.roughness = 0.3f;
    s.seed = static_cast<uint32_t>(3000 + i);
    AddRock(b, s, kRock);
  }
}

// A square stone tower with battlements and a slate roof, on the highest ground near `hint`.
void AddWatchtower(SceneryBatch& batch, const std::shared_ptr<Material>& stone, const ArenaGround& ground, Vector2 hint,
                   int id) {
  Vector2 best = hint;
  float top = -1e9f;
  for (float dz = -300; dz <= 300; dz += 20)
    for (float dx = -300; dx <= 300; dx += 20) {
      float h = ground.At(hint.x + dx, hint.y + dz);
      if (h > top) {
        top = h;
        best = {hint.x + dx, hint.y + dz};
      }
    }
  float foot = ground.Lowest(best.x, best.y, 14.0f) - 25.0f;
  float roofAt = top + 48.0f;
  float yaw = Noise::Hash01(id, 31) * 90.0f;
  MeshBuilder& b = batch.Part(stone, {best.x, top, best.y});
  b.SetColor({0.58f, 0.55f, 0.50f});
  AddTurnedBox(b, {best.x, (foot + roofAt) * 0.5f, best.y}, {22, roofAt - foot, 22}, yaw);
  b.SetColor({0.52f, 0.49f, 0.45f});
  AddTurnedBox(b, {best.x, roofAt + 2.0f, best.y}, {27, 4, 27}, yaw);
  float c = std::cos(yaw * Mathf::Deg2Rad), s = std::sin(yaw * Mathf::Deg2Rad);
  for (int k = 0; k < 4; ++k) {
    float ox = (k & 1 ? 1.0f : -1.0f) * 10.5f, oz = (k & 2 ? 1.0f : -1.0f) * 10.5f;
    AddTurnedBox(b, {best.x + ox * c + oz * s, roofAt + 7.0f, best.y - ox * s + oz * c}, {6, 7, 6}, yaw);
  }
  b.SetColor({0.28f, 0.30f, 0.36f});
  b.SetTransform(glm::rotate(glm::translate(Matrix4(1.0f), {best.x, roofAt + 4.0f, best.y}), (yaw + 45.0f) * Mathf::Deg2Rad,
                             Vector3(0, 1, 0)));
  AddUprightTube(b, {0, 0, 0}, 13.5f, 0.0f, 22.0f, 4);
}

// Whitewashed halls with red roofs and a bell tower, on the ledge the terrain leaves for them.
void AddMonastery(SceneryBatch& batch, const std::shared_ptr<Material>& stone) {
  const Color wall{0.86f, 0.83f, 0.76f}, roof{0.58f, 0.24f, 0.16f}, base{0.55f, 0.52f, 0.47f};
  const Vector3 at = kMonastery;
  constexpr float kYaw = -35.0f;  // the main hall looks over the basin
  float c = std::cos(kYaw * Mathf::Deg2Rad), s = std::sin(kYaw * Mathf::Deg2Rad);
  auto place = [&](float x, float z) { return Vector3(at.x + x * c + z * s, at.y, at.z - x * s + z * c); };
  MeshBuilder& b = batch.Part(stone, at);
  struct Hall {
    float x, z, w, d, h;
  };
  const Hall halls[] = {{0, 0, 34, 70, 24}, {-44, 10, 26, 40, 16}, {40, -14, 24, 34, 18}, {-6, 52, 60, 20, 14}};
  for (const Hall& hall : halls) {
    Vector3 p = place(hall.x, hall.z);
    b.SetColor(base);
    AddTurnedBox(b, p + Vector3(0, -6, 0), {hall.w + 4, 16, hall.d + 4}, kYaw);
    b.SetColor(wall);
    AddTurnedBox(b, p + Vector3(0, hall.h * 0.5f, 0), {hall.w, hall.h, hall.d}, kYaw);
    b.SetColor(roof);
    AddGableRoof(b, p + Vector3(0, hall.h, 0), hall.w + 4, hall.d + 4, hall.w * 0.45f, kYaw);
  }
  Vector3 tower = place(24, 30);
  b.SetColor(wall);
  AddTurnedBox(b, tower + Vector3(0, 30, 0), {14, 60, 14}, kYaw);
  b.SetColor(roof);
  b.SetTransform(glm::translate(Matrix4(1.0f), tower) * glm::rotate(Matrix4(1.0f), (kYaw + 45.0f) * Mathf::Deg2Rad, Vector3(0, 1, 0)));
  AddUprightTube(b, {0, 60, 0}, 11.0f, 0.0f, 20.0f, 4);
}

// A radio mast on the summit nearest `hint`, its lamp glowing red.
void AddMast(SceneryBatch& batch, const std::shared_ptr<Material>& stone, const std::shared_ptr<Material>& glow,
             const ArenaGround& ground, Vector2 hint) {
  Vector2 best = hint;
  float top = -1e9f;
  for (float dz = -400; dz <= 400; dz += 20)
    for (float dx = -400; dx <= 400; dx += 20)
      if (float h = ground.At(hint.x + dx, hint.y + dz); h > top) {
        top = h;
        best = {hint.x + dx, hint.y + dz};
      }
  float foot = ground.Lowest(best.x, best.y, 8.0f) - 10.0f;
  Vector3 base{best.x, foot, best.y};
  MeshBuilder& b = batch.Part(stone, base);
  constexpr int kBands = 7;
  float height = top - foot + 150.0f, band = height / kBands;
  for (int i = 0; i < kBands; ++i) {
    b.SetColor(i % 2 ? Color{0.92f, 0.92f, 0.90f} : Color{0.78f, 0.16f, 0.12f});
    float r0 = Mathf::LerpUnclamped(7.0f, 2.5f, static_cast<float>(i) / kBands);
    float r1 = Mathf::LerpUnclamped(7.0f, 2.5f, static_cast<float>(i + 1) / kBands);
    AddUprightTube(b, base + Vector3(0, band * static_cast<float>(i), 0), r0, r1, band, 4);
  }
  MeshBuilder& lamp = batch.Part(glow, base, false);
  lamp.SetColor({1.0f, 0.25f, 0.15f});
  lamp.AddBox(base + Vector3(0, height + 3.0f, 0), {6, 6, 6});
}

void AddClouds(const ArenaGround& ground, const std::shared_ptr<Material>& puff) {
  std::vector<Vector3> high, valley, rim;
  for (int i = 0; i < 22; ++i) {
    float a = Noise::Hash01(i, 51) * 6.2831853f, r = 4300.0f * std::sqrt(Noise::Hash01(i, 52));
    Vector3 centre{std::sin(a) * r, 1300.0f + 450.0f * Noise::Hash01(i, 53), std::cos(a) * r};
    Vector3 half{380.0f + 300.0f * Noise::Hash01(i, 54), 150.0f, 220.0f + 160.0f * Noise::Hash01(i, 55)};
    AddCloud(high, centre, half, Noise::Hash01(i, 56) * 180.0f, 10 + static_cast<int>(8 * Noise::Hash01(i, 57)),
             static_cast<uint32_t>(700 + i));
  }
  // Banks of mist lying in the valley and the basin, clear of the walls.
  for (int i = 0; i < 60; ++i) {
    float z = -2600.0f + 5200.0f * Noise::Hash01(i, 61);
    float x = ValleyLine(z) + (Noise::Hash01(i, 62) - 0.5f) * 700.0f;
    if (std::hypot(x, z) < 1000.0f) x = (Noise::Hash01(i, 63) - 0.5f) * 1800.0f;
    Vector3 centre{x, kValleyFloor + 170.0f + 90.0f * Noise::Hash01(i, 64), z};
    std::vector<Vector3> cloud;
    AddCloud(cloud, centre, {280, 50, 170}, Noise::Hash01(i, 65) * 180.0f, 12, static_cast<uint32_t>(800 + i));
    bool clear = std::all_of(cloud.begin(), cloud.end(), [&](const Vector3& p) { return ground.Lowest(p.x, p.z, 120.0f) < p.y - 110.0f; });
    if (clear) valley.insert(valley.end(), cloud.begin(), cloud.end());
  }
  // Where the outer slopes sink into the deck, puffs hide the seam.
  for (int i = 0; i < 900 && rim.size() < 260; ++i) {
    float a = Noise::Hash01(i, 71) * 6.2831853f, r = 2400.0f + 1500.0f * Noise::Hash01(i, 72);
    float x = std::sin(a) * r, z = std::cos(a) * r;
    float h = ground.At(x, z);
    if (h < kCloudSea - 200.0f || h > kCloudSea + 120.0f) continue;
    rim.push_back({x, kCloudSea + 40.0f + 60.0f * Noise::Hash01(i, 73), z});
  }
  CreateCloudBank("Clouds High", std::move(high), 420.0f, {1.0f, 1.0f, 1.0f, 0.92f}, puff);
  CreateCloudBank("Clouds Valley", std::move(valley), 200.0f, {0.92f, 0.94f, 0.97f, 0.62f}, puff);
  CreateCloudBank("Clouds Rim", std::move(rim), 560.0f, {0.96f, 0.97f, 0.99f, 1.0f}, puff);
}

// The sea of clouds: a lumpy deck out to the horizon, rings growing wider with distance.
void AddCloudSea() {
  constexpr int kSegments = 192;
  constexpr float kInner = 1500.0f, kOuter = 28000.0f, kGrowth = 1.07f;
  auto mesh = Mesh::Create("Cloud Sea");
  std::vector<float> radii;
  for (float r = kInner, step = 90.0f; r < kOuter; r += step, step *= kGrowth) radii.push_back(r);
  radii.push_back(kOuter);
  for (float r : radii)
    for (int i = 0; i < kSegments; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / kSegments;
      float x = std::sin(a) * r, z = std::cos(a) * r;
      float billow = std::fabs(Noise::Fbm(x / 2400.0f, z / 2400.0f, 3, 909));
      float lump = 180.0f * billow * Noise::SmoothStep(kOuter, kOuter * 0.4f, r);
      mesh->vertices.push_back({x, kCloudSea + lump, z});
      // Troughs between the billows lie in their own shade.
      float shade = 0.60f + 0.26f * Noise::SmoothStep(0.02f, 0.35f, billow);
      mesh->colors.push_back({shade * 0.97f, shade * 0.98f, shade, 1});
    }
  auto at = [](size_t ring, int i) { return static_cast<uint32_t>(ring * kSegments + static_cast<size_t>((i + kSegments) % kSegments)); };
  for (size_t k = 0; k + 1 < radii.size(); ++k)
    for (int i = 0; i < kSegments; ++i) {
      uint32_t a = at(k, i), b = at(k, i + 1), c = at(k + 1, i), d = at(k + 1, i + 1);
      mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});  // facing up
    }
  mesh->RecalculateNormals();
  mesh->MarkModified();
  GameObject* go = GameObject::Create("Cloud Sea");
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->SetSharedMaterial(VertexLit("Cloud Deck", 0.0f));
}
}  // namespace

void BuildAltitudeArena() {
  ApplyOutdoorLook({
      .skyTop = {0.16f, 0.36f, 0.78f},
      .skyHorizon = {0.74f, 0.84f, 0.95f},
      .skyGround = {0.80f, 0.86f, 0.93f},
      .ambientSky = {0.56f, 0.62f, 0.74f},
      .ambientGround = {0.38f, 0.35f, 0.32f},
      .fogStart = 1500.0f,
      .fogEnd = 10000.0f,
      .towardsSun = {0.80f, 0.58f, 0.12f},
      .sunColor = {1.0f, 0.96f, 0.88f},
      .sunIntensity = 1.1f,
  });

  ArenaManager* arena = CreateArenaManager({
      .center = {0, kSpawnHeight, 0},
      .spawnOffset = {0, 0, kSpawnDistance},
      .groundHeight = kValleyFloor,
  });

  TerrainLayout layout = TerrainLayout::Centered(kSamples, kCell, kChunkCells);
  layout.textureTile = 60.0f;
  layout.lodDistance = 700.0f;
  std::shared_ptr<const HeightField> field = SampleHeightField(layout, Height);
  auto ground = VertexLit("Mountain Ground", 0.04f);
  ground->SetMainTexture(TerrainGrainTexture());
  CreateTerrain("Terrain", layout, field, ground, Paint);

  ArenaGround sampler{field, layout.origin};
  KeepOut keep = KeepOut::Around(*arena);
  auto stone = VertexLit("Mountain Stone", 0.08f);
  auto glow = VertexGlow("Mountain Lamps");
  SceneryBatch batch(1600.0f);
  AddSpires(batch, stone, sampler, keep);
  AddArch(batch, stone, sampler);
  const Vector2 towers[] = {{-1350, -1300}, {1500, 950}, {-1150, 850}, {1700, -300}};
  for (int i = 0; i < 4; ++i) AddWatchtower(batch, stone, sampler, towers[i], i);
  AddMonastery(batch, stone);
  AddMast(batch, stone, glow, sampler, {-1500, 1500});
  GameObject* scenery = GameObject::Create("Scenery");
  batch.Build(&scenery->transform());

  AddClouds(sampler, CloudPuffMaterial());
  AddCloudSea();
  BuildArenaBattle(*arena);
}
