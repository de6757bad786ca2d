#include "content/templates/Effects.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/devscenes/EffectsGallery.h"
#include "content/meshes/MeshBuilder.h"
#include "content/pictures/EffectsSprites.h"
#include "content/pictures/Instructions.h"
#include "content/templates/CatalogueAssets.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/render/EffectsParts.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/TrailRenderer.h"

namespace {
// Lifetimes follow from the systems below: the longest of duration, and last emission plus
// particle lifetime, over every part. Tests hold each template to its figure.
constexpr EffectTemplateInfo kEffects[] = {
    {"fx/muzzle_flash", EffectKind::Burst, 0.1f},
    {"fx/hit_sparks", EffectKind::Burst, 0.85f},
    {"fx/explosion", EffectKind::Burst, 3.0f},
    {"fx/explosion_small", EffectKind::Burst, 1.8f},
    {"fx/cluster_burst", EffectKind::Burst, 1.25f},
    {"fx/fire", EffectKind::Looping, 1.6f},
    {"fx/speed_lines", EffectKind::Looping, 1.0f},
    {"fx/pickup_glow", EffectKind::Looping, 1.6f},
    {"fx/tracer", EffectKind::ProjectileLook, 0.1f},
    {"fx/missile", EffectKind::ProjectileLook, 1.2f},
    {"fx/cluster_bomb", EffectKind::ProjectileLook, 0.6f},
};

// A particle system's authored values in one place, defaults for a one-shot world-space burst.
struct ParticleLook {
  bool loop = false;
  float duration = 0.1f;
  float rate = 0;  // particles per second
  std::vector<ParticleBurst> bursts;
  float lifetime = 1;  // seconds
  float speed = 0;     // metres per second
  float startSize = 1, endSize = 1;
  Color startColor = Color::White();
  Color endColor = Color::Clear();
  float gravity = 0;  // times g; negative rises
  ParticleShape shape = ParticleShape::Sphere;
  float angle = 25, radius = 0.1f;
  ParticleSimulationSpace space = ParticleSimulationSpace::World;
  int maxParticles = 16;
  std::shared_ptr<Material> material;
};

ParticleSystem* AddParticles(GameObject* go, const ParticleLook& s) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = s.loop;
  ps->duration = s.duration;
  ps->emissionRateOverTime = s.rate;
  ps->bursts = s.bursts;
  ps->startLifetime = s.lifetime;
  ps->startSpeed = s.speed;
  ps->startSize = s.startSize;
  ps->endSize = s.endSize;
  ps->startColor = s.startColor;
  ps->endColor = s.endColor;
  ps->gravityModifier = s.gravity;
  ps->shape = s.shape;
  ps->shapeAngle = s.angle;
  ps->shapeRadius = s.radius;
  ps->simulationSpace = s.space;
  ps->maxParticles = s.maxParticles;
  ps->material = s.material;
  return ps;
}

GameObject* Child(GameObject* parent, const char* name, const Vector3& at = Vec3::zero,
                  const Quaternion& rotation = Quat::identity) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(rotation);
  return go;
}

GameObject* Part(GameObject* parent, const char* name, const ParticleLook& s) {
  GameObject* go = Child(parent, name);
  AddParticles(go, s);
  return go;
}

void AddFlashLight(GameObject* go, ParticleSystem* system, const Color& c, float range, float peak, float fade) {
  auto* light = go->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = c;
  light->range = range;
  light->intensity = 0;
  auto* flash = go->AddComponent<EffectLight>();
  flash->system = system;
  flash->peakIntensity = peak;
  flash->fadeTime = fade;
}

MeshRenderer* AddMesh(GameObject* go, const char* meshId, std::shared_ptr<Material> material) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = AssetRegistry<Mesh>::Find(meshId);
  r->SetSharedMaterial(std::move(material));
  return r;
}

TrailRenderer* AddTrail(GameObject* go, float seconds, float startWidth, float endWidth, Color start, Color end,
                        std::shared_ptr<Material> material, float minStep) {
  auto* t = go->AddComponent<TrailRenderer>();
  t->time = seconds;
  t->startWidth = startWidth;
  t->endWidth = endWidth;
  t->startColor = start;
  t->endColor = end;
  t->material = std::move(material);
  t->minVertexDistance = minStep;
  return t;
}

