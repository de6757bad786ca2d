#include "content/pictures/EffectsSprites.h"

#include <cmath>
#include <string>

#include "content/pictures/Canvas2D.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {
// Stacked discs from the rim inwards whose combined coverage at a distance d from the centre
// is peak × (1 − d / radius)^falloff: a gradient with no hard edge, out of shapes the canvas
// can paint. Forty rings keep the steps below what 8-bit alpha shows.
void SoftDisc(Canvas2D& c, Vector2 centre, float radius, Color colour, float falloff, int rings = 40) {
  float below = 0;  // coverage of the rings painted so far
  for (int k = 0; k < rings; ++k) {
    float r = radius * (1.0f - static_cast<float>(k) / static_cast<float>(rings));
    float target = colour.a * std::pow((static_cast<float>(k) + 0.5f) / static_cast<float>(rings), falloff);
    target = std::min(target, 0.999f);
    float a = 1.0f - (1.0f - target) / (1.0f - below);
    if (a > 0) c.Circle(centre, r, Color(colour.r, colour.g, colour.b, a));
    below = std::max(below, target);
  }
}

// The same across a band: full width, soft from the middle row out to the top and bottom.
void SoftBand(Canvas2D& c, float falloff, int rings = 32) {
  float below = 0;
  for (int k = 0; k < rings; ++k) {
    float h = 0.5f * (1.0f - static_cast<float>(k) / static_cast<float>(rings));
    float target = std::min(std::pow((static_cast<float>(k) + 0.5f) / static_cast<float>(rings), falloff), 0.999f);
    float a = 1.0f - (1.0f - target) / (1.0f - below);
    if (a > 0) c.Rect({0, 0.5f - h}, {1, 0.5f + h}, Color(1, 1, 1, a));
    below = std::max(below, target);
  }
}

// Untouched texels keep the sprite's colour at zero alpha, so filtering never pulls a dark
// fringe in from the clear border.
const Color kClearWhite{1, 1, 1, 0};

std::shared_ptr<Texture> GlowSprite() {
  Canvas2D c(128, 128, kClearWhite);
  SoftDisc(c, {0.5f, 0.5f}, 0.5f, Color(1, 1, 1, 1), 2.2f);
  SoftDisc(c, {0.5f, 0.5f}, 0.2f, Color(1, 1, 1, 0.8f), 1.5f);  // a hotter core
  return c.ToTexture();
}

std::shared_ptr<Texture> SparkSprite() {
  Canvas2D c(64, 64, kClearWhite);
  SoftDisc(c, {0.5f, 0.5f}, 0.5f, Color(1, 1, 1, 0.55f), 3.0f);
  c.Star({0.5f, 0.5f}, 0.46f, 0.035f, 4, 0, Color(1, 1, 1, 0.7f));
  c.Star({0.5f, 0.5f}, 0.26f, 0.03f, 4, 45, Color(1, 1, 1, 0.45f));
  SoftDisc(c, {0.5f, 0.5f}, 0.16f, Color(1, 1, 1, 1), 1.2f);
  return c.ToTexture();
}

// A cauliflower of soft lobes inside a lumpy round envelope, lighter towards the top left, so a
// cloud of them reads as lit, billowing volume rather than a pile of discs. Fixed lobes: the
// same puff every run.
std::shared_ptr<Texture> PuffSprite() {
  Canvas2D c(128, 128, kClearWhite);
  struct Lobe {
    float x, y, r;
  };
  const Lobe lobes[] = {{0.5f, 0.5f, 0.3f},    {0.34f, 0.6f, 0.19f},  {0.58f, 0.67f, 0.18f}, {0.68f, 0.46f, 0.2f},
                        {0.44f, 0.34f, 0.19f}, {0.27f, 0.42f, 0.15f}, {0.5f, 0.76f, 0.13f},  {0.74f, 0.62f, 0.13f},
                        {0.62f, 0.3f, 0.14f},  {0.3f, 0.72f, 0.1f},   {0.8f, 0.4f, 0.1f},    {0.38f, 0.22f, 0.1f},
                        {0.2f, 0.56f, 0.09f},  {0.66f, 0.8f, 0.09f}};
  for (const Lobe& l : lobes) {
    // Shade by where the lobe sits: the top left faces the light.
    const float shade = Mathf::Clamp(0.78f + 0.5f * ((l.y - 0.5f) - (l.x - 0.5f)) * 0.9f, 0.55f, 1.0f);
    SoftDisc(c, {l.x, l.y}, l.r, Color(shade, shade, shade, 0.7f), 0.75f, 24);
    SoftDisc(c, {l.x - l.r * 0.25f, l.y + l.r * 0.25f}, l.r * 0.55f, Color(1, 1, 1, 0.25f), 1.0f, 12);  // its lit crown
  }
  return c.ToTexture();
}

