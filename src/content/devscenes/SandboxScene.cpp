/*
 * Builds a small outdoor scene wholly in code, with no asset files: terrain, textures and tree
 * positions are computed from sines and an integer hash, so each run gives the same landscape.
 * BuildSandbox first adds the clock that the spinners depend on, then the look, ground, props,
 * effects, camera and UI. After that the behaviours work on their own: Blinker from a routine,
 * Orbiter from the scene time. Registration also adds a snapshot section that reports the
 * spinners' rotations and the blink counts.
 */
#include "content/devscenes/SandboxScene.h"

#include <cmath>

#include "content/devscenes/SandboxUi.h"
#include "content/scenes/SceneKit.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "ui/Spinner.h"

void SandboxClock::Update() {
  // Writes only while there is no game manager, so the shared frame time never has two writers.
  if (!GameManager::gm_instance) GameManager::globalDeltaTime = Time::deltaTime;
}

void Blinker::Start() { StartCoroutine(Blink()); }

Routine Blinker::Blink() {
  // Runs without end and waits before the first switch, so the child keeps its initial state for
  // one interval. The interval is read afresh on each pass, so a change applies from the next
  // wait. A switch is counted even when there is no child to toggle.
  for (;;) {
    co_await WaitForSeconds(interval);
    ++blinks;
    if (transform().childCount() > 0) {
      // Only the first child is switched, never the object running the routine, so child order
      // matters to whoever builds the object.
      GameObject* light = transform().GetChild(0)->gameObject();
      light->SetActive(!light->activeSelf());
    }
  }
}

void Orbiter::Update() {
  // The angle is taken from absolute time, not summed per frame, so the path doesn't depend on
  // frame rate. At 70 degrees per second a lap takes about 5.1 s. At 45 degrees sin(2a) is 1 and
  // the object is at its highest; at 90 degrees it is back at centre height.
  float a = Time::time * degreesPerSecond * Mathf::Deg2Rad;
  transform().SetPosition(center + Vector3(std::sin(a) * radius, std::sin(2.0f * a) * bob, std::cos(a) * radius));
}

namespace {
constexpr float kGroundY = -1.0f;  // the valley floor, where the play area sits

// The valley: flat where the boxes stand, rolling hills rising all round.
float ValleyHeight(float x, float z) {
  // Distance from (0, 10), the middle of the play area. The ramp is 0 up to 16 m and 1 from 70 m.
  // At r = 43 it is 0.5, which adds half of the hills plus 0.5 * (4 + 7) = 5.5 m.
  float r = std::sqrt(x * x + (z - 10.0f) * (z - 10.0f));
  float ramp = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(16.0f, 70.0f, r));
  float hills = 5.0f * std::sin(x * 0.045f + 1.3f) * std::cos(z * 0.038f - 0.4f) + 2.5f * std::sin(x * 0.11f + z * 0.07f) +
                1.2f * std::sin(x * 0.23f - z * 0.19f);
  float ripples = 0.15f * std::sin(x * 0.9f) * std::sin(z * 0.8f);
  // The hill waves reach at most 8.7 either way, so at full ramp the 18 m lift keeps the rim above
  // 9 m. Inside 16 m only the ripples remain, up to 0.15 m.
  return ramp * (hills + 4.0f + 14.0f * ramp) + ripples;
}

// Grass on the flats, earth on slopes, rock where it is steep, snow on the tops.
void PaintTerrain(Mesh& m) {
  // Needs one normal per vertex already in the mesh, because the slope is read from it.
  m.colors.resize(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vector3& p = m.vertices[i];
    // The normal's y is 1 on level ground and falls as the slope steepens. The blends below build
    // on each other: earth to grass, then rock over both, then snow. An up of 0.865 is halfway
    // from 0.80 to 0.93, so it gives half earth, half grass; below 0.55 all is rock.
    float up = m.normals[i].y;
    float patch = 0.5f + 0.5f * std::sin(p.x * 0.21f + std::sin(p.z * 0.17f) * 2.0f);
    Color grass = Color::Lerp({0.30f, 0.50f, 0.20f}, {0.42f, 0.58f, 0.24f}, patch);
    Color c = Color::Lerp({0.45f, 0.38f, 0.28f}, grass, Mathf::InverseLerp(0.80f, 0.93f, up));
    c = Color::Lerp({0.48f, 0.47f, 0.46f}, c, Mathf::InverseLerp(0.55f, 0.72f, up));
    // Snow needs both height and a gentle slope: y = 22.5 with up = 0.7 gives 0.5 * 0.5 = 0.25
    // snow. The height is the mesh's own, before the object is lowered by kGroundY.
    c = Color::Lerp(c, {0.93f, 0.94f, 0.97f}, Mathf::InverseLerp(20.0f, 25.0f, p.y) * Mathf::InverseLerp(0.6f, 0.8f, up));
    m.colors[i] = c;
  }
  m.MarkModified();
}