// Shared looks of the hot parts: a flash of white-yellow going orange, and sparks going red.
const Color kFlashHot{1.0f, 0.95f, 0.82f, 1};
const Color kFlashCool{1.0f, 0.6f, 0.25f, 0};
const Color kSparkHot{1.0f, 0.9f, 0.6f, 1};
const Color kSparkCool{1.0f, 0.38f, 0.08f, 0};
const Color kFireLight{1.0f, 0.62f, 0.32f, 1};

// ---- bursts

// Lifetime 0.1 s (0.07 s of flame). Local space, so it rides the gun; over before the next shot
// of a launcher at its default rate (shots 0.2 s apart), so a plain Play restarts it each time.
GameObject* MuzzleFlash() {
  GameObject* root = GameObject::Create("fx/muzzle_flash");
  auto* ps = AddParticles(root, {.duration = 0.05f, .bursts = {{0, 2}}, .lifetime = 0.07f, .startSize = 1.6f,
                                 .endSize = 0.6f, .startColor = {1, 0.92f, 0.7f, 1}, .endColor = kFlashCool,
                                 .radius = 0.05f, .space = ParticleSimulationSpace::Local, .maxParticles = 2,
                                 .material = EffectMaterials::Glow()});
  Part(root, "Tongue",
       {.duration = 0.05f, .bursts = {{0, 4}}, .lifetime = 0.06f, .speed = 24, .startSize = 0.9f, .endSize = 0.3f,
        .startColor = {1, 0.82f, 0.45f, 1}, .endColor = {1, 0.4f, 0.1f, 0}, .shape = ParticleShape::Cone, .angle = 9,
        .radius = 0.05f, .space = ParticleSimulationSpace::Local, .maxParticles = 4,
        .material = EffectMaterials::Flame()});
  AddFlashLight(root, ps, kFireLight, 9, 2.5f, 0.08f);
  return root;
}

// Lifetime 0.85 s: sparks for 0.4 s, a wisp of smoke for 0.8 s.
GameObject* HitSparks() {
  GameObject* root = GameObject::Create("fx/hit_sparks");
  AddParticles(root, {.duration = 0.05f, .bursts = {{0, 16}}, .lifetime = 0.4f, .speed = 14, .startSize = 0.6f,
                      .endSize = 0.1f, .startColor = kSparkHot, .endColor = kSparkCool, .gravity = 1.2f,
                      .radius = 0.2f, .material = EffectMaterials::Spark()});
  Part(root, "Flash",
       {.bursts = {{0, 1}}, .lifetime = 0.12f, .startSize = 2.8f, .endSize = 1.2f, .startColor = kFlashHot,
        .endColor = kFlashCool, .maxParticles = 1, .material = EffectMaterials::Glow()});
  Part(root, "Smoke",
       {.bursts = {{0, 3}}, .lifetime = 0.8f, .speed = 1.6f, .startSize = 0.8f, .endSize = 2.4f,
        .startColor = {0.35f, 0.33f, 0.32f, 0.55f}, .endColor = {0.5f, 0.5f, 0.5f, 0}, .gravity = -0.03f,
        .radius = 0.3f, .maxParticles = 3, .material = EffectMaterials::Smoke()});
  return root;
}

// Wreckage: a few chunks of hull, each trailing smoke.
void AddDebris(GameObject* parent, ParticleSystem* system, int pieces, float flightTime) {
  GameObject* debris = Child(parent, "Debris");
  auto* d = debris->AddComponent<EffectDebris>();
  d->system = system;
  d->flightTime = flightTime;
  const Vector3 shapes[] = {{0.9f, 0.14f, 0.55f}, {0.5f, 0.32f, 0.4f}, {0.3f, 0.3f, 0.7f}, {0.7f, 0.1f, 0.3f}};
  for (int i = 0; i < pieces; ++i) {
    GameObject* piece = Child(debris, "Piece");
    piece->transform().SetLocalScale(shapes[static_cast<size_t>(i) % std::size(shapes)]);
    AddMesh(piece, "fx/mesh/chunk", EffectMaterials::Debris());
    AddTrail(piece, 0.8f, 0.6f, 2.0f, {0.16f, 0.15f, 0.14f, 0.7f}, {0.35f, 0.35f, 0.35f, 0}, EffectMaterials::Trail(),
             0.4f);
  }
}

