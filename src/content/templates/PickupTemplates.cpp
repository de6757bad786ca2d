/*
 * Places the pickups and registers the effect a plane carries off when it takes one. PlacePickup
 * builds a live object each time: a trigger box, the glow with its turning halo, and two bursts,
 * all handed to the PickupScript that plays them. The carried effect is a template instead, and
 * RegisterPickupTemplates has to run before the first pickup is placed, because each pickup looks
 * it up then.
 */
#include "content/templates/PickupTemplates.h"

#include "content/templates/Sounds.h"
#include "game/PickupPlayerParticle.h"
#include "game/PickupScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "ui/Spinner.h"
#include "weapons/KorvelObjectPoolObject.h"

namespace {
constexpr float kPickupSize = 36;  // edge of the pick-up box, world units: easy to fly through

// The glow colours of the three kinds have alpha 0: they serve as end colours, so particles fade
// out as they shift towards them.
struct Look {
  const char* name;  // the object name the planes read the kind from
  Color core, glow;
};

Look LookOf(PickupKind kind) {
  switch (kind) {
    case PickupKind::Health: return {"HP_Pickup", {1.0f, 0.3f, 0.3f, 1}, {1.0f, 0.75f, 0.7f, 0}};
    case PickupKind::Armour: return {"ARMOR_Pickup", {0.35f, 0.65f, 1.0f, 1}, {0.75f, 0.9f, 1.0f, 0}};
    case PickupKind::Speed: return {"SPEED_Pickup", {1.0f, 0.85f, 0.2f, 1}, {1.0f, 1.0f, 0.7f, 0}};
  }
  // Reached only by a value outside the enum, which then counts as health but shows white.
  return {"HP_Pickup", Color::White(), Color::White()};
}

// Needed wherever a glow is a start colour: health's {1, 0.75, 0.7, 0} would otherwise be born
// invisible.
Color Opaque(Color c) {
  c.a = 1;
  return c;
}

ParticleSystem* Emitter(GameObject* parent, const char* name, const Color& from, const Color& to) {
  auto* ps = GameObject::Create(name, &parent->transform())->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startColor = from;
  ps->endColor = to;
  return ps;
}

// The glowing ball the player aims for, with a slow halo of sparks round it.
ParticleSystem* MainPart(GameObject* root, const Look& look) {
  ParticleSystem* core = Emitter(root, "Glow", look.core, look.glow);
  core->loop = true;
  core->duration = 1;
  core->shape = ParticleShape::Sphere;
  core->shapeRadius = 3;
  core->emissionRateOverTime = 40;
  core->startSpeed = 0.5f;
  core->startLifetime = 0.9f;
  core->startSize = 9;
  core->endSize = 4;
  // The halo has to stay the first child of the core, since PlacePickup finds it with GetChild(0)
  // to spin it.
  ParticleSystem* halo = Emitter(core->gameObject(), "Halo", Opaque(look.glow), look.glow);
  halo->loop = true;
  halo->duration = 1;
  halo->shape = ParticleShape::Sphere;
  halo->shapeRadius = 12;
  halo->emissionRateOverTime = 25;
  halo->startSpeed = 1;
  halo->startLifetime = 1.2f;
  halo->startSize = 1.6f;
  halo->endSize = 0.3f;
  return core;
}

// One shot of `count` particles for each play. At speed 30 for 0.7 seconds they fly about 21
// units, and in world space they do not move with the pickup.
ParticleSystem* Burst(GameObject* root, const char* name, const Color& from, const Color& to, int count) {
  ParticleSystem* ps = Emitter(root, name, from, to);
  ps->loop = false;
  ps->duration = 0.8f;
  ps->emissionRateOverTime = 0;
  ps->bursts.push_back({0, count});
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 4;
  ps->startSpeed = 30;
  ps->startLifetime = 0.7f;
  ps->startSize = 2.5f;
  ps->endSize = 0.4f;
  ps->simulationSpace = ParticleSimulationSpace::World;
  return ps;
}

// What the plane carries away: a swirl of light round it and the pickup chime.
GameObject* BuildPlayerEffect() {
  GameObject* root = GameObject::Create("PickupPlayerEffect");
  auto* ps = root->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 1.2f;
  ps->emissionRateOverTime = 60;
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 7;
  ps->startSpeed = 2;
  ps->startLifetime = 0.6f;
  ps->startSize = 1.2f;
  ps->endSize = 0.2f;
  ps->startColor = {1.0f, 1.0f, 0.85f, 0.9f};
  ps->endColor = {1.0f, 1.0f, 1.0f, 0};
  auto* audio = root->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->clip = AssetRegistry<AudioClip>::Find("fx/pickup");
  audio->outputAudioMixerGroup = MixerGroup("FX");
  // Makes the effect a pooled object, so it must be able to play again after reuse; that is why
  // neither the particles nor the sound start by themselves.
  root->AddComponent<KorvelObjectPoolObject>();
  root->AddComponent<PickupPlayerParticle>();
  return root;
}
}  // namespace

void RegisterPickupTemplates() { Template::Register(kPickupEffectTemplate, BuildPlayerEffect); }

PickupScript* PlacePickup(PickupKind kind, const Vector3& position) {
  const Look look = LookOf(kind);
  GameObject* root = GameObject::Create(look.name);
  root->tag = "Pickup";
  root->transform().SetPosition(position);
  auto* box = root->AddComponent<BoxCollider>();
  box->SetSize(Vector3(kPickupSize));
  // A trigger reports the plane without stopping it.
  box->SetTrigger(true);
  auto* pickup = root->AddComponent<PickupScript>();
  pickup->boxCollider = box;
  pickup->mainPart = MainPart(root, look);
  // The halo's sparks live in its own space: turning it swirls them round the glow.
  auto* spin = root->AddComponent<Spinner>();
  spin->stuffToSpin = {pickup->mainPart->transform().GetChild(0)->gameObject()};
  spin->Yrate = 45;
  spin->Xrate = 15;
  pickup->gotPart = Burst(root, "Got", look.core, look.glow, 60);
  // The colours run the other way from the "Got" burst, from glow to core, with half as many
  // particles.
  pickup->respawnPart = Burst(root, "Respawn", Opaque(look.glow), look.core, 30);
  pickup->playerPart = Template::Find(kPickupEffectTemplate);
  return pickup;
}
