/*
 * Builds the particle effects for the special skills and registers them as templates by name. Each
 * builder creates a root object, describes its main particle system as a Look that Add copies onto
 * the root, and in most cases hangs further systems below it through Part. RegisterSkillEffects
 * ties the builders to their names and adds the pooled frost effect, which refers to the plain one
 * by name. Nothing built here plays by itself; whoever uses an effect has to start it.
 */
#include "content/templates/SkillEffects.h"

#include <memory>
#include <vector>

#include "content/pictures/EffectsSprites.h"
#include "content/templates/PlaneWeapons.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace {
// The settings of one particle system, with defaults for a looping, local-space sphere that fades
// to clear. The builders name only what differs, and designated initialisers must follow the order
// of declaration, so moving a field here breaks them. The default rate is 0 and there are no
// bursts, so a Look must set one of the two to emit anything.
struct Look {
  bool loop = true;
  float duration = 1;
  float rate = 0;
  std::vector<ParticleBurst> bursts;
  float lifetime = 0.5f;
  float speed = 0;
  float startSize = 1, endSize = 1;
  Color startColor = Color::White(), endColor = Color::Clear();
  float gravity = 0;
  ParticleShape shape = ParticleShape::Sphere;
  float angle = 20, radius = 0.3f;
  ParticleSimulationSpace space = ParticleSimulationSpace::Local;
  // The cap has to cover what is alive at once, about rate times lifetime for a steady effect, or
  // the emission is cut short. The flame needs 90 * 0.25 = 22.5 and allows 40.
  int maxParticles = 40;
  std::shared_ptr<Material> material;
};

// Copies every Look field to a new system, so a field added to Look has no effect until it is also
// passed on here.
ParticleSystem* Add(GameObject* go, const Look& l) {
  auto* ps = go->AddComponent<ParticleSystem>();
  // Holds for child systems too, so they have to be started along with the root.
  ps->playOnAwake = false;
  ps->loop = l.loop;
  ps->duration = l.duration;
  ps->emissionRateOverTime = l.rate;
  ps->bursts = l.bursts;
  ps->startLifetime = l.lifetime;
  ps->startSpeed = l.speed;
  ps->startSize = l.startSize;
  ps->endSize = l.endSize;
  ps->startColor = l.startColor;
  ps->endColor = l.endColor;
  ps->gravityModifier = l.gravity;
  ps->shape = l.shape;
  ps->shapeAngle = l.angle;
  ps->shapeRadius = l.radius;
  ps->simulationSpace = l.space;
  ps->maxParticles = l.maxParticles;
  ps->material = l.material;
  return ps;
}

// A further system needs an object of its own below the root. It inherits the root's rotation, and
// with the default position and rotation it sits exactly on the root.
GameObject* Part(GameObject* parent, const char* name, const Look& l, const Vector3& at = Vec3::zero,
                 const Quaternion& rotation = Quat::identity) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(rotation);
  Add(go, l);
  return go;
}

// A long blue-white cone of flame thrown backwards from the tail, with a hot core and a few
// sparks left behind in the air.
GameObject* Flame() {
  GameObject* root = GameObject::Create("fx/skill_flame");
  root->transform().SetLocalRotation(Quat::Euler(0, 180, 0));  // the cone opens backwards
  // Particles fly 24 * 0.25 = 6 m before they die, which sets the flame's length. In local space
  // the flame stays attached to the plane however fast it flies.
  Add(root, {.rate = 90, .lifetime = 0.25f, .speed = 24, .startSize = 1.6f, .endSize = 0.5f,
             .startColor = {0.7f, 0.85f, 1, 0.95f}, .endColor = {1, 0.45f, 0.15f, 0}, .shape = ParticleShape::Cone,
             .angle = 6, .radius = 0.35f, .maxParticles = 40, .material = EffectMaterials::Glow()});
  // Half the speed and about half the lifetime keep the core within 1.5 m of the tail. It needs no
  // turn of its own, as the root's half turn carries over.
  Part(root, "Core", {.rate = 40, .lifetime = 0.12f, .speed = 12, .startSize = 1.1f, .endSize = 0.6f,
                      .startColor = {1, 1, 1, 1}, .endColor = {0.6f, 0.8f, 1, 0}, .shape = ParticleShape::Cone,
                      .angle = 3, .radius = 0.2f, .maxParticles = 10, .material = EffectMaterials::Glow()});
  // World space is what leaves the sparks behind: once emitted they no longer follow the plane.
  Part(root, "Sparks", {.rate = 30, .lifetime = 0.5f, .speed = 8, .startSize = 0.25f, .endSize = 0.05f,
                        .startColor = {1, 0.85f, 0.5f, 1}, .endColor = {1, 0.4f, 0.1f, 0}, .shape = ParticleShape::Cone,
                        .angle = 15, .radius = 0.3f, .space = ParticleSimulationSpace::World, .maxParticles = 20,
                        .material = EffectMaterials::Spark()});
  return root;
}

