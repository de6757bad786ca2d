/*
 * Builds a stretch of country to fly over and puts the player's plane into it without a battle.
 * The builder makes the manager, the light, the ground with its trees and the rings, and last an
 * object with FlightRangeDirector. The director's Start then spawns the plane and the chase
 * camera, ties them together and leaves the release of the plane to a routine one frame later.
 * Mesh, collider and tree heights all come from one height field, whose coordinates start at a
 * corner, so world positions are shifted by kHalf to read it.
 */
#include "content/devscenes/FlightRangeScene.h"

#include <cmath>
#include <memory>

#include "content/scenes/SceneKit.h"
#include "content/templates/ChaseCamera.h"
#include "content/templates/PlayerPlaneTemplates.h"
#include "game/GameManager.h"
#include "game/GameSnapshot.h"
#include "plane/FlightView.h"
#include "plane/PlaneSnapshot.h"
#include "plane/PlayableController.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "weapons/DamageManager.h"

namespace {
constexpr int kSamples = 129;         // height samples per side
constexpr float kCell = 16.0f;        // metres between samples
// 128 cells of 16 metres make 2048 metres a side, so this is 1024.
constexpr float kHalf = 0.5f * (kSamples - 1) * kCell;  // the ground spans -kHalf..kHalf

// Deterministic scatter that leaves the game's random numbers alone.
float Hash01(int i, int salt) {
  // The result depends on `i` and `salt` alone, so the scenery is the same on each run; a
  // different salt gives a separate series for the same `i`. Unsigned arithmetic makes the
  // overflow well defined.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  // Keeps 24 bits, which a float holds exactly, and divides by 2^24, so the result is at least 0
  // and below 1.
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Low rolling country in the middle, rising to a ring of mountains at the edges.
float GroundHeight(float x, float z) {
  // 1 at the middle of an edge and about 1.41 in the corners. Mountains begin at 0.55, some 563
  // metres out, and have their full share from 1 on.
  float r = std::sqrt(x * x + z * z) / kHalf;
  float rolling = 9.0f * std::sin(x * 0.006f + 0.7f) * std::cos(z * 0.005f - 0.3f) + 4.0f * std::sin(x * 0.017f + z * 0.011f);
  float ridge = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.55f, 1.0f, r));
  float peaks = 0.5f + 0.5f * std::sin(x * 0.011f) * std::sin(z * 0.013f + 1.1f);
  // `rolling` lies within 13 of zero, so the low country stays between about -3 and 23 metres. The
  // ridge adds 120 to 280 metres where it is at its full share.
  return rolling + 10.0f + ridge * (120.0f + 160.0f * peaks);
}

// `up` is the y of the normal, 1 on flat ground. Each blend covers the one before: grass gives way
// to earth as the slope grows, earth to rock on steeper slopes, and snow goes on last, by height
// alone, so it lies over rock too.
Color GroundColour(float height, float up, float x, float z) {
  float patch = 0.5f + 0.5f * std::sin(x * 0.013f + std::sin(z * 0.011f) * 2.0f);
  Color grass = Color::Lerp({0.29f, 0.46f, 0.20f}, {0.44f, 0.55f, 0.25f}, patch);
  Color c = Color::Lerp({0.47f, 0.40f, 0.29f}, grass, Mathf::InverseLerp(0.82f, 0.95f, up));
  c = Color::Lerp({0.50f, 0.49f, 0.48f}, c, Mathf::InverseLerp(0.55f, 0.75f, up));
  return Color::Lerp(c, {0.93f, 0.94f, 0.97f}, Mathf::InverseLerp(150.0f, 190.0f, height));
}