// A plane's death. Lifetime 3.0 s: fireball for 1.25 s, debris for 1.8 s, smoke until 2.8 s;
// the light fades over 1.1 s.
GameObject* Explosion() {
  GameObject* root = GameObject::Create("fx/explosion");
  auto* ps = AddParticles(root, {.duration = 0.35f, .rate = 40, .bursts = {{0, 8}}, .lifetime = 0.9f, .speed = 7,
                                 .startSize = 3.5f, .endSize = 8.5f, .startColor = {1, 0.82f, 0.42f, 1},
                                 .endColor = {0.5f, 0.13f, 0.04f, 0}, .gravity = -0.15f, .radius = 1.5f,
                                 .maxParticles = 24, .material = EffectMaterials::Flame()});
  Part(root, "Core",
       {.duration = 0.2f, .rate = 25, .bursts = {{0, 3}}, .lifetime = 0.6f, .speed = 2, .startSize = 5, .endSize = 10,
        .startColor = {1, 0.95f, 0.75f, 1}, .endColor = {1, 0.4f, 0.1f, 0}, .radius = 0.8f, .maxParticles = 10,
        .material = EffectMaterials::Glow()});
  Part(root, "Flash",
       {.bursts = {{0, 2}}, .lifetime = 0.2f, .startSize = 16, .endSize = 22, .startColor = kFlashHot,
        .endColor = kFlashCool, .maxParticles = 2, .material = EffectMaterials::Glow()});
  Part(root, "Smoke",
       {.duration = 0.6f, .bursts = {{0.08f, 6}, {0.2f, 5}, {0.35f, 5}, {0.5f, 4}}, .lifetime = 2.3f, .speed = 4.5f,
        .startSize = 4, .endSize = 12, .startColor = {0.2f, 0.18f, 0.17f, 0.7f}, .endColor = {0.42f, 0.4f, 0.39f, 0},
        .gravity = -0.06f, .radius = 2.2f, .maxParticles = 20, .material = EffectMaterials::Smoke()});
  Part(root, "Sparks",
       {.bursts = {{0, 28}}, .lifetime = 0.9f, .speed = 18, .startSize = 0.9f, .endSize = 0.2f,
        .startColor = kSparkHot, .endColor = kSparkCool, .gravity = 1.0f, .radius = 0.6f, .maxParticles = 28,
        .material = EffectMaterials::Spark()});
  AddDebris(root, ps, 7, 1.8f);
  AddFlashLight(root, ps, kFireLight, 45, 6, 1.1f);
  return root;
}

// A missile or cluster piece going off. Lifetime 1.8 s: fireball 0.7 s, smoke until 1.68 s. The
// root's duration, 0.5 s, is the time a projectile carrying it as its hit effect is held back
// before it returns to its pool: long enough for the flash and its light.
GameObject* ExplosionSmall() {
  GameObject* root = GameObject::Create("fx/explosion_small");
  auto* ps = AddParticles(root, {.duration = 0.5f, .bursts = {{0, 5}, {0.05f, 4}, {0.1f, 4}}, .lifetime = 0.6f,
                                 .speed = 5, .startSize = 2.4f, .endSize = 5.5f, .startColor = {1, 0.82f, 0.42f, 1},
                                 .endColor = {0.5f, 0.14f, 0.04f, 0}, .gravity = -0.1f, .radius = 0.8f,
                                 .maxParticles = 14, .material = EffectMaterials::Flame()});
  Part(root, "Core",
       {.duration = 0.1f, .rate = 30, .bursts = {{0, 2}}, .lifetime = 0.4f, .speed = 1.5f, .startSize = 3.5f,
        .endSize = 6, .startColor = {1, 0.92f, 0.7f, 1}, .endColor = {1, 0.4f, 0.1f, 0}, .radius = 0.5f,
        .maxParticles = 5, .material = EffectMaterials::Glow()});
  Part(root, "Flash",
       {.bursts = {{0, 1}}, .lifetime = 0.12f, .startSize = 9, .endSize = 12, .startColor = {1, 0.95f, 0.85f, 0.9f},
        .endColor = kFlashCool, .maxParticles = 1, .material = EffectMaterials::Glow()});
  Part(root, "Smoke",
       {.duration = 0.25f, .bursts = {{0.06f, 4}, {0.18f, 4}}, .lifetime = 1.5f, .speed = 3.5f, .startSize = 2,
        .endSize = 6.5f, .startColor = {0.22f, 0.2f, 0.19f, 0.65f}, .endColor = {0.45f, 0.44f, 0.43f, 0},
        .gravity = -0.05f, .radius = 1, .maxParticles = 10, .material = EffectMaterials::Smoke()});
  Part(root, "Sparks",
       {.bursts = {{0, 14}}, .lifetime = 0.6f, .speed = 20, .startSize = 0.5f, .endSize = 0.1f,
        .startColor = kSparkHot, .endColor = kSparkCool, .gravity = 1.2f, .radius = 0.3f, .maxParticles = 14,
        .material = EffectMaterials::Spark()});
  AddFlashLight(root, ps, kFireLight, 28, 4, 0.45f);
  return root;
}