// A red-hot halo over the nose while the ram can strike.
GameObject* RamGlow() {
  GameObject* root = GameObject::Create("fx/skill_ram_glow");
  // With speed 0 the halo's particles stay where they appear and only shrink and fade, about 30 *
  // 0.3 = 9 at a time.
  Add(root, {.rate = 30, .lifetime = 0.3f, .startSize = 3.2f, .endSize = 2.2f, .startColor = {1, 0.35f, 0.1f, 0.6f},
             .endColor = {1, 0.15f, 0.05f, 0}, .radius = 0.4f, .maxParticles = 12, .material = EffectMaterials::Glow()});
  Part(root, "Sparks", {.rate = 40, .lifetime = 0.35f, .speed = 6, .startSize = 0.3f, .endSize = 0.05f,
                        .startColor = {1, 0.8f, 0.4f, 1}, .endColor = {1, 0.3f, 0.1f, 0}, .radius = 0.8f,
                        .space = ParticleSimulationSpace::World, .maxParticles = 20, .material = EffectMaterials::Spark()});
  return root;
}

// The ram striking home: a white flash and a spray of sparks. Over in 0.6 s.
GameObject* RamImpact() {
  GameObject* root = GameObject::Create("fx/skill_ram_impact");
  // One burst of 3 at time 0 and no loop, so the flash happens once per play. The cap equals the
  // burst count; raise both together. World space keeps the flash at the point of impact while the
  // plane flies on.
  Add(root, {.loop = false, .duration = 0.1f, .bursts = {{0, 3}}, .lifetime = 0.2f, .startSize = 6, .endSize = 9,
             .startColor = {1, 0.95f, 0.8f, 1}, .endColor = {1, 0.5f, 0.2f, 0}, .radius = 0.2f,
             .space = ParticleSimulationSpace::World, .maxParticles = 3, .material = EffectMaterials::Glow()});
  // The sparks cover 22 * 0.5 = 11 m and outlive the flash, so their lifetime decides how long the
  // strike is seen.
  Part(root, "Sparks", {.loop = false, .duration = 0.1f, .bursts = {{0, 40}}, .lifetime = 0.5f, .speed = 22,
                        .startSize = 0.45f, .endSize = 0.05f, .startColor = {1, 0.9f, 0.6f, 1},
                        .endColor = {1, 0.35f, 0.08f, 0}, .radius = 0.5f, .space = ParticleSimulationSpace::World,
                        .maxParticles = 40, .material = EffectMaterials::Spark()});
  return root;
}

// Stealth: a cold glitter drifting off the hull while the plane is hard to see.
GameObject* Shimmer() {
  GameObject* root = GameObject::Create("fx/skill_shimmer");
  // The 4.5 m radius spreads the glitter over the whole hull, and the low speed lets it drift only
  // about 0.4 m from where it appeared.
  Add(root, {.rate = 45, .lifetime = 0.7f, .speed = 0.6f, .startSize = 0.5f, .endSize = 0.1f,
             .startColor = {0.7f, 0.9f, 1, 0.8f}, .endColor = {0.6f, 0.8f, 1, 0}, .radius = 4.5f,
             .space = ParticleSimulationSpace::World, .maxParticles = 40, .material = EffectMaterials::Spark()});
  return root;
}

// A jump's ends: a blue-white flash and a ring of sparks hanging where the plane was.
GameObject* JumpFlash() {
  GameObject* root = GameObject::Create("fx/skill_jump_flash");
  // World space matters here: the plane is moved away at once, and in local space the flash would
  // go with it.
  Add(root, {.loop = false, .duration = 0.1f, .bursts = {{0, 2}}, .lifetime = 0.35f, .startSize = 10, .endSize = 16,
             .startColor = {0.75f, 0.9f, 1, 1}, .endColor = {0.4f, 0.6f, 1, 0}, .radius = 0.1f,
             .space = ParticleSimulationSpace::World, .maxParticles = 2, .material = EffectMaterials::Glow()});
  // The sparks travel 14 * 0.6 = 8.4 m outwards.
  Part(root, "Ring", {.loop = false, .duration = 0.1f, .bursts = {{0, 36}}, .lifetime = 0.6f, .speed = 14,
                      .startSize = 0.6f, .endSize = 0.1f, .startColor = {0.8f, 0.95f, 1, 1},
                      .endColor = {0.5f, 0.7f, 1, 0}, .radius = 1, .space = ParticleSimulationSpace::World,
                      .maxParticles = 36, .material = EffectMaterials::Spark()});
  return root;
}

