/*
 * Turns a TrackDesign into a playable race scene. The control points become a closed curve
 * measured by length, and rings, coins, pickups, the spawn point and the start view are all placed
 * by a distance along it. The terrain comes before them, since the curve decides where the ground
 * is cut and the scenery stands on the cut ground. The track object then gathers the rings in
 * flying order, the sounds and the spawn point, and the race plane is placed only once that spawn
 * point exists.
 */
#include "content/scenes/RaceTrackKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/meshes/MeshBuilder.h"
#include "content/meshes/TerrainMesh.h"
#include "content/scenes/ArenaKit.h"
#include "content/scenes/BattleArena.h"
#include "content/templates/CatalogueAssets.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/PauseMenuTemplate.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/PlaneWeapons.h"
#include "content/templates/RacePlaneTemplate.h"
#include "content/templates/Sounds.h"
#include "game/GameManager.h"
#include "game/Layers.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Noise.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "plane/ArenaBoundary.h"
#include "ui/Spinner.h"
#include "race/Checkpoint.h"
#include "race/RaceGhost.h"
#include "race/RaceManager.h"
#include "race/RacerController.h"
#include "race/RaceSpeedScript.h"
#include "weapons/KorvelObjectPool.h"

namespace {
// Spread over the whole lap, whatever the number of control points: with 8 points each span gets
// 64 steps.
constexpr int kCourseSamples = 512;
// 301 samples bound 300 cells, and 300 * 18 gives the 5400 units, so changing either number
// resizes the ground.
constexpr int kTerrainSamples = 301;
constexpr float kTerrainCell = 18;  // 5400 units across
constexpr float kRingDepth = 12;    // the trigger's thickness: no step of a fast plane skips it
constexpr float kSpawnBack = 140;   // the start line is that far ahead of the plane

// The curve between p1 and p2: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 only shape the
// tangents. Neighbouring spans share those tangents, so the line passes through its control points
// without a kink.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A ring lying across its forward axis: a tube of `thickness` round a circle of `radius`.
std::shared_ptr<Mesh> RingMesh(float radius, float thickness) {
  MeshBuilder b;
  constexpr int kAround = 40, kTube = 10;
  auto point = [&](int i, int j) {
    const float a = Mathf::PI * 2 * static_cast<float>(i) / kAround;
    const float c = Mathf::PI * 2 * static_cast<float>(j) / kTube;
    // r runs from radius to radius + 2 * thickness, so the tube lies wholly outside the opening.
    // With radius 45 and thickness 4.05 the outer edge is at 53.1.
    const float r = radius + thickness * (1 + std::cos(c));
    return Vector3{r * std::cos(a), r * std::sin(a), thickness * std::sin(c)};
  };
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kTube; ++j) b.AddQuad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
  return MeshFromData(b.Take(), "Race Ring");
}

constexpr float kCoinTurnRate = 120;  // degrees per second about the coin's upright axis

// A speed coin: a thick gold disc standing across the line.
std::shared_ptr<Mesh> CoinMesh() {
  MeshBuilder b;
  b.AddTube(0, 0, -1.5f, 8, 1.5f, 8, 24);
  return MeshFromData(b.Take(), "Speed Coin");
}

// Makes a one-shot burst under `parent` and leaves it stopped: with playOnAwake off, whoever holds
// the returned pointer has to play it. The steady rate is zero, so all `count` particles come from
// the single burst at time 0.
ParticleSystem* Sparkle(GameObject* parent, const char* name, const Color& colour, float radius, int count) {
  auto* ps = GameObject::Create(name, &parent->transform())->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.6f;
  ps->emissionRateOverTime = 0;
  ps->bursts.push_back({0, count});
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = radius;
  ps->startSpeed = 12;
  ps->startLifetime = 0.6f;
  ps->startSize = 2;
  ps->endSize = 0.3f;
  ps->startColor = colour;
  // The same colour at zero alpha, so the particles fade out without changing hue.
  ps->endColor = {colour.r, colour.g, colour.b, 0};
  ps->simulationSpace = ParticleSimulationSpace::World;
  return ps;
}