// Deterministic scatter that leaves the game's random numbers alone.
float Hash01(int i, int salt) {
  // Unsigned arithmetic, so overflow wraps harmlessly. Different salts draw separate values for
  // the same i.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// A round emblem to show the decal overlay: a ring and a bar, clear elsewhere.
std::shared_ptr<Texture> Emblem() {
  constexpr int kSize = 64;
  // Starts fully transparent, so pixels skipped by the loop stay clear.
  std::vector<uint8_t> px(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Sampling at pixel centres keeps the emblem symmetric: u runs from -0.984 at x = 0 to 0.984
      // at x = 63.
      float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f, v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      float r = std::sqrt(u * u + v * v);
      bool ring = r > 0.55f && r < 0.75f;
      bool bar = std::fabs(v) < 0.12f && std::fabs(u) < 0.55f;
      if (!ring && !bar) continue;
      uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = 250;
      p[1] = 210;
      p[2] = 40;
      p[3] = 255;
    }
  auto t = Texture::Create(kSize, kSize, std::move(px));
  t->name = "Sandbox Emblem";
  return t;
}

// Tileable grain for the ground, close to white so the vertex colours keep their hue.
std::shared_ptr<Texture> GroundGrain() {
  constexpr int kSize = 128, kCell = 16;  // lattice cells per side; the lattice wraps
  auto lattice = [](int x, int y, int period) {
    // The second modulus handles negatives, since % keeps the sign in C++: with period 16, -1
    // becomes 15 and 16 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // y stays below 131 for the periods used here, so every lattice point has its own index. The
    // period serves as salt, giving each layer a different pattern.
    return Hash01(x * 131 + y, period);
  };
  auto noise = [&](float x, float y, int period) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = Mathf::SmoothStep(0, 1, x - static_cast<float>(ix)), fy = Mathf::SmoothStep(0, 1, y - static_cast<float>(iy));
    float a = Mathf::LerpUnclamped(lattice(ix, iy, period), lattice(ix + 1, iy, period), fx);
    float b = Mathf::LerpUnclamped(lattice(ix, iy + 1, period), lattice(ix + 1, iy + 1, period), fx);
    return Mathf::LerpUnclamped(a, b, fy);
  };
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      // Each layer's period grows with its frequency, so all three wrap exactly at the tile's
      // edge: at x = 127 the first layer samples 15.875 and blends towards cell 16, which is cell
      // 0. The weights sum to 1, so n stays within 0 to 1 and the grey within 183 to 255.
      float n = 0.5f * noise(u * kCell, v * kCell, kCell) + 0.3f * noise(u * kCell * 2, v * kCell * 2, kCell * 2) +
                0.2f * noise(u * kCell * 4, v * kCell * 4, kCell * 4);
      auto g = static_cast<uint8_t>(255.0f * (0.72f + 0.28f * n));
      uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  auto t = Texture::Create(kSize, kSize, std::move(px));
  t->name = "Sandbox Ground Grain";
  return t;
}

void BuildLook() {
  // High on the right and behind the view, so each face of a shape gets its own shade.
  ApplyOutdoorLook({{0.18f, 0.36f, 0.70f, 1}, {0.70f, 0.80f, 0.90f, 1}, {0.42f, 0.45f, 0.46f, 1}, {0.36f, 0.42f, 0.52f, 1}, {0.22f, 0.20f, 0.16f, 1}, 40.0f, 220.0f, Vector3(0.6f, 0.65f, -0.45f)});
}

