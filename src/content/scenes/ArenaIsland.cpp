// "island": a crescent island of cliffs and green hills wrapped round a bay that opens to the
// east. The two sides start over open sea north and south of it and meet over the bay; a
// lighthouse stands on the northern headland, a harbour with piers, boats and huts lines the
// bay's western shore, and sea stacks rise off the cliffs.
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
#include "content/scenes/SceneKit.h"
#include "content/templates/CatalogueAssets.h"
#include "game/ArenaManager.h"
#include "game/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/math/Noise.h"
#include "platform/physics/Collider.h"
#include "platform/render/CloudBank.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "ui/Spinner.h"

namespace {
constexpr int kSamples = 321;  // 3840 units across at 12 per cell
constexpr float kCell = 12.0f;
constexpr int kChunkCells = 64;
constexpr float kSeaLevel = 0.0f;  // the arena floor: planes that touch the water crash
constexpr float kFlightHeight = 360.0f;
constexpr float kSpawnDistance = 1400.0f;
constexpr float kRx = 820.0f, kRz = 640.0f;  // half-axes of the ellipse the island's spine follows
constexpr float kSeaHalf = 2560.0f;          // the wave grid; flat open sea beyond
constexpr float kSeaCell = 32.0f;

float Height(float x, float z) {
  float a = std::atan2(z, x);  // 0 towards +x, the bay's mouth
  float e = std::sqrt((x / kRx) * (x / kRx) + (z / kRz) * (z / kRz));
  float ring = (e - 1.0f) * 720.0f + 70.0f * Noise::Fbm(x / 520.0f, z / 520.0f, 4, 1001);  // from the spine, + seaward
  float width = 330.0f + 70.0f * Noise::Fbm(x / 900.0f, z / 900.0f, 2, 1002);
  float q = 1.0f - std::fabs(ring) / width;  // 1 on the spine, 0 at the coast
  float mouth = Noise::SmoothStep(0.30f, 0.75f, std::fabs(a));
  q = q * mouth - (1.0f - mouth) * 0.4f;
  q += 0.10f * Noise::Fbm(x / 260.0f, z / 260.0f, 3, 1003);
  float seaward = Noise::SmoothStep(-60.0f, 60.0f, ring);
  if (q > 0) {
    // Cliffs face the open sea; the bay side shelves gently into beaches.
    float coast = Noise::SmoothStep(0.0f, 0.06f, q) * (6.0f + 80.0f * seaward);
    // The western hills stand highest; the arms the two sides fly over stay lower.
    float west = 0.5f + 0.5f * Noise::SmoothStep(0.0f, 1.0f, -std::cos(a));
    float hills = 440.0f * std::pow(Noise::SmoothStep(0.08f, 1.0f, q), 1.3f) *
                  (0.55f + 0.45f * Noise::Ridged(x / 700.0f, z / 700.0f, 4, 1004)) * west;
    return coast + hills + 4.0f;
  }
  float deep = -260.0f + 30.0f * Noise::Fbm(x / 800.0f, z / 800.0f, 2, 1005);
  float bay = -38.0f + 8.0f * Noise::Fbm(x / 300.0f, z / 300.0f, 2, 1006);
  float floor = bay + (deep - bay) * seaward;
  return std::max(floor, 4.0f + q * (80.0f + 600.0f * seaward));
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Sand at the water's edge, grass and scrub inland, bare rock on the cliffs.
Color Paint(const Vector3& p, const Vector3& n) {
  const Color sand{0.86f, 0.79f, 0.60f}, wetSand{0.62f, 0.56f, 0.43f}, grass{0.36f, 0.54f, 0.23f};
  const Color scrub{0.47f, 0.52f, 0.27f}, heath{0.42f, 0.40f, 0.26f}, rock{0.56f, 0.53f, 0.48f};
  const Color cliff{0.66f, 0.62f, 0.55f}, seabed{0.70f, 0.66f, 0.52f};
  float up = n.y;
  float patch = 0.5f + Noise::Fbm(p.x / 150.0f, p.z / 150.0f, 3, 1101);
  Color c = Mix(grass, scrub, patch);
  c = Mix(c, heath, Noise::SmoothStep(120.0f, 380.0f, p.y) * 0.8f);
  c = Mix(c, rock, Noise::SmoothStep(0.72f, 0.52f, up));
  c = Mix(c, cliff, Noise::SmoothStep(0.45f, 0.28f, up));
  c = Mix(sand, c, Noise::SmoothStep(9.0f, 16.0f, p.y + 4.0f * patch));
  c = Mix(wetSand, c, Noise::SmoothStep(0.5f, 3.0f, p.y));
  return p.y < -1.0f ? seabed : c;
}

// The water's colour over a given depth: pale where it breaks on the shore, turquoise over
// sand, blue over deep water.
Color WaterColour(float depth) {
  const Color foam{0.78f, 0.90f, 0.90f}, shallow{0.20f, 0.62f, 0.64f}, mid{0.09f, 0.38f, 0.55f};
  const Color deep{0.04f, 0.19f, 0.36f};
  Color c = Mix(foam, shallow, Noise::SmoothStep(0.5f, 4.0f, depth));
  c = Mix(c, mid, Noise::SmoothStep(14.0f, 60.0f, depth));
  return Mix(c, deep, Noise::SmoothStep(60.0f, 180.0f, depth));
}

// Long low swells, fading out before the edge of the wave grid so the flat sea meets it.
float Swell(float x, float z) {
  float fade = Noise::SmoothStep(kSeaHalf, kSeaHalf - 500.0f, std::max(std::fabs(x), std::fabs(z)));
  float h = 0.9f * std::sin(x * 0.0150f + z * 0.0090f) + 0.6f * std::sin(-x * 0.0110f + z * 0.0190f + 1.3f) +
            0.35f * std::sin(x * 0.0310f - z * 0.0240f + 0.4f);
  return h * fade;
}

void AddSea(const ArenaGround& ground) {
  GameObject* sea = GameObject::Create("Sea");
  sea->tag = "Scene";
  sea->layer = Layers::kScenery;
  auto* box = sea->AddComponent<BoxCollider>();
  box->SetCenter({0, kSeaLevel - 50.0f, 0});
  box->SetSize({60000, 100, 60000});

  auto water = VertexLit("Sea Water", 0.8f);
  TerrainLayout layout = TerrainLayout::Centered(static_cast<int>(2.0f * kSeaHalf / kSeaCell) + 1, kSeaCell, 40);
  layout.lodDistance = 1000.0f;
  HeightField waves = *SampleHeightField(layout, [](float x, float z) { return kSeaLevel + Swell(x, z); });
  CreateTerrainChunks("Sea Surface", layout, waves, water,
                      [&](const Vector3& p, const Vector3&) {
                        // Streaks of lighter and darker water, as wind and current leave them.
                        float streak = 1.0f + 0.07f * Noise::Fbm(p.x / 420.0f, p.z / 160.0f, 3, 1111);
                        Color c = WaterColour(kSeaLevel - ground.At(p.x, p.z));
                        return Color{c.r * streak, c.g * streak, c.b * streak, 1};
                      },
                      &sea->transform());

  // Open sea to the horizon: a frame of four flat quads round the wave grid.
  constexpr float kFar = 30000.0f;
  auto open = Mesh::Create("Open Sea");
  const Vector2 frame[4][2] = {{{-kFar, -kFar}, {kFar, -kSeaHalf}},
                               {{-kFar, kSeaHalf}, {kFar, kFar}},
                               {{-kFar, -kSeaHalf}, {-kSeaHalf, kSeaHalf}},
                               {{kSeaHalf, -kSeaHalf}, {kFar, kSeaHalf}}};
  Color deep = WaterColour(1000.0f);
  for (const auto& q : frame) {
    auto base = static_cast<uint32_t>(open->vertices.size());
    for (Vector2 c : {q[0], Vector2(q[1].x, q[0].y), q[1], Vector2(q[0].x, q[1].y)}) {
      open->vertices.push_back({c.x, kSeaLevel, c.y});
      open->normals.push_back({0, 1, 0});
      open->colors.push_back(deep);
    }
    open->triangles.insert(open->triangles.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  open->MarkModified();
  GameObject* far = GameObject::Create("Open Sea", &sea->transform());
  auto* r = far->AddComponent<MeshRenderer>();
  r->mesh = open;
  r->SetSharedMaterial(water);
}

const RockStyle kCliffRock{{0.40f, 0.38f, 0.35f}, {0.60f, 0.57f, 0.52f}, {0.92f, 0.92f, 0.90f}, 1e9f, 0.10f};

// The first point along the ray from `from` in `direction` whose ground is above (or, with
// `toWater`, below) sea level; the ray's end when there is none.
Vector3 FindShore(const ArenaGround& ground, Vector2 from, Vector2 direction, bool toWater, float reach) {
  direction = glm::normalize(direction);
  for (float d = 0; d < reach; d += 4.0f) {
    Vector2 p = from + direction * d;
    float h = ground.At(p.x, p.y);
    if (toWater ? h < kSeaLevel : h > kSeaLevel) return {p.x, h, p.y};
  }
  Vector2 p = from + direction * reach;
  return {p.x, ground.At(p.x, p.y), p.y};
}

// A striped tower with its lantern lit, on the northern headland by the bay's mouth.
void AddLighthouse(SceneryBatch& batch, const std::shared_ptr<Material>& paint, const std::shared_ptr<Material>& glow,
                   const ArenaGround& ground) {
  // The headland: the highest ground near the tip of the northern arm.
  Vector3 best{0, -1e9f, 0};
  for (float a = 0.55f; a < 1.1f; a += 0.02f)
    for (float e = 0.8f; e < 1.3f; e += 0.02f) {
      float x = std::cos(a) * kRx * e, z = std::sin(a) * kRz * e;
      float h = ground.At(x, z);
      // Prefer the tip: the farther east, the better, as long as it stands on a cliff top.
      float score = h + 2.0f * x;
      if (h > 25.0f && score > best.y + 2.0f * best.x) best = {x, h, z};
    }
  float foot = ground.Lowest(best.x, best.z, 10.0f) - 4.0f;
  Vector3 base{best.x, foot, best.z};
  float rise = best.y - foot;
  MeshBuilder& b = batch.Part(paint, base);
  b.SetColor({0.80f, 0.78f, 0.74f});
  AddUprightTube(b, base, 11.0f, 10.0f, rise + 4.0f, 12);  // plinth
  constexpr int kBands = 6;
  constexpr float kTower = 78.0f;
  Vector3 top = base + Vector3(0, rise + 4.0f, 0);
  for (int i = 0; i < kBands; ++i) {
    float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
    b.SetColor(i % 2 ? Color{0.80f, 0.16f, 0.13f} : Color{0.95f, 0.95f, 0.93f});
    AddUprightTube(b, top + Vector3(0, kTower * t0, 0), Mathf::LerpUnclamped(8.0f, 5.0f, t0),
                   Mathf::LerpUnclamped(8.0f, 5.0f, t1), kTower / kBands, 14);
  }
  Vector3 gallery = top + Vector3(0, kTower, 0);
  b.SetColor({0.22f, 0.22f, 0.24f});
  AddUprightTube(b, gallery, 7.5f, 7.5f, 1.4f, 14);
  AddUprightTube(b, gallery + Vector3(0, 8.4f, 0), 4.6f, 4.6f, 1.0f, 14);
  b.SetColor({0.80f, 0.16f, 0.13f});
  AddUprightTube(b, gallery + Vector3(0, 9.4f, 0), 5.4f, 0.0f, 5.0f, 14);
  MeshBuilder& lamp = batch.Part(glow, base, false);
  lamp.SetColor({1.0f, 0.90f, 0.55f});
  AddUprightTube(lamp, gallery + Vector3(0, 1.4f, 0), 4.2f, 4.2f, 7.0f, 14);
  // The keeper's cottage beside it.
  float yaw = std::atan2(-best.x, -best.z) * Mathf::Rad2Deg;
  Vector3 cottage = base + Vector3(std::sin(yaw * Mathf::Deg2Rad) * 20.0f, 0, std::cos(yaw * Mathf::Deg2Rad) * 20.0f);
  float cottageFoot = ground.Lowest(cottage.x, cottage.z, 9.0f) - 2.0f;
  float cottageTop = ground.At(cottage.x, cottage.z) + 8.0f;
  b.SetColor({0.92f, 0.90f, 0.84f});
  AddTurnedBox(b, {cottage.x, (cottageFoot + cottageTop) * 0.5f, cottage.z}, {12, cottageTop - cottageFoot, 16}, yaw);
  b.SetColor({0.30f, 0.32f, 0.36f});
  AddGableRoof(b, {cottage.x, cottageTop, cottage.z}, 14, 18, 6, yaw);

  GameObject* light = GameObject::Create("Lighthouse Lamp");
  light->transform().SetPosition(gallery + Vector3(0, 5, 0));
  auto* l = light->AddComponent<Light>();
  l->type = LightType::Point;
  l->color = {1.0f, 0.85f, 0.55f};
  l->intensity = 2.0f;
  l->range = 90.0f;

  // Two beams from the lantern sweep round, a turn every twelve seconds: a faint cone by day
  // that pilots can steer by across the bay.
  MeshBuilder cones;
  cones.SetColor({1.0f, 0.92f, 0.65f});
  cones.AddTube(0, 0, 3.0f, 1.6f, 220.0f, 22.0f, 16, false);
  cones.AddTube(0, 0, -3.0f, 1.6f, -220.0f, 22.0f, 16, false);
  auto beamLook = Material::Create("Contrail/UnlitTransparent", "Lighthouse Beam");
  beamLook->SetColor({1.0f, 0.9f, 0.55f, 0.2f});
  GameObject* beams = Shape("Lighthouse Beams", MeshFromData(cones.Take(), "Lighthouse Beams"), beamLook, {0, 0, 0},
                            &light->transform());
  auto* sweep = light->AddComponent<Spinner>();
  sweep->stuffToSpin = {beams};
  sweep->Yrate = 30;
}

// Whitewashed huts with tiled roofs along the western shore of the bay, piers running out
// from it and boats moored alongside.
void AddHarbour(SceneryBatch& batch, const std::shared_ptr<Material>& paint, const ArenaGround& ground,
                const KeepOut& keep) {
  const Color walls[] = {{0.93f, 0.91f, 0.86f}, {0.90f, 0.80f, 0.60f}, {0.70f, 0.80f, 0.88f}, {0.93f, 0.88f, 0.80f}};
  const Color roofs[] = {{0.70f, 0.32f, 0.20f}, {0.60f, 0.26f, 0.18f}, {0.32f, 0.34f, 0.38f}};
  const Color wood{0.45f, 0.34f, 0.24f}, hulls[] = {{0.92f, 0.92f, 0.90f}, {0.20f, 0.34f, 0.60f}, {0.75f, 0.20f, 0.16f}};
  for (int pier = 0; pier < 4; ++pier) {
    float a = Mathf::PI + (static_cast<float>(pier) - 1.5f) * 0.16f;  // fanned round the west of the bay
    Vector2 out{-std::cos(a), -std::sin(a)};  // from the shore back towards the bay's middle
    Vector3 shore = FindShore(ground, {std::cos(a) * kRx, std::sin(a) * kRz}, out, true, 900.0f);
    float yaw = std::atan2(out.x, out.y) * Mathf::Rad2Deg;
    float length = 70.0f + 25.0f * static_cast<float>(pier % 2);
    Vector3 start = shore - Vector3(out.x, 0, out.y) * 10.0f;
    Vector3 mid = start + Vector3(out.x, 0, out.y) * (length * 0.5f);
    MeshBuilder& b = batch.Part(paint, shore);
    b.SetColor(wood);
    AddTurnedBox(b, {mid.x, 3.0f, mid.z}, {7, 1.2f, length}, yaw);
    for (float d = 0; d <= length; d += 12.0f) {
      Vector3 p = start + Vector3(out.x, 0, out.y) * d;
      for (float side : {-3.2f, 3.2f}) {
        Vector3 q = p + Vector3(out.y, 0, -out.x) * side;
        AddTurnedBox(b, {q.x, -3.0f, q.z}, {1.0f, 12.0f, 1.0f}, yaw);
      }
    }
    // Boats alongside: a hull narrowing to the bow, a cabin, sometimes a mast.
    for (int k = 0; k < 2; ++k) {
      float along = length * (0.45f + 0.4f * static_cast<float>(k));
      float side = (k == 0 ? 1.0f : -1.0f) * 8.0f;
      Vector3 p = start + Vector3(out.x, 0, out.y) * along + Vector3(out.y, 0, -out.x) * side;
      int id = pier * 2 + k;
      float boatYaw = yaw + (Noise::Hash01(id, 1201) - 0.5f) * 14.0f;
      b.SetTransform(glm::rotate(glm::translate(Matrix4(1.0f), {p.x, 0.5f, p.z}), boatYaw * Mathf::Deg2Rad, Vector3(0, 1, 0)));
      b.SetColor(hulls[id % 3]);
      b.AddTaperedBox(-6.0f, {4.2f, 2.4f}, 0.0f, 6.5f, {0.8f, 2.8f}, 0.4f);
      b.SetColor({0.95f, 0.95f, 0.93f});
      b.AddBox({0, 2.2f, -1.5f}, {3.0f, 2.2f, 4.0f});
      if (Noise::Hash01(id, 1202) < 0.5f) {
        b.SetColor(wood);
        b.AddBox({0, 7.0f, 1.0f}, {0.4f, 12.0f, 0.4f});
      }
      b.SetTransform(Matrix4(1.0f));
    }
  }
  // Huts behind the beach, on gentle ground above the tide.
  int placed = 0;
  for (int i = 0; i < 200 && placed < 18; ++i) {
    float a = Mathf::PI + (Noise::Hash01(i, 1301) - 0.5f) * 1.2f;
    Vector2 out{-std::cos(a), -std::sin(a)};
    Vector3 shore = FindShore(ground, {std::cos(a) * kRx, std::sin(a) * kRz}, out, true, 900.0f);
    float back = 18.0f + 70.0f * Noise::Hash01(i, 1302);
    Vector3 at = shore - Vector3(out.x, 0, out.y) * back;
    at.x += (Noise::Hash01(i, 1303) - 0.5f) * 30.0f;
    float y = ground.At(at.x, at.z);
    float low = ground.Lowest(at.x, at.z, 9.0f);
    if (y < 4.0f || y - low > 6.0f || !keep.Clear({at.x, low, at.z}, 20.0f, 12.0f)) continue;
    float yaw = std::atan2(out.x, out.y) * Mathf::Rad2Deg + (Noise::Hash01(i, 1304) - 0.5f) * 20.0f;
    float w = 9.0f + 4.0f * Noise::Hash01(i, 1305), d = 11.0f + 6.0f * Noise::Hash01(i, 1306), h = 6.0f;
    MeshBuilder& b = batch.Part(paint, at);
    b.SetColor(walls[i % 4]);
    AddTurnedBox(b, {at.x, (low - 1.0f + y + h) * 0.5f, at.z}, {w, y + h - low + 1.0f, d}, yaw);
    b.SetColor(roofs[i % 3]);
    AddGableRoof(b, {at.x, y + h, at.z}, w + 1.6f, d + 1.6f, w * 0.4f, yaw);
    ++placed;
  }
}

// Pines on the grassy slopes: a trunk and two cones each.
void AddTrees(SceneryBatch& batch, const std::shared_ptr<Material>& paint, const ArenaGround& ground,
              const KeepOut& keep) {
  const Color needles[] = {{0.16f, 0.33f, 0.17f}, {0.20f, 0.38f, 0.18f}, {0.14f, 0.29f, 0.20f}};
  int placed = 0;
  for (int i = 0; i < 6000 && placed < 420; ++i) {
    float x = (Noise::Hash01(i, 1401) - 0.5f) * 2400.0f, z = (Noise::Hash01(i, 1402) - 0.5f) * 1900.0f;
    float y = ground.At(x, z);
    if (y < 22.0f || y > 320.0f) continue;
    // Gentle ground only, and in clumps.
    float slope = ground.Lowest(x, z, 6.0f);
    if (y - slope > 3.5f || Noise::Fbm(x / 240.0f, z / 240.0f, 2, 1403) < 0.02f) continue;
    float s = 0.8f + 0.6f * Noise::Hash01(i, 1404);
    if (!keep.Clear({x, slope, z}, 24.0f * s, 6.0f)) continue;
    MeshBuilder& b = batch.Part(paint, {x, y, z});
    b.SetColor({0.36f, 0.26f, 0.18f});
    AddUprightTube(b, {x, slope - 1.0f, z}, 0.9f * s, 0.7f * s, (y - slope) + 5.0f * s, 5);
    b.SetColor(needles[i % 3]);
    AddUprightTube(b, {x, y + 3.5f * s, z}, 5.0f * s, 0.0f, 11.0f * s, 7);
    AddUprightTube(b, {x, y + 9.0f * s, z}, 3.6f * s, 0.0f, 10.0f * s, 7);
    ++placed;
  }
}

// Stacks of rock standing in the sea off the outer cliffs.
void AddSeaStacks(SceneryBatch& batch, const std::shared_ptr<Material>& paint, const ArenaGround& ground,
                  const KeepOut& keep) {
  int placed = 0;
  for (int i = 0; i < 200 && placed < 14; ++i) {
    float a = Noise::Hash01(i, 1501) * 2.0f * Mathf::PI;
    if (std::fabs(std::atan2(std::sin(a), std::cos(a))) < 0.45f) continue;  // not in the bay's mouth
    Vector2 out{std::cos(a), std::sin(a)};
    Vector3 shore = FindShore(ground, {out.x * kRx, out.y * kRz}, out, true, 1200.0f);
    float off = 50.0f + 180.0f * Noise::Hash01(i, 1502);
    Vector3 at = shore + Vector3(out.x, 0, out.y) * off;
    float bed = ground.Lowest(at.x, at.z, 20.0f);
    if (bed > -15.0f) continue;
    RockShape s;
    s.base = {at.x, bed, at.z};
    s.height = (kSeaLevel - bed) + 40.0f + 110.0f * Noise::Hash01(i, 1503);
    s.radius = 16.0f + 22.0f * Noise::Hash01(i, 1504);
    s.topRadius = 0.25f + 0.35f * Noise::Hash01(i, 1505);
    s.sides = 7;
    s.rings = 8;
    s.roughness = 0.35f;
    s.lean = {(Noise::Hash01(i, 1506) - 0.5f) * s.radius, (Noise::Hash01(i, 1507) - 0.5f) * s.radius};
    s.pointed = Noise::Hash01(i, 1508) < 0.5f;
    s.seed = static_cast<uint32_t>(1600 + i);
    if (!keep.Clear(s.base, s.height, s.radius * 1.5f)) continue;
    AddRock(batch.Part(paint, s.base), s, kCliffRock);
    ++placed;
  }
}

void AddClouds(const std::shared_ptr<Material>& puff) {
  std::vector<Vector3> puffs;
  for (int i = 0; i < 30; ++i) {
    float a = Noise::Hash01(i, 1701) * 2.0f * Mathf::PI, r = 1500.0f + 5500.0f * std::sqrt(Noise::Hash01(i, 1702));
    Vector3 centre{std::sin(a) * r, 900.0f + 400.0f * Noise::Hash01(i, 1703), std::cos(a) * r};
    Vector3 half{300.0f + 250.0f * Noise::Hash01(i, 1704), 140.0f, 200.0f + 150.0f * Noise::Hash01(i, 1705)};
    AddCloud(puffs, centre, half, Noise::Hash01(i, 1706) * 180.0f, 9 + static_cast<int>(8 * Noise::Hash01(i, 1707)),
             static_cast<uint32_t>(1800 + i));
  }
  CreateCloudBank("Clouds", std::move(puffs), 340.0f, {1.0f, 1.0f, 1.0f, 0.92f}, puff);
}
}  // namespace

void BuildIslandArena() {
  ApplyOutdoorLook({
      .skyTop = {0.14f, 0.38f, 0.80f},
      .skyHorizon = {0.72f, 0.83f, 0.93f},
      .skyGround = {0.30f, 0.45f, 0.60f},
      .ambientSky = {0.50f, 0.57f, 0.68f},
      .ambientGround = {0.34f, 0.33f, 0.30f},
      .fogStart = 1200.0f,
      .fogEnd = 8500.0f,
      .towardsSun = {-0.55f, 0.62f, 0.40f},
      .sunColor = {1.0f, 0.95f, 0.84f},
      .sunIntensity = 1.1f,
  });

  ArenaManager* arena = CreateArenaManager({
      .center = {0, kFlightHeight, 0},
      .spawnOffset = {0, 0, kSpawnDistance},
      .groundHeight = kSeaLevel,
  });

  TerrainLayout layout = TerrainLayout::Centered(kSamples, kCell, kChunkCells);
  layout.textureTile = 40.0f;
  layout.lodDistance = 500.0f;
  std::shared_ptr<const HeightField> field = SampleHeightField(layout, Height);
  auto groundMat = VertexLit("Island Ground", 0.05f);
  groundMat->SetMainTexture(TerrainGrainTexture());
  CreateTerrain("Terrain", layout, field, groundMat, Paint);
  ArenaGround ground{field, layout.origin};
  AddSea(ground);

  KeepOut keep = KeepOut::Around(*arena);
  auto paint = VertexLit("Island Buildings", 0.15f);
  auto glow = VertexGlow("Island Lamps");
  SceneryBatch batch(1300.0f);
  AddLighthouse(batch, paint, glow, ground);
  AddHarbour(batch, paint, ground, keep);
  AddTrees(batch, paint, ground, keep);
  AddSeaStacks(batch, paint, ground, keep);
  GameObject* scenery = GameObject::Create("Scenery");
  batch.Build(&scenery->transform());

  AddClouds(CloudPuffMaterial());
  BuildArenaBattle(*arena);
}