// The cluster bomb splitting: a pop, bomblets arcing out and a puff. Lifetime 1.25 s.
GameObject* ClusterBurst() {
  GameObject* root = GameObject::Create("fx/cluster_burst");
  auto* ps = AddParticles(root, {.bursts = {{0, 1}}, .lifetime = 0.12f, .startSize = 6, .endSize = 9,
                                 .startColor = kFlashHot, .endColor = kFlashCool, .maxParticles = 1,
                                 .material = EffectMaterials::Glow()});
  Part(root, "Bomblets",
       {.bursts = {{0, 12}}, .lifetime = 0.9f, .speed = 16, .startSize = 0.7f, .endSize = 0.3f,
        .startColor = {1, 0.85f, 0.5f, 1}, .endColor = {1, 0.3f, 0.05f, 0}, .gravity = 1.5f, .radius = 0.4f,
        .maxParticles = 12, .material = EffectMaterials::Spark()});
  Part(root, "Sparks",
       {.bursts = {{0, 16}}, .lifetime = 0.45f, .speed = 22, .startSize = 0.35f, .endSize = 0.05f,
        .startColor = kSparkHot, .endColor = kSparkCool, .gravity = 0.5f, .radius = 0.2f, .maxParticles = 16,
        .material = EffectMaterials::Spark()});
  Part(root, "Smoke",
       {.bursts = {{0, 5}}, .lifetime = 1.2f, .speed = 3, .startSize = 1.4f, .endSize = 4.5f,
        .startColor = {0.3f, 0.28f, 0.27f, 0.6f}, .endColor = {0.5f, 0.5f, 0.5f, 0}, .gravity = -0.05f,
        .radius = 0.5f, .maxParticles = 5, .material = EffectMaterials::Smoke()});
  AddFlashLight(root, ps, kFireLight, 20, 3, 0.25f);
  return root;
}

// ---- looping

// A burning plane: flames and dark smoke left behind in world space as it flies. Loops until
// stopped; the last smoke fades 1.6 s later.
GameObject* Fire() {
  GameObject* root = GameObject::Create("fx/fire");
  AddParticles(root, {.loop = true, .duration = 1, .rate = 80, .lifetime = 0.18f, .speed = 1.5f, .startSize = 1.6f,
                      .endSize = 0.5f, .startColor = {1, 0.85f, 0.45f, 0.95f}, .endColor = {0.95f, 0.25f, 0.05f, 0},
                      .gravity = -0.4f, .radius = 0.5f, .maxParticles = 16, .material = EffectMaterials::Flame()});
  Part(root, "Glow",
       {.loop = true, .duration = 1, .rate = 20, .lifetime = 0.2f, .startSize = 2.2f, .endSize = 1.6f,
        .startColor = {1, 0.7f, 0.3f, 0.5f}, .endColor = {1, 0.4f, 0.1f, 0}, .radius = 0.3f, .maxParticles = 6,
        .material = EffectMaterials::Glow()});
  Part(root, "Smoke",
       {.loop = true, .duration = 1, .rate = 36, .lifetime = 1.6f, .speed = 1.2f, .startSize = 1, .endSize = 5,
        .startColor = {0.1f, 0.09f, 0.09f, 0.75f}, .endColor = {0.3f, 0.3f, 0.3f, 0}, .gravity = -0.08f,
        .radius = 0.5f, .maxParticles = 60, .material = EffectMaterials::Smoke()});
  return root;
}

