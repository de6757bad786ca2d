// The sprites and materials every effect shares: soft round glows, star sparks, smoke puffs and
// soft bands for trails and streaks, painted once on first use and registered by id
// ("fx/sprite/glow", "fx/material/smoke", ...), so all copies of all effects draw with a
// handful of materials.
#pragma once

#include <memory>

class Material;

namespace EffectMaterials {
std::shared_ptr<Material> Glow();        // additive soft disc: flashes, fireballs, exhaust, halos
std::shared_ptr<Material> Spark();       // additive star: sparks, embers, sparkles
std::shared_ptr<Material> Flame();       // alpha-blended puff: flames and fireballs, orange even against the sky
std::shared_ptr<Material> Smoke();       // alpha-blended puff, lit from the top left: smoke
std::shared_ptr<Material> Trail();       // alpha-blended soft band: trails of smoke and tracers
std::shared_ptr<Material> Streak();      // unlit transparent soft band on meshes: speed lines
std::shared_ptr<Material> TracerHead();  // unlit white-yellow: the slug of a tracer
std::shared_ptr<Material> Debris();      // lit scorched metal for flung pieces
std::shared_ptr<Material> Ordnance();    // lit, white, shows the vertex colours of missile and bomb models
}  // namespace EffectMaterials

void RegisterEffectSprites();