std::shared_ptr<Texture> BandSprite() {
  Canvas2D c(16, 64, kClearWhite);
  SoftBand(c, 1.6f);
  return c.ToTexture();
}

void RegisterSprite(const std::string& id, std::shared_ptr<Texture> (*paint)()) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, paint] {
    auto t = paint();
    t->name = id;
    return t;
  });
}

// `soft` is the shader's own radial fade on top of the sprite: a little on the puffs, so that no
// corner of their quads can ever show, without rounding off their lumps.
// `gain` scales the sprite's brightness.
void RegisterParticleMaterial(const std::string& id, const char* shader, const char* sprite, float soft,
                              float gain = 1.0f) {
  AssetRegistry<Material>::RegisterFactory(id, [id, shader, sprite, soft, gain] {
    auto m = Material::Create(shader, id);
    m->SetMainTexture(AssetRegistry<Texture>::Find(sprite));
    m->SetFloat("_Soft", soft);
    m->SetColor({gain, gain, gain, 1});
    return m;
  });
}

std::shared_ptr<Material> Find(const char* id) { return AssetRegistry<Material>::Find(id); }
}  // namespace

namespace EffectMaterials {
std::shared_ptr<Material> Glow() { return Find("fx/material/glow"); }
std::shared_ptr<Material> Spark() { return Find("fx/material/spark"); }
std::shared_ptr<Material> Flame() { return Find("fx/material/flame"); }
std::shared_ptr<Material> Smoke() { return Find("fx/material/smoke"); }
std::shared_ptr<Material> Trail() { return Find("fx/material/trail"); }
std::shared_ptr<Material> Streak() { return Find("fx/material/streak"); }
std::shared_ptr<Material> TracerHead() { return Find("fx/material/tracer"); }
std::shared_ptr<Material> Debris() { return Find("fx/material/debris"); }
std::shared_ptr<Material> Ordnance() { return Find("fx/material/ordnance"); }
}  // namespace EffectMaterials

void RegisterEffectSprites() {
  RegisterSprite("fx/sprite/glow", GlowSprite);
  RegisterSprite("fx/sprite/spark", SparkSprite);
  RegisterSprite("fx/sprite/puff", PuffSprite);
  RegisterSprite("fx/sprite/band", BandSprite);

  RegisterParticleMaterial("fx/material/glow", "Contrail/ParticlesAdditive", "fx/sprite/glow", 0);
  RegisterParticleMaterial("fx/material/spark", "Contrail/ParticlesAdditive", "fx/sprite/spark", 0.3f);
  // Flames take the puff's lumps but not its shadows: brightened, its dark side still glows.
  RegisterParticleMaterial("fx/material/flame", "Contrail/Particles", "fx/sprite/puff", 0.3f, 1.3f);
  RegisterParticleMaterial("fx/material/smoke", "Contrail/Particles", "fx/sprite/puff", 0.3f);
  RegisterParticleMaterial("fx/material/trail", "Contrail/Particles", "fx/sprite/band", 0);
  AssetRegistry<Material>::RegisterFactory("fx/material/streak", [] {
    auto m = Material::Create("Contrail/UnlitTransparent", "fx/material/streak");
    m->SetMainTexture(AssetRegistry<Texture>::Find("fx/sprite/band"));
    return m;
  });
  AssetRegistry<Material>::RegisterFactory("fx/material/tracer", [] {
    auto m = Material::Create("Contrail/Unlit", "fx/material/tracer");
    m->SetColor({1, 0.92f, 0.6f, 1});
    return m;
  });
  AssetRegistry<Material>::RegisterFactory("fx/material/debris", [] {
    auto m = Material::Create("Contrail/Lit", "fx/material/debris");
    m->SetColor({0.2f, 0.19f, 0.18f, 1});
    m->SetFloat("_Glossiness", 0.15f);
    return m;
  });
  AssetRegistry<Material>::RegisterFactory("fx/material/ordnance", [] {
    auto m = Material::Create("Contrail/Lit", "fx/material/ordnance");
    m->SetFloat("_Glossiness", 0.6f);
    return m;
  });
}