void AddSea(float level, const Color& colour) {
  GameObject* sea = GameObject::Create("Sea");
  sea->tag = "Scene";
  sea->layer = Layers::kScenery;
  auto* box = sea->AddComponent<BoxCollider>();
  // The box is 100 thick and centred 50 below the level, which puts its top face exactly on the
  // drawn surface.
  box->SetCenter({0, level - 50, 0});
  box->SetSize({60000, 100, 60000});
  MeshBuilder b;
  b.SetColor(colour);
  constexpr float kFar = 30000;
  b.AddQuad({-kFar, level, -kFar}, {-kFar, level, kFar}, {kFar, level, kFar}, {kFar, level, -kFar});
  GameObject* surface = GameObject::Create("Sea Surface", &sea->transform());
  auto* r = surface->AddComponent<MeshRenderer>();
  r->mesh = MeshFromData(b.Take(), "Sea Surface");
  r->SetSharedMaterial(VertexLit("Track Sea", 0.8f));
}

// The pickups along the way: a few of each kind just off the racing line.
void AddPickups(const Course& course) {
  const PickupKind kinds[] = {PickupKind::Speed, PickupKind::Health, PickupKind::Armour, PickupKind::Speed,
                              PickupKind::Health, PickupKind::Armour};
  const int n = static_cast<int>(std::size(kinds));
  for (int i = 0; i < n; ++i) {
    // The 0.3 shifts the six evenly spaced places off the start line: the first is at 5% of the
    // lap and the last at 5.3 / 6, about 88%.
    const float s = course.length() * (static_cast<float>(i) + 0.3f) / static_cast<float>(n);
    const Vector3 d = course.Direction(s);
    // Horizontal and square to the line, which must not run straight up or down here or the cross
    // product vanishes. Odd and even pickups go to opposite sides, 30 out and 10 up.
    const Vector3 side = Vec3::Normalized(Vec3::Cross(Vec3::up, d));
    PlacePickup(kinds[i], course.At(s) + side * (i % 2 ? 30.0f : -30.0f) + Vector3{0, 10, 0});
  }
}
}  // namespace

// Samples the curve at equal steps of its parameter, then sums the straight distances between
// samples so that points can be looked up by length. It needs at least one control point, because
// neighbours are found modulo n, and a curve of non-zero length, because At takes a remainder by
// it.
Course::Course(const std::vector<Vector3>& p) {
  const int n = static_cast<int>(p.size());
  samples_.reserve(kCourseSamples + 1);
  for (int k = 0; k <= kCourseSamples; ++k) {
    const float u = static_cast<float>(k) * static_cast<float>(n) / kCourseSamples;
    // At k = 512 u equals n, so i is held at n - 1 and the fraction becomes 1. That is the end of
    // the last span, the first control point again, and it closes the loop.
    const int i = std::min(static_cast<int>(u), n - 1);
    // The extra + n is for j = -1, whose remainder is -1 in C++; with n = 8 it gives 7.
    auto at = [&](int j) { return p[static_cast<size_t>(((j % n) + n) % n)]; };
    samples_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), u - static_cast<float>(i)));
  }
  along_.push_back(0);
  for (size_t k = 1; k < samples_.size(); ++k) along_.push_back(along_.back() + Vec3::Distance(samples_[k - 1], samples_[k]));
  length_ = along_.back();
}

Vector3 Course::At(float s) const {
  // fmod keeps the sign of s, so a negative distance is moved up by one lap: on a 4000-unit line
  // -140 becomes 3860. The spawn point behind the start relies on this.
  s = std::fmod(s, length_);
  if (s < 0) s += length_;
  const auto it = std::upper_bound(along_.begin(), along_.end(), s);
  // The first sample beyond s ends the segment. The clamp keeps k - 1 and k valid when rounding
  // brings s up to the full length and the search returns the end.
  const size_t k = std::clamp<size_t>(static_cast<size_t>(it - along_.begin()), 1, samples_.size() - 1);
  const float span = along_[k] - along_[k - 1];
  const float t = span > 0 ? (s - along_[k - 1]) / span : 0;
  return samples_[k - 1] + (samples_[k] - samples_[k - 1]) * t;
}

// A central difference over 4 units of line. Since At wraps, it also works at the start, where it
// looks 2 units back across the join.
Vector3 Course::Direction(float s) const { return Vec3::Normalized(At(s + 2) - At(s - 2)); }

// Tests all 512 segments on each call. Height plays no part in the search: where two stretches
// pass near the same spot, the one nearer on the map supplies heightThere, even if the other is
// lower.
float Course::Distance(float x, float z, float& heightThere) const {
  float best = 1e30f;
  heightThere = samples_.front().y;
  for (size_t k = 1; k < samples_.size(); ++k) {
    const Vector2 a{samples_[k - 1].x, samples_[k - 1].z}, b{samples_[k].x, samples_[k].z}, q{x, z};
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment, and a segment with no horizontal length
    // counts as its first end.
    const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0;
    const Vector2 d = q - (a + ab * t);
    const float dist2 = glm::dot(d, d);
    if (dist2 < best) {
      best = dist2;
      heightThere = samples_[k - 1].y + (samples_[k].y - samples_[k - 1].y) * t;
    }
  }
  return std::sqrt(best);
}