// Armour piling on: steel-grey flakes rushing in to the hull from all round, with glints.
GameObject* ArmorPlates() {
  GameObject* root = GameObject::Create("fx/skill_armor_plates");
  // The negative speed drives the flakes inwards. One starting at the 6 m edge moves 12 * 0.45 =
  // 5.4 m and dies 0.6 m from the centre; a longer lifetime would carry it out the other side.
  // Local space keeps the flakes closing on a moving plane.
  Add(root, {.rate = 60, .lifetime = 0.45f, .speed = -12, .startSize = 1.1f, .endSize = 0.5f,
             .startColor = {0.75f, 0.78f, 0.82f, 1}, .endColor = {0.55f, 0.58f, 0.62f, 0.6f}, .radius = 6,
             .maxParticles = 40, .material = EffectMaterials::Smoke()});
  Part(root, "Glints", {.rate = 25, .lifetime = 0.3f, .startSize = 0.9f, .endSize = 0.1f, .startColor = {1, 1, 1, 1},
                        .endColor = {0.8f, 0.9f, 1, 0}, .radius = 3, .maxParticles = 12,
                        .material = EffectMaterials::Spark()});
  return root;
}

// A heavy attacker gone hot: dark smoke and an orange glow at the engines.
GameObject* Heat() {
  GameObject* root = GameObject::Create("fx/skill_heat");
  root->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
  // The smoke is in world space and hangs as a trail, swelling from 1 to 3.5, while the glow below
  // stays local and fixed to the engines.
  Add(root, {.rate = 40, .lifetime = 1.0f, .speed = 6, .startSize = 1, .endSize = 3.5f,
             .startColor = {0.15f, 0.14f, 0.13f, 0.7f}, .endColor = {0.35f, 0.35f, 0.35f, 0}, .shape = ParticleShape::Cone,
             .angle = 12, .radius = 0.8f, .space = ParticleSimulationSpace::World, .maxParticles = 45,
             .material = EffectMaterials::Smoke()});
  Part(root, "Glow", {.rate = 20, .lifetime = 0.2f, .startSize = 2.2f, .endSize = 1.6f, .startColor = {1, 0.6f, 0.2f, 0.6f},
                      .endColor = {1, 0.3f, 0.1f, 0}, .radius = 0.6f, .maxParticles = 6,
                      .material = EffectMaterials::Glow()});
  return root;
}

// A plane caught in the cold snap: an icy halo and frost falling off it.
GameObject* Frost() {
  GameObject* root = GameObject::Create("fx/skill_frost");
  // About 12 * 0.6 = 7.2 large, faint particles overlap into one halo, close to the cap of 8.
  Add(root, {.rate = 12, .lifetime = 0.6f, .startSize = 9, .endSize = 11, .startColor = {0.55f, 0.8f, 1, 0.35f},
             .endColor = {0.5f, 0.75f, 1, 0}, .radius = 0.3f, .maxParticles = 8, .material = EffectMaterials::Glow()});
  // The slight gravity makes the flakes sink, and world space lets them fall behind the plane.
  Part(root, "Flakes", {.rate = 40, .lifetime = 1.0f, .speed = 1.5f, .startSize = 0.5f, .endSize = 0.15f,
                        .startColor = {0.9f, 0.97f, 1, 1}, .endColor = {0.7f, 0.85f, 1, 0}, .gravity = 0.05f,
                        .radius = 4, .space = ParticleSimulationSpace::World, .maxParticles = 45,
                        .material = EffectMaterials::Spark()});
  return root;
}
}  // namespace

void RegisterSkillEffects() {
  using Builder = GameObject* (*)();
  // Each name is also written in its builder as the root object's name; keep the two the same when
  // renaming.
  const std::pair<const char*, Builder> builders[] = {
      {"fx/skill_flame", Flame},          {"fx/skill_ram_glow", RamGlow},         {"fx/skill_ram_impact", RamImpact},
      {"fx/skill_shimmer", Shimmer},      {"fx/skill_jump_flash", JumpFlash},     {"fx/skill_armor_plates", ArmorPlates},
      {"fx/skill_heat", Heat},            {"fx/skill_frost", Frost},
  };
  for (const auto& [name, build] : builders) Template::Register(name, build);
  // Refers to the frost effect by its name in the table above, so a rename there has to be
  // repeated here.
  Template::Register(kFrostEffectTemplate, [] { return BuildPooledEffect(kFrostEffectTemplate, "fx/skill_frost"); });
}