// Streaks rushing past the plane, drawn from a cone of particles that starts ahead of it and
// opens towards the camera. The controller sets the emitter's rate (20..150 per second) and
// start lifetime (0.4..1.0 s) from the speed: faster, denser and longer lines that reach past
// the camera. Attach at the plane's origin, facing its forward; the particle system to hand the
// controller is the emitter's, `GetComponentInChildren<ParticleSystem>()`. Loops until stopped.
GameObject* SpeedLines() {
  GameObject* root = GameObject::Create("fx/speed_lines");
  GameObject* emitter = Child(root, "Emitter", {0, 1, 32}, Quat::Euler(0, 180, 0));
  auto* ps = AddParticles(emitter, {.loop = true, .duration = 1, .rate = 20, .lifetime = 0.4f, .speed = 70,
                                    .startSize = 0, .endSize = 0, .shape = ParticleShape::Cone, .angle = 14,
                                    .radius = 5, .space = ParticleSimulationSpace::Local, .maxParticles = 160,
                                    .material = EffectMaterials::Glow()});
  emitter->AddComponent<MeshRenderer>()->SetSharedMaterial(EffectMaterials::Streak());
  auto* streaks = emitter->AddComponent<EffectStreaks>();
  streaks->system = ps;
  return root;
}

// What a pickup shows while it can be taken: a slow warm halo with sparkles rising through it,
// about 5 m across. Loops until stopped. Tint by setting the systems' colours.
GameObject* PickupGlow() {
  GameObject* root = GameObject::Create("fx/pickup_glow");
  AddParticles(root, {.loop = true, .duration = 1.2f, .rate = 2.5f, .bursts = {{0, 1}}, .lifetime = 1.6f,
                      .startSize = 3.5f, .endSize = 6, .startColor = {1, 0.9f, 0.55f, 0.35f},
                      .endColor = {1, 0.75f, 0.35f, 0}, .radius = 0.05f, .space = ParticleSimulationSpace::Local,
                      .maxParticles = 6, .material = EffectMaterials::Glow()});
  Part(root, "Core",
       {.loop = true, .duration = 1, .rate = 6, .lifetime = 0.6f, .startSize = 2.4f, .endSize = 2,
        .startColor = {1, 0.95f, 0.8f, 0.35f}, .endColor = {1, 0.85f, 0.5f, 0}, .radius = 0.05f,
        .space = ParticleSimulationSpace::Local, .maxParticles = 6, .material = EffectMaterials::Glow()});
  Part(root, "Sparkles",
       {.loop = true, .duration = 1, .rate = 14, .lifetime = 1.2f, .speed = 0.6f, .startSize = 0.5f,
        .endSize = 0.1f, .startColor = {1, 0.95f, 0.7f, 1}, .endColor = {1, 0.8f, 0.3f, 0}, .gravity = -0.12f,
        .radius = 2.4f, .space = ParticleSimulationSpace::Local, .maxParticles = 20,
        .material = EffectMaterials::Spark()});
  return root;
}

// ---- projectile looks

// A white-hot slug in a halo, with a warm trail that reads against the sky as well as the
// ground. Sized to be seen at battle distances: the 5 m halo is still three pixels across
// 600 m away at 1280x720 through the chase camera, and the trail, 0.08 s or about 25 m at
// bullet speed, draws the stream's line. One trail only: a projectile clears its trail when
// it is launched from the pool, and a second one would draw a streak from the pool to the
// gun. The halo under "Visual" loops while it flies.
GameObject* Tracer() {
  GameObject* root = GameObject::Create("fx/tracer");
  GameObject* visual = Child(root, "Visual");
  GameObject* head = Child(visual, "Head");
  head->transform().SetLocalScale({0.4f, 0.4f, 4.0f});
  AddMesh(head, "fx/mesh/round", EffectMaterials::TracerHead());
  Part(visual, "Glow",
       {.loop = true, .duration = 1, .rate = 60, .lifetime = 0.05f, .startSize = 5.0f, .endSize = 3.0f,
        .startColor = {1, 0.85f, 0.45f, 1}, .endColor = {1, 0.6f, 0.2f, 0}, .radius = 0.01f,
        .space = ParticleSimulationSpace::Local, .maxParticles = 4, .material = EffectMaterials::Glow()});
  AddTrail(root, 0.08f, 1.4f, 0.3f, {1, 0.8f, 0.35f, 1}, {1, 0.45f, 0.1f, 0}, EffectMaterials::Trail(), 0.5f);
  return root;
}