// The ground's mesh from the same field as its collider, split along the same diagonals.
std::shared_ptr<Mesh> GroundMesh(const HeightField& field) {
  auto mesh = Mesh::Create("FlightRange Ground");
  const int w = field.width, d = field.depth;
  mesh->vertices.reserve(static_cast<size_t>(w) * static_cast<size_t>(d));
  for (int z = 0; z < d; ++z)
    for (int x = 0; x < w; ++x) {
      const float h = field.At(x, z);
      // Height differences between neighbours on both sides give the slope; at the border the
      // vertex itself takes the place of the neighbour that would fall outside the field.
      Vector3 n{field.At(std::max(x - 1, 0), z) - field.At(std::min(x + 1, w - 1), z), 2.0f * field.cellSize,
                field.At(x, std::max(z - 1, 0)) - field.At(x, std::min(z + 1, d - 1))};
      n = glm::normalize(n);
      const float px = static_cast<float>(x) * field.cellSize, pz = static_cast<float>(z) * field.cellSize;
      mesh->vertices.push_back({px, h, pz});
      mesh->normals.push_back(n);
      mesh->uv.push_back({px / 8.0f, pz / 8.0f});
      // The mesh counts from the corner, while the colour pattern uses world coordinates, hence
      // the shift by kHalf.
      mesh->colors.push_back(GroundColour(h, n.y, px - kHalf, pz - kHalf));
    }
  auto at = [w](int x, int z) { return static_cast<uint32_t>(z * w + x); };
  for (int z = 0; z + 1 < d; ++z)
    for (int x = 0; x + 1 < w; ++x) {
      // Two triangles on the (x + 1, z)–(x, z + 1) diagonal, facing up.
      mesh->triangles.insert(mesh->triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      mesh->triangles.insert(mesh->triangles.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  mesh->MarkModified();
  return mesh;
}

// Adds `part`, scaled about its origin and moved to `at`, in one colour.
void AppendMesh(Mesh& into, const Mesh& part, const Vector3& at, float scale, const Color& colour) {
  // The part's indices count from zero, so they are raised by the number of vertices present
  // before it was added. Normals are taken over as they are, since an even scale does not turn
  // them.
  const auto base = static_cast<uint32_t>(into.vertices.size());
  for (size_t v = 0; v < part.vertices.size(); ++v) {
    into.vertices.push_back(at + part.vertices[v] * scale);
    into.normals.push_back(v < part.normals.size() ? part.normals[v] : Vec3::up);
    into.uv.push_back(v < part.uv.size() ? part.uv[v] : Vector2{0, 0});
    into.colors.push_back(colour);
  }
  for (uint32_t index : part.triangles) into.triangles.push_back(base + index);
}

void BuildLook() {
  // High on the right and behind the view, so each face of a shape gets its own shade.
  ApplyOutdoorLook({{0.16f, 0.34f, 0.68f, 1}, {0.68f, 0.78f, 0.88f, 1}, {0.40f, 0.43f, 0.45f, 1}, {0.38f, 0.44f, 0.54f, 1}, {0.22f, 0.20f, 0.16f, 1}, 250.0f, 1500.0f, Vector3(0.45f, 0.7f, -0.55f)});
}

void BuildGround() {
  auto field = std::make_shared<HeightField>();
  field->width = field->depth = kSamples;
  field->cellSize = kCell;
  field->heights.resize(static_cast<size_t>(kSamples) * kSamples);
  // The height function works in world coordinates: sample 64 of 0..128 is at 64 * 16 - 1024 = 0,
  // the middle of the range.
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      field->heights[static_cast<size_t>(z) * kSamples + static_cast<size_t>(x)] =
          GroundHeight(static_cast<float>(x) * kCell - kHalf, static_cast<float>(z) * kCell - kHalf);
  // Moved back by kHalf so that mesh and collider, which both start at a corner, lie centred on
  // the world's origin.
  GameObject* ground = Shape("Ground", GroundMesh(*field), Lit({1.05f, 1.05f, 1.05f}, 0.05f), {-kHalf, 0, -kHalf});
  ground->tag = "Scene";
  ground->AddComponent<TerrainCollider>()->SetHeightField(field);

  // Trees in clumps over the low country, their passing shows height and speed; one mesh
  // for the whole forest keeps it to one object and one draw.
  auto trunk = Primitives::Cylinder(0.6f, 5.0f, 6);
  auto crown = Primitives::Cone(3.6f, 11.0f, 8);
  auto forest = Mesh::Create("FlightRange Forest");
  // Ends at 320 trees or after 1200 tries, whichever comes first; a try on high ground is used up
  // without placing a tree.
  for (int i = 0, placed = 0; i < 1200 && placed < 320; ++i) {
    // Whole-number division gives eight tries in a row the same clump centre: i = 16 to 23 all use
    // 2. Each tree then strays up to 45 metres from it on either axis, and the centres keep within
    // 768 metres of the middle.
    const float cx = (Hash01(i / 8, 1) - 0.5f) * 1.5f * kHalf, cz = (Hash01(i / 8, 2) - 0.5f) * 1.5f * kHalf;
    const float x = cx + (Hash01(i, 3) - 0.5f) * 90.0f, z = cz + (Hash01(i, 4) - 0.5f) * 90.0f;
    const float y = field->HeightAt(x + kHalf, z + kHalf);
    if (y > 60.0f) continue;
    const float scale = 0.7f + 0.7f * Hash01(i, 5);
    const Color shade = Color::Lerp({0.13f, 0.29f, 0.15f}, {0.20f, 0.38f, 0.18f}, Hash01(i, 6));
    // The height offsets are scaled along with the parts, because AppendMesh scales each one about
    // its own origin; a trunk 5 high and centred there keeps its foot on the ground at any scale.
    AppendMesh(*forest, *trunk, {x, y + 2.5f * scale, z}, scale, {0.36f, 0.25f, 0.16f});
    AppendMesh(*forest, *crown, {x, y + 9.5f * scale, z}, scale, shade);
    ++placed;
  }
  forest->MarkModified();
  Shape("Forest", forest, Lit(Color::White(), 0.08f), {0, 0, 0});
}

// A loop of floating rings to fly through: landmarks in the air.
void BuildRings() {
  auto torus = Primitives::Torus(14.0f, 1.4f, 40, 10);
  auto gold = Lit({0.95f, 0.72f, 0.18f}, 0.7f);
  constexpr int kRings = 8;
  for (int i = 0; i < kRings; ++i) {
    const float a = static_cast<float>(i) / kRings * 2.0f * Mathf::PI;
    // Eight rings 45 degrees apart on a circle of 420 metres around z = -600, with heights from 65
    // to 115. Ring 1 is at about x = 297, y = 115, z = -303.
    const Vector3 at{420.0f * std::sin(a), 90.0f + 25.0f * std::sin(2.0f * a), -180.0f + 420.0f * std::cos(a) - 420.0f};
    GameObject* ring = Shape("Ring", torus, gold, at);
    // The position angle plus 90 degrees is the direction of travel round the loop: at a = 0 that
    // is along +x.
    ring->transform().SetRotation(Quat::Euler(0, a * Mathf::Rad2Deg + 90.0f, 0));
  }
}

void BuildFlightRange() {
  GameObject* manager = GameObject::Create("GameManager");
  manager->AddComponent<EventSystem>();
  manager->AddComponent<StandaloneInputModule>();
  manager->AddComponent<GameManager>();
  BuildLook();
  BuildGround();
  BuildRings();
  GameObject::Create("FlightRange")->AddComponent<FlightRangeDirector>();
}
}  // namespace

// Flies the plane chosen in the battle set-up when its index is inside the inventory and the entry
// has a template; otherwise, or without a game manager, it falls back to the kestrel.
void FlightRangeDirector::Start() {
  GameManager* gm = GameManager::gm_instance;
  const Template* planeTemplate = Template::Find("plane/kestrel");
  if (gm) {
    const int index = gm->currentBattleSetup.playerPlane;
    if (index >= 0 && index < static_cast<int>(gm->planeInventory.size()) && gm->planeInventory[static_cast<size_t>(index)]->gObject)
      planeTemplate = gm->planeInventory[static_cast<size_t>(index)]->gObject;
  }
  const Quaternion heading = Quat::Euler(0, spawnHeading, 0);
  GameObject* planeObject = Instantiate(planeTemplate, spawnPoint, heading);
  GameObject* cameraObject = Instantiate(Template::Find("camera/chase"), spawnPoint, heading);
  auto* player = planeObject ? planeObject->GetComponent<PlayableController>() : nullptr;
  auto* view = cameraObject ? cameraObject->GetComponentInChildren<FlightView>() : nullptr;
  // Also ends here when either object could not be made, since the pointers above are then null.
  if (!player || !view) return;
  planeObject->tag = "Ally";
  // A flight-test livery: a battle paints its planes from the set-up instead.
  if (player->meshRenderer) player->meshRenderer->material()->SetColor("_TintColor", {0.86f, 0.30f, 0.22f});
  player->spawnPoint = spawnPoint;
  player->FlightCamera = view->primaryCamera;
  if (gm) gm->cameraInstance = cameraObject;
  view->Assign(player);
  StartCoroutine(Release(player));
}

// The plane is held through a Ref and tested after the wait, as it may have been destroyed in the
// frame between. Base stats are set before the respawn, and the plane is activated last.
Routine FlightRangeDirector::Release(Ref<PlayableController> player) {
  co_await NextFrame();  // the plane has set itself up on its first activation
  if (!player) co_return;
  if (player->damageManager) player->damageManager->SetBaseStats();
  player->Respawn(false, true);
  player->Activate(true, false);
}

// The director finds its plane and camera templates by name, so they are registered together with
// the scene.
void RegisterFlightRange() {
  RegisterPlayerPlaneTemplates();
  RegisterChaseCamera();
  RegisterGameSnapshot();
  RegisterPlaneSnapshot();
  SceneManager::Register("FlightRange", 101, BuildFlightRange);
}