void BuildGround() {
  TerrainGrid grid;
  grid.columns = grid.rows = 97;
  grid.cellSize = 2.5f;
  grid.heights.resize(static_cast<size_t>(grid.columns * grid.rows));
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      float x = static_cast<float>(c) * grid.cellSize - grid.width() * 0.5f;
      float z = static_cast<float>(r) * grid.cellSize - grid.depth() * 0.5f;
      // The same function fills the grid that the mesh is made from and that SampleHeight reads
      // for the trees.
      grid.heights[static_cast<size_t>(r * grid.columns + c)] = ValleyHeight(x, z);
    }
  auto terrain = Primitives::Terrain(grid);
  PaintTerrain(*terrain);
  auto ground = Lit({1.1f, 1.1f, 1.1f}, 0.05f);
  ground->SetMainTexture(GroundGrain());
  ground->SetVector("_MainTex_ST", {grid.width() / 4.0f, grid.depth() / 4.0f, 0, 0});  // a tile every 4 m
  Shape("Ground", terrain, ground, {0, kGroundY, 0});

  // Trees on the slopes, all sharing two meshes and two materials.
  auto trunk = Primitives::Cylinder(0.18f, 1.6f, 8);
  auto crown = Primitives::Cone(1.1f, 3.2f, 10);
  auto bark = Lit({0.36f, 0.25f, 0.16f}, 0.05f);
  auto needles = Lit({0.16f, 0.34f, 0.18f}, 0.1f);
  // Rejected spots use up tries, so the loop ends even when fewer than 70 trees fit. Positions
  // depend only on i and the salts.
  for (int i = 0, placed = 0; i < 400 && placed < 70; ++i) {
    float x = (Hash01(i, 1) - 0.5f) * 200.0f, z = (Hash01(i, 2) - 0.5f) * 200.0f;
    float r = std::sqrt(x * x + (z - 10.0f) * (z - 10.0f));
    if (r < 22.0f || z < -4.0f) continue;  // keep the play area and the view's foreground open
    float y = kGroundY + grid.SampleHeight(x, z);
    // World height 18 is 19 on the mesh, just under the 20 where snow begins, so no tree stands in
    // snow.
    if (y > 18.0f) continue;
    float s = 0.8f + 0.6f * Hash01(i, 3);
    GameObject* tree = GameObject::Create("Tree");
    tree->transform().SetPosition({x, y, z});
    tree->transform().SetLocalScale({s, s, s});
    // The trunk is 1.6 high and centred at 0.8, which puts its foot at the tree's origin. Scaling
    // the parent keeps trunk and crown in proportion.
    Shape("Trunk", trunk, bark, {0, 0.8f, 0}, &tree->transform());
    Shape("Crown", crown, needles, {0, 3.0f, 0}, &tree->transform());
    ++placed;
  }
}

void BuildProps() {
  auto box = Primitives::Box();
  auto pedestal = Primitives::Cylinder(0.45f, 1.4f, 24);
  auto stone = Lit({0.62f, 0.60f, 0.56f}, 0.1f);
  const Color colours[3] = {{0.85f, 0.22f, 0.18f}, {0.92f, 0.92f, 0.90f}, {0.20f, 0.42f, 0.85f}};
  for (int i = 0; i < 3; ++i) {
    Vector3 at{-4.0f + 4.0f * static_cast<float>(i), 1.0f, 8.0f};
    GameObject* b = Shape("Box " + std::to_string(i + 1), box, Lit(colours[i], 0.5f), at);
    auto* spin = b->AddComponent<Spinner>();
    spin->stuffToSpin = {b};
    spin->Yrate = 45.0f * static_cast<float>(i + 1);
    // A separate object, not a child of the box, so it doesn't turn with it.
    Shape("Pedestal " + std::to_string(i + 1), pedestal, stone, {at.x, kGroundY + 0.7f, at.z});
  }
  // The middle box wears paint the way planes do: a tint and a decal.
  auto* painted = GameObject::Find("Box 2")->GetComponent<MeshRenderer>();
  painted->material()->SetColor("_TintColor", {0.75f, 0.95f, 0.80f});
  painted->material()->SetTexture("_Decal", Emblem());

  GameObject* ring = Shape("Ring", Primitives::Torus(2.2f, 0.28f, 40, 14), Lit({0.95f, 0.75f, 0.20f}, 0.7f), {9, 3.2f, 18});
  ring->transform().SetRotation(Quat::Euler(0, -30, 0));

  GameObject* beacon = Shape("Beacon", Primitives::Cylinder(0.12f, 5.0f, 12), stone, {0, 4, 12});
  beacon->AddComponent<Blinker>();
  // Must be the beacon's first child, as that is the one Blinker toggles. The point light is on
  // the lamp itself, so it goes out with it.
  GameObject* lamp = Shape("Beacon Lamp", Primitives::Sphere(0.35f), Material::Create("Contrail/Unlit"), {0, 2.75f, 0},
                           &beacon->transform());
  lamp->GetComponent<MeshRenderer>()->material()->SetColor({1.0f, 0.6f, 0.2f});
  auto* glow = lamp->AddComponent<Light>();
  glow->type = LightType::Point;
  glow->color = {1.0f, 0.6f, 0.25f};
  glow->intensity = 1.6f;
  glow->range = 9.0f;
}