// A small missile with a flickering exhaust, puffs of smoke left in the air and a smoke trail.
// "Visual" is the body to hide; "Exhaust" holds the flame with the glow and the puffs below it,
// so one handle plays and pauses them all; "Trail" holds the one trail.
GameObject* Missile() {
  GameObject* root = GameObject::Create("fx/missile");
  GameObject* visual = Child(root, "Visual");
  AddMesh(Child(visual, "Body"), "fx/mesh/missile", EffectMaterials::Ordnance());
  GameObject* exhaust = Child(root, "Exhaust", {0, 0, -1.3f}, Quat::Euler(0, 180, 0));
  AddParticles(exhaust, {.loop = true, .duration = 1, .rate = 50, .lifetime = 0.08f, .speed = 6, .startSize = 0.9f,
                         .endSize = 0.3f, .startColor = {1, 0.9f, 0.6f, 1}, .endColor = {1, 0.45f, 0.1f, 0},
                         .shape = ParticleShape::Cone, .angle = 6, .radius = 0.05f,
                         .space = ParticleSimulationSpace::Local, .maxParticles = 6,
                         .material = EffectMaterials::Glow()});
  Part(exhaust, "Glow",
       {.loop = true, .duration = 1, .rate = 25, .lifetime = 0.06f, .startSize = 1.6f, .endSize = 1.2f,
        .startColor = {1, 0.75f, 0.4f, 0.7f}, .endColor = {1, 0.5f, 0.2f, 0}, .radius = 0.01f,
        .space = ParticleSimulationSpace::Local, .maxParticles = 3, .material = EffectMaterials::Glow()});
  Part(exhaust, "Smoke",
       {.loop = true, .duration = 1, .rate = 35, .lifetime = 1.1f, .speed = 1, .startSize = 0.6f, .endSize = 3.2f,
        .startColor = {0.85f, 0.85f, 0.85f, 0.5f}, .endColor = {0.9f, 0.9f, 0.9f, 0}, .gravity = -0.02f,
        .radius = 0.15f, .maxParticles = 40, .material = EffectMaterials::Smoke()});
  AddTrail(Child(root, "Trail", {0, 0, -1.35f}), 1.2f, 0.35f, 2.2f, {0.92f, 0.92f, 0.92f, 0.55f},
           {0.95f, 0.95f, 0.95f, 0}, EffectMaterials::Trail(), 1.0f);
  return root;
}

// A finned bomb with a blinking red beacon and a faint trail.
GameObject* ClusterBomb() {
  GameObject* root = GameObject::Create("fx/cluster_bomb");
  GameObject* visual = Child(root, "Visual");
  AddMesh(Child(visual, "Body"), "fx/mesh/cluster_bomb", EffectMaterials::Ordnance());
  Part(visual, "Beacon",
       {.loop = true, .duration = 0.6f, .bursts = {{0, 1}}, .lifetime = 0.15f, .startSize = 0.8f, .endSize = 0.5f,
        .startColor = {1, 0.2f, 0.15f, 1}, .endColor = {1, 0.1f, 0.05f, 0}, .radius = 0.01f,
        .space = ParticleSimulationSpace::Local, .maxParticles = 1, .material = EffectMaterials::Glow()});
  AddTrail(Child(root, "Trail", {0, 0, -0.8f}), 0.6f, 0.25f, 0.9f, {0.8f, 0.8f, 0.8f, 0.35f}, {0.85f, 0.85f, 0.85f, 0},
           EffectMaterials::Trail(), 0.5f);
  return root;
}

// ---- meshes

// Lifts a part off the body's axis, then turns it round the axis: fins set round a tube.
Matrix4 Turn(float degreesAboutZ, float lift) {
  const Matrix4 up = glm::mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, lift, 0, 1);
  return glm::mat4_cast(Quat::AngleAxis(degreesAboutZ, Vec3::forward)) * up;
}

