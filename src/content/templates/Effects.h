// The game's visual effects as object templates ("fx/explosion", "fx/tracer", ...), built in
// code from shared sprites and materials and sized for planes about 8 m long seen from a chase
// camera about 15 m behind.
//
// Burst effects carry their main particle system on the root object, with the rest of the
// effect in its children, so `GetComponent<ParticleSystem>()` on a copy is the handle a pool
// stops, plays and watches: the root reads as playing until every part has died out. Looping
// effects (fire, speed lines, the pickup glow) play until stopped. Projectile looks carry
// no physics and no game components: a body under "Visual", and their trails and exhaust.
#pragma once

#include <cstddef>

enum class EffectKind {
  Burst,           // plays once and stops by itself
  Looping,         // plays until stopped
  ProjectileLook,  // a projectile's body and trails; its particle systems loop while it flies
};

struct EffectTemplateInfo {
  const char* name;
  EffectKind kind;
  // Burst: seconds from Play until the root system reads as stopped by itself. Looping and
  // projectile looks: seconds their last particles live on after Stop.
  float lifetime;
};

// Every effect template, in the order the gallery shows them.
const EffectTemplateInfo* EffectTemplateInfos(size_t& count);

// The effect templates with their sprites, materials and meshes, the fade sphere's instruction
// pictures and the effects gallery scene.
void RegisterEffects();
