#include "content/templates/PlaneSkills.h"
#include "content/templates/PlayerPlaneTemplates.h"
#include "content/templates/RadarTemplate.h"
#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"

#include <string>

#include "content/templates/CatalogueAssets.h"
#include "content/templates/CombatMarks.h"
#include "content/templates/PlaneWeapons.h"
#include "content/templates/Sounds.h"
#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlayableController.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/DamageManager.h"

namespace {
// How each model flies. Gains are degrees per physics step at full stick. With the wings and
// the nose levelled by the assisted steering, a turn is mostly yaw under a shallow bank:
// every degree of bank tips the yaw towards the ground, which the levelling only partly
// undoes, so a deep bank would spiral the plane down.
struct Handling {
  float speedMax;  // top speed, units per second
  float roll, pitch, yaw;
};

Handling HandlingFor(PlaneStyle style) {
  switch (style) {
    case PlaneStyle::Fighter: return {70, 0.7f, 2.0f, 0.8f};
    case PlaneStyle::Gunship: return {58, 0.5f, 1.6f, 0.6f};
    case PlaneStyle::Delta: return {80, 0.6f, 1.8f, 0.7f};
    case PlaneStyle::TwinBoom: return {66, 0.8f, 2.2f, 0.9f};
    case PlaneStyle::Rammer: return {68, 0.6f, 1.8f, 0.7f};
    case PlaneStyle::Attacker: return {56, 0.5f, 1.5f, 0.6f};
    case PlaneStyle::FlyingWing: return {74, 0.8f, 2.0f, 0.8f};
    case PlaneStyle::Diver: return {62, 0.7f, 2.2f, 0.8f};
  }
  return {60, 0.7f, 2.0f, 0.8f};
}

// Pale streaks left hanging in the air ahead of the plane: flown past, they show the speed.
ParticleSystem* AddSpeedLines(Transform* plane) {
  GameObject* go = GameObject::Create("SpeedLines", plane);
  go->transform().SetLocalPosition({0, 0, 18});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 9;
  ps->startSpeed = 0.3f;
  ps->startSize = 0.12f;
  ps->endSize = 0.04f;
  ps->startColor = {1, 1, 1, 0.7f};
  ps->endColor = {1, 1, 1, 0};
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->emissionRateOverTime = 20;
  ps->startLifetime = 0.4f;
  ps->maxParticles = 200;
  return ps;
}

GameObject* BuildPlayerPlane(const std::string& key, PlaneStyle style) {
  MeshRenderer* renderer = nullptr;
  GameObject* root = BuildPlaneHull(key, renderer);
  // Before the flight model, so that its commands take effect in the same step.
  auto* player = root->AddComponent<PlayerController>();
  root->AddComponent<PlayerStats>();
  auto* flight = root->AddComponent<FlightSystem>();
  ApplyHandling(*flight, style);
  // Assisted steering levels the wings and the nose: let go, the plane flies straight and level.
  flight->FixedX = true;
  flight->FixedZ = true;
  GameObject* anchor = GameObject::Create("CameraAnchor", &root->transform());
  anchor->transform().SetLocalPosition({0, 2.6f, -12.0f});
  flight->cameraPositionAnchor = &anchor->transform();
  AddPlaneWeapons(root, style);
  AddPlaneSkill(root, style);
  AddRadar(root);
  AddCombatAwareness(root);
  AddPlaneSounds(root, style, true);

  player->meshRenderer = renderer;
  player->wooshParticle = AddSpeedLines(&root->transform());
  player->planeConfig = PlaneRecordFor(Template::Find("plane/" + key));
  return root;
}
}  // namespace

GameObject* BuildPlaneHull(const std::string& key, MeshRenderer*& renderer) {
  GameObject* root = GameObject::Create(key);
  GameObject* viz = GameObject::Create("Visual", &root->transform());
  GameObject* body = GameObject::Create("Body", &viz->transform());
  renderer = body->AddComponent<MeshRenderer>();
  renderer->mesh = AssetRegistry<Mesh>::Find("mesh/" + key);
  renderer->SetSharedMaterial(AssetRegistry<Material>::Find("paint/" + key + "_solid"));

  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);  // the flight model holds it up
  auto* box = root->AddComponent<BoxCollider>();
  if (renderer->mesh) {
    // Centred on the body and grown to still hold the whole model: a lone centred shape
    // pairs without Bullet's compound algorithm, which allocates for every new pair.
    const Bounds& b = renderer->mesh->bounds();
    box->SetSize((b.extents + glm::abs(b.center)) * 2.0f);
  }
  root->AddComponent<DamageManager>();
  return root;
}

void ApplyHandling(FlightSystem& flight, PlaneStyle style) {
  const Handling h = HandlingFor(style);
  flight.SpeedMax = h.speedMax;
  flight.SpeedRoll = h.roll;
  flight.SpeedPitch = h.pitch;
  flight.SpeedYaw = h.yaw;
}

PlaneConfig* PlaneRecordFor(const Template* handle) {
  if (!GameManager::gm_instance || !handle) return nullptr;
  for (PlaneConfig* c : GameManager::gm_instance->planeInventory)
    if (c->gObject == handle || c->aiObject == handle) return c;
  return nullptr;
}

void RegisterPlayerPlaneTemplates() {
  RegisterPlaneWeaponTemplates();
  size_t count = 0;
  const CataloguePlane* planes = CataloguePlanes(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string key = planes[i].key;
    const PlaneStyle style = planes[i].style;
    Template::Register("plane/" + key, [key, style] { return BuildPlayerPlane(key, style); });
  }
}
