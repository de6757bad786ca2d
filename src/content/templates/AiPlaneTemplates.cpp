#include "content/templates/AiPlaneTemplates.h"

#include <string>

#include "content/templates/CatalogueAssets.h"
#include "content/templates/PlaneWeapons.h"
#include "content/templates/PlayerPlaneTemplates.h"
#include "content/templates/RadarTemplate.h"
#include "content/templates/Sounds.h"
#include "game/Layers.h"
#include "plane/AIController.h"
#include "plane/FlightSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace {
GameObject* BuildAiPlane(const std::string& key, PlaneStyle style) {
  MeshRenderer* renderer = nullptr;
  GameObject* root = BuildPlaneHull(key, renderer);
  // Before the flight model, so that the goal it sets is flown towards in the same step.
  auto* pilot = root->AddComponent<AIController>();
  auto* flight = root->AddComponent<FlightSystem>();
  ApplyHandling(*flight, style);
  flight->RotationSpeed = 80;
  AddPlaneWeapons(root, style);
  AddLockOnMarker(root);
  AddPlaneSounds(root, style, false);

  pilot->meshRenderer = renderer;
  pilot->planeConfig = PlaneRecordFor(Template::Find("plane/" + key + "_ai"));
  pilot->steeringMask = Layers::kSceneryMask;
  pilot->TimeToLock = 2;
  // Pursuit aims at where the target is, not where it will be: beyond some 350 units most
  // shots pass behind it, so the pilot holds fire until it is that close.
  pilot->DistanceAttack = 350;
  return root;
}
}  // namespace

void RegisterAiPlaneTemplates() {
  size_t count = 0;
  const CataloguePlane* planes = CataloguePlanes(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string key = planes[i].key;
    const PlaneStyle style = planes[i].style;
    Template::Register("plane/" + key + "_ai", [key, style] { return BuildAiPlane(key, style); });
  }
}