// About 2.5 m long, nose along +z.
MeshData MissileModel() {
  MeshBuilder b;
  b.SetColor({0.9f, 0.9f, 0.88f, 1});
  b.AddTube(0, 0, -1.1f, 0.13f, 0.75f, 0.13f, 10);
  b.SetColor({0.78f, 0.14f, 0.1f, 1});
  b.AddTube(0, 0, 0.42f, 0.136f, 0.58f, 0.136f, 10, false);
  b.SetColor({0.22f, 0.22f, 0.24f, 1});
  b.AddTube(0, 0, 0.75f, 0.13f, 1.2f, 0.02f, 10);
  b.SetColor({0.3f, 0.3f, 0.32f, 1});
  b.AddTube(0, 0, -1.25f, 0.09f, -1.1f, 0.12f, 10);
  for (int i = 0; i < 4; ++i) {
    b.SetTransform(Turn(45.0f + 90.0f * static_cast<float>(i), 0.1f));
    b.SetColor({0.35f, 0.35f, 0.37f, 1});
    b.AddFin(0, -0.7f, -1.1f, 0.28f, -0.98f, -1.12f, 0.025f);
    b.SetColor({0.85f, 0.85f, 0.83f, 1});
    b.AddFin(0, 0.5f, 0.3f, 0.1f, 0.38f, 0.3f, 0.02f);
  }
  return b.Take();
}

// About 1.6 m long: a stubby olive body, a yellow band and a box of tail fins.
MeshData ClusterBombModel() {
  MeshBuilder b;
  b.SetColor({0.33f, 0.38f, 0.22f, 1});
  b.AddTube(0, 0, -0.55f, 0.28f, 0.45f, 0.28f, 12);
  b.AddTube(0, 0, 0.45f, 0.28f, 0.78f, 0.08f, 12);
  b.AddTube(0, 0, -0.78f, 0.13f, -0.55f, 0.28f, 12);
  b.SetColor({0.88f, 0.72f, 0.15f, 1});
  b.AddTube(0, 0, 0.25f, 0.285f, 0.36f, 0.285f, 12, false);
  b.SetColor({0.28f, 0.32f, 0.2f, 1});
  for (int i = 0; i < 4; ++i) {
    b.SetTransform(Turn(90.0f * static_cast<float>(i), 0.1f));
    b.AddFin(0, -0.45f, -0.8f, 0.3f, -0.62f, -0.82f, 0.03f);
  }
  return b.Take();
}
}  // namespace

const EffectTemplateInfo* EffectTemplateInfos(size_t& count) {
  count = std::size(kEffects);
  return kEffects;
}

void RegisterEffects() {
  RegisterEffectSprites();
  RegisterInstructionPictures();
  RegisterEffectsGalleryScene();
  AssetRegistry<Mesh>::RegisterFactory("fx/mesh/missile",
                                       [] { return MeshFromData(MissileModel(), "fx/mesh/missile"); });
  AssetRegistry<Mesh>::RegisterFactory("fx/mesh/cluster_bomb",
                                       [] { return MeshFromData(ClusterBombModel(), "fx/mesh/cluster_bomb"); });
  AssetRegistry<Mesh>::RegisterFactory("fx/mesh/chunk", [] { return Primitives::Box(); });
  AssetRegistry<Mesh>::RegisterFactory("fx/mesh/round", [] { return Primitives::Sphere(0.5f, 12, 8); });

  using Builder = GameObject* (*)();
  const std::pair<const char*, Builder> builders[] = {
      {"fx/muzzle_flash", MuzzleFlash}, {"fx/hit_sparks", HitSparks},   {"fx/explosion", Explosion},
      {"fx/explosion_small", ExplosionSmall}, {"fx/cluster_burst", ClusterBurst}, {"fx/fire", Fire},
      {"fx/speed_lines", SpeedLines},   {"fx/pickup_glow", PickupGlow}, {"fx/tracer", Tracer},
      {"fx/missile", Missile},          {"fx/cluster_bomb", ClusterBomb},
  };
  for (const auto& [name, build] : builders) Template::Register(name, build);
}