void BuildRaceTrack(const TrackDesign& design) {
  ApplyOutdoorLook(design.look);
  const Course course(design.controlPoints);

  // Ground: the natural height, cut down wherever the racing line would meet it.
  TerrainLayout layout = TerrainLayout::Centered(kTerrainSamples, kTerrainCell, 50);
  layout.textureTile = 40;
  layout.lodDistance = 600;
  auto height = [&](float x, float z) {
    float lineHeight = 0;
    const float d = course.Distance(x, z, lineHeight);
    const float natural = design.height(x, z);
    const float floor = lineHeight - design.clearance;
    const float rise = Noise::SmoothStep(design.valleyHalfWidth, design.valleyHalfWidth + design.valleyWall, d);
    // With the line at 190 and a clearance of 90 the floor is 100. Natural ground at 180 is cut to
    // 100 within the half-width, is 140 halfway up the wall and is back at 180 beyond it. Ground
    // already below the floor keeps its height, so hollows are not filled in.
    return std::min(natural, floor + rise * std::max(0.0f, natural - floor));
  };
  std::shared_ptr<const HeightField> field = SampleHeightField(layout, height);
  auto groundMat = VertexLit("Track Ground", 0.05f);
  groundMat->SetMainTexture(TerrainGrainTexture());
  CreateTerrain("Terrain", layout, field, groundMat, design.paint);
  // Wraps the carved heights rather than design.height, so scenery in the valley stands on its
  // floor.
  const ArenaGround ground{field, layout.origin};
  // A level of -1e8 or less means no sea, which covers the default of -1e9. The test for the
  // plane's boundary further down has to use the same limit.
  if (design.seaLevel > -1e8f) AddSea(design.seaLevel, design.seaColour);

  SceneryBatch batch(1300);
  if (design.scenery) design.scenery(batch, ground, course);
  GameObject* scenery = GameObject::Create("Scenery");
  batch.Build(&scenery->transform());

  // The track: rings evenly along the line, coins between them, the spawn point behind the start.
  GameObject* trackObject = GameObject::Create("RaceManager");
  auto* track = trackObject->AddComponent<RaceManager>();
  track->coinValue = design.coinValue;
  track->checkpointGreenMaterial = Lit({0.25f, 0.85f, 0.4f}, 0.6f);
  track->checkpointGreenMaterial->name = "Ring Green";
  track->checkpointGoldMaterial = Lit({1.0f, 0.78f, 0.15f}, 0.9f);
  track->checkpointGoldMaterial->name = "Ring Gold";
  track->checkpointOrangeMaterial = Lit({1.0f, 0.5f, 0.1f}, 0.6f);
  auto* fx = trackObject->AddComponent<AudioSource>();
  fx->playOnAwake = false;
  fx->outputAudioMixerGroup = MixerGroup("FX");
  track->fxAudio = fx;
  // Each result is pushed without a test, so a clip's index in fxClips depends only on the order
  // of this list.
  for (const char* id : {"fx/pickup", "hud/beep", "ui/error", "hud/go"}) track->fxClips.push_back(AssetRegistry<AudioClip>::Find(id));

  const auto ringMesh = RingMesh(design.ringRadius, design.ringRadius * 0.09f);
  // The line is closed, so dividing by the number of rings leaves the last ring one gap short of
  // the first instead of on top of it.
  const float gap = course.length() / static_cast<float>(design.rings);
  for (int i = 0; i < design.rings; ++i) {
    const float s = gap * static_cast<float>(i);
    GameObject* ring = GameObject::Create("Ring " + std::to_string(i + 1), &trackObject->transform());
    ring->tag = "Checkpoint";
    ring->transform().SetPositionAndRotation(course.At(s), Quat::LookRotation(course.Direction(s)));
    auto* box = ring->AddComponent<BoxCollider>();
    // A square as wide as the opening, so its corners reach past the ring: for radius 45 they are
    // about 64 from the centre.
    box->SetSize({design.ringRadius * 2, design.ringRadius * 2, kRingDepth});
    box->SetTrigger(true);
    auto* r = ring->AddComponent<MeshRenderer>();
    r->mesh = ringMesh;
    auto* c = ring->AddComponent<Checkpoint>();
    c->myRenderer = r;
    c->clearParticle = Sparkle(ring, "Cleared", {1.0f, 0.9f, 0.4f, 1}, design.ringRadius, 60);
    // Rings are added in the order they are met along the line, starting with the one at s = 0.
    track->checkpoints.push_back(c);
  }
  const auto coinMesh = CoinMesh();
  const auto coinMat = Lit({1.0f, 0.82f, 0.2f}, 1.0f);
  // Steps over every other gap: 12 rings give coins after rings 1, 3, 5, 7, 9 and 11.
  for (int i = 0; i < design.rings; i += 2)
    for (int k = 0; k < design.coinsPerGap; ++k) {
      // Splits the gap into coinsPerGap + 1 equal parts, so one coin sits halfway, two sit at 1/3
      // and 2/3, and none falls on a ring.
      const float s = gap * (static_cast<float>(i) + (static_cast<float>(k) + 1) / static_cast<float>(design.coinsPerGap + 1));
      GameObject* coin = GameObject::Create("SpeedCoin", &trackObject->transform());
      coin->tag = "SpeedCoin";
      coin->transform().SetPositionAndRotation(course.At(s), Quat::LookRotation(course.Direction(s)));
      auto* box = coin->AddComponent<BoxCollider>();
      box->SetSize({28, 28, kRingDepth});  // a little wider than the coin: taken by flying at it
      box->SetTrigger(true);
      // The face turns on its own object: the spinner sets the local rotation, and the coin's
      // own keeps it standing across the line.
      GameObject* face = GameObject::Create("Coin Face", &coin->transform());
      auto* r = face->AddComponent<MeshRenderer>();
      r->mesh = coinMesh;
      r->SetSharedMaterial(coinMat);
      auto* spin = coin->AddComponent<Spinner>();
      spin->stuffToSpin = {face};
      spin->Yrate = kCoinTurnRate;
      auto* script = coin->AddComponent<RaceSpeedScript>();
      script->sphere = r;
      script->thisCollider = box;
      script->gotParticle = Sparkle(coin, "Got", {1.0f, 0.85f, 0.3f, 1}, 3, 30);
    }
  GameObject* spawn = GameObject::Create("SpawnPoint", &trackObject->transform());
  spawn->transform().SetPositionAndRotation(course.At(-kSpawnBack), Quat::LookRotation(course.Direction(-kSpawnBack)));
  track->spawnPoint = &spawn->transform();
  AddPickups(course);

  // The track's own view of the start line from behind the plane, for the scene loaded alone;
  // a race's chase camera stands it down.
  GameObject* view = GameObject::Create("Main Camera");
  view->tag = "MainCamera";
  const Vector3 back = course.Direction(-kSpawnBack);
  view->transform().SetPosition(course.At(-kSpawnBack) - back * 40.0f + Vector3{0, 12, 0});
  view->transform().SetRotation(Quat::LookRotation(back));
  auto* camera = view->AddComponent<Camera>();
  camera->nearClipPlane = 1;
  camera->farClipPlane = 30000;

  auto* ghost = trackObject->AddComponent<RaceGhost>();
  track->ghost = ghost;
  // Reads track->spawnPoint, so the spawn object has to be made first. If no plane comes back,
  // ghostPlane is left unset.
  if (const RacerController* racer = PlaceRacePlane(*track->spawnPoint)) {
    ghost->ghostPlane = PlaceRaceGhost(*racer);
    // Over a sea the boundary's lowest floor becomes the water level; a track without one keeps
    // the boundary's own value.
    if (auto* floor = racer->GetComponent<ArenaBoundary>(); floor && design.seaLevel > -1e8f) floor->lowestFloor = design.seaLevel;
  }
  GameObject::Create("ObjectPool")->AddComponent<KorvelObjectPool>();
  AddSceneAudio();
  // The HUD is made first, because the pause menu takes what PlaceRaceHud returns.
  PlaceRacePauseMenu(PlaceRaceHud(nullptr));
  // The track still builds when there is no game manager; only these templates are then not handed
  // over.
  if (GameManager* gm = GameManager::gm_instance) {
    gm->raceCameraTemplate = Template::Find("camera/race");
    gm->deathParticle = Template::Find(kDeathEffectTemplate);
    gm->fireParticle = Template::Find(kFireEffectTemplate);
  }
}
