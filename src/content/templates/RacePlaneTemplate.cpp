/*
 * Assembles the race plane and its ghost from the hangar's saved choice and the plane catalogue.
 * PlaceRacePlane gets a catalogue entry and its hangar record through ChosenPlane, builds the
 * hull, adds the flying and sound components, then hands renderer and record to the racer and to
 * Paint. PlaceRaceGhost reads the mesh back from that racer, so the plane has to be placed first.
 */
#include "content/templates/RacePlaneTemplate.h"

#include <string>

#include "content/templates/CatalogueAssets.h"
#include "content/templates/PlayerPlaneTemplates.h"
#include "content/templates/Sounds.h"
#include "game/GameManager.h"
#include "plane/ArenaBoundary.h"
#include "plane/FlightSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "race/RacerController.h"

namespace {
// Turns a bad saved index into null rather than a read out of bounds: with 3 items, 2 gives the
// last one, while 3 and -1 give null.
template <class T>
T* At(const std::vector<T*>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

// The hangar's choice, or the first catalogue plane without a game manager.
const CataloguePlane* ChosenPlane(PlaneConfig*& record) {
  size_t count = 0;
  const CataloguePlane* planes = CataloguePlanes(count);
  record = nullptr;
  if (count == 0) return nullptr;
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return &planes[0];
  record = At(gm->planeInventory, gm->currentBattleSetup.playerPlane);
  // The object's name links a record to the catalogue: a key "x" matches "plane/x". Without a
  // match the first plane is used, but the record stays set, so its paint goes on that hull.
  const std::string name = record && record->gObject ? record->gObject->name() : "";
  for (size_t i = 0; i < count; ++i)
    if (name == std::string("plane/") + planes[i].key) return &planes[i];
  return &planes[0];
}

void Paint(MeshRenderer& renderer, const PlaneConfig& plane) {
  const GameManager* gm = GameManager::gm_instance;
  Material* m = renderer.material();
  // The paint job comes first, since copying its properties later would overwrite the tint and
  // decal.
  if (const PaintJobConfig* job = At(plane.paintJobs, plane.lastPaintJob); job && job->material)
    m->CopyPropertiesFromMaterial(*job->material);
  if (!gm) return;
  if (const PaintColorConfig* c = At(gm->paintColorInventory, plane.lastPaintColor)) m->SetColor("_TintColor", c->color);
  if (const DecalConfig* d = At(gm->decalInventory, plane.lastDecal)) m->SetTexture("_Decal", d->tex);
}
}  // namespace

RacerController* PlaceRacePlane(const Transform& spawn) {
  PlaneConfig* record = nullptr;
  const CataloguePlane* plane = ChosenPlane(record);
  if (!plane) return nullptr;
  MeshRenderer* renderer = nullptr;
  GameObject* root = BuildPlaneHull(plane->key, renderer);
  root->tag = "Player";
  root->transform().SetPositionAndRotation(spawn.position(), spawn.rotation());
  // Before the flight model, so that its commands take effect in the same step.
  auto* racer = root->AddComponent<RacerController>();
  auto* flight = root->AddComponent<FlightSystem>();
  ApplyHandling(*flight, plane->style);
  // Assisted steering levels the wings and the nose: let go, the plane flies straight and level.
  flight->FixedX = true;
  flight->FixedZ = true;
  GameObject* anchor = GameObject::Create("CameraAnchor", &root->transform());
  anchor->transform().SetLocalPosition({0, 2.6f, -12.0f});
  flight->cameraPositionAnchor = &anchor->transform();
  // Passing true makes the engine hum flat at volume 0.3, not placed at 0.9.
  AddPlaneSounds(root, plane->style, true);
  // The flight model alone would push the plane on through the ground it touches.
  root->AddComponent<ArenaBoundary>();
  racer->meshRenderer = renderer;
  racer->planeConfig = record;
  if (renderer && record) Paint(*renderer, *record);
  return racer;
}

GameObject* PlaceRaceGhost(const RacerController& racer) {
  GameObject* ghost = GameObject::Create("Ghost");
  auto* renderer = ghost->AddComponent<MeshRenderer>();
  // Without a renderer on the racer the ghost still exists but draws nothing.
  renderer->mesh = racer.meshRenderer ? racer.meshRenderer->mesh : nullptr;
  auto look = Material::Create("Contrail/PlaneTranslucent", "Ghost");
  look->SetColor("_Color", {0.75f, 0.9f, 1.0f, 0.45f});
  renderer->SetSharedMaterial(look);
  ghost->SetActive(false);
  return ghost;
}