void BuildEffects() {
  GameObject* basin = Shape("Fountain", Primitives::Cylinder(1.3f, 0.6f, 28), Lit({0.55f, 0.55f, 0.58f}, 0.2f),
                            {-8, kGroundY + 0.3f, 14});
  GameObject* spout = GameObject::Create("Fountain Spout", &basin->transform());
  spout->transform().SetLocalPosition({0, 0.35f, 0});
  spout->transform().SetLocalRotation(Quat::Euler(-90, 0, 0));  // the cone points along forward: up
  auto* water = spout->AddComponent<ParticleSystem>();
  // 220 drops a second living 1.9 s come to about 418 alive at once.
  water->emissionRateOverTime = 220;
  water->startLifetime = 1.9f;
  water->startSpeed = 8.0f;
  water->startSize = 0.45f;
  water->endSize = 0.2f;
  water->startColor = {0.80f, 0.90f, 1.0f, 0.7f};
  water->endColor = {0.55f, 0.72f, 1.0f, 0.0f};
  water->gravityModifier = 1.0f;
  water->shapeAngle = 18;
  water->shapeRadius = 0.12f;
  water->simulationSpace = ParticleSimulationSpace::World;

  GameObject* orb = Shape("Orbiter", Primitives::Sphere(0.25f), Material::Create("Contrail/Unlit"), {0, 2.5f, 9});
  orb->GetComponent<MeshRenderer>()->material()->SetColor({0.55f, 0.95f, 1.0f});
  auto* orbit = orb->AddComponent<Orbiter>();
  orbit->center = {0, 2.6f, 9};
  orbit->radius = 6.5f;
  orbit->degreesPerSecond = 70;
  orbit->bob = 0.8f;
  auto* trail = orb->AddComponent<TrailRenderer>();
  // At 70 degrees per second, 1.4 s of trail covers 98 degrees, a little over a quarter of the
  // circle.
  trail->time = 1.4f;
  trail->startWidth = 0.45f;
  trail->endWidth = 0.0f;
  trail->startColor = {0.55f, 0.95f, 1.0f, 0.9f};
  trail->endColor = {0.2f, 0.5f, 1.0f, 0.0f};
}

void BuildSandbox() {
  GameObject::Create("Sandbox Clock")->AddComponent<SandboxClock>();
  BuildLook();
  BuildGround();
  BuildProps();
  BuildEffects();

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 3, -6});
  camera->transform().LookAt({0, 1.8f, 8});
  camera->AddComponent<Camera>()->farClipPlane = 600.0f;
  BuildSandboxUi();
}
}  // namespace

void RegisterSandboxScene() {
  SceneManager::Register("Sandbox", 100, BuildSandbox);
  // Objects are looked up when the section is written, so no pointers are kept between snapshots.
  // With no spinner or blinker, its key is simply absent.
  Snapshot::AddSection("sandbox", [](nlohmann::json& out) {
    for (Spinner* s : FindObjectsOfType<Spinner>())
      out["spinners"].push_back({{"name", s->gameObject()->name},
                                 {"rotation", Snapshot::Rot(s->transform().rotation())},
                                 {"angles", Snapshot::Vec(s->angles())}});
    for (Blinker* b : FindObjectsOfType<Blinker>()) out["blinks"].push_back(b->blinks);
  });
}
