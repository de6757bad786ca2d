#include "platform/render/CloudBank.h"

#include <cmath>

#include "platform/math/Noise.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

void CloudBank::OnEnable() {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps) return;
  ps->Clear(false);
  // A still system emits each particle where its object stands: move it to every puff in turn.
  Vector3 home = transform().position();
  for (const Vector3& p : puffs) {
    transform().SetPosition(p);
    ps->Emit(1);
  }
  transform().SetPosition(home);
}

GameObject* CreateCloudBank(const std::string& name, std::vector<Vector3> puffs, float size, const Color& color,
                            const std::shared_ptr<Material>& material) {
  GameObject* go = GameObject::Create(name);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->emissionRateOverTime = 0;
  ps->startLifetime = 1e9f;  // seconds: as long as the scene
  ps->startSpeed = 0;
  ps->startSize = ps->endSize = size;
  ps->startColor = ps->endColor = color;
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 0;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->maxParticles = static_cast<int>(puffs.size());
  ps->material = material;
  ps->scenery = true;
  go->AddComponent<CloudBank>()->puffs = std::move(puffs);
  return go;
}

std::shared_ptr<Material> CloudPuffMaterial() {
  constexpr int kSize = 128;
  // A few overlapping round lobes make the outline; value noise roughens the edge.
  struct Lobe {
    float x, y, r;
  };
  const Lobe lobes[] = {{0.50f, 0.45f, 0.34f}, {0.32f, 0.42f, 0.22f}, {0.68f, 0.43f, 0.24f},
                        {0.42f, 0.60f, 0.22f}, {0.60f, 0.62f, 0.20f}};
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
      float density = 0;
      for (const Lobe& l : lobes) {
        float d = std::sqrt((u - l.x) * (u - l.x) + (v - l.y) * (v - l.y)) / l.r;
        density = std::max(density, 1.0f - d);
      }
      density += 0.12f * Noise::Fbm(u * 6.0f, v * 6.0f, 3, 5);
      // Fade to nothing well inside the quad so its square never shows.
      float edge = Noise::SmoothStep(0.5f, 0.42f, std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)));
      float a = Noise::SmoothStep(0.0f, 0.45f, density) * edge;
      float shade = 0.86f + 0.14f * Noise::SmoothStep(0.25f, 0.7f, v);  // rows run bottom to top
      uint8_t* p = &px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(255.0f * shade * 0.98f);
      p[1] = static_cast<uint8_t>(255.0f * shade * 0.99f);
      p[2] = static_cast<uint8_t>(255.0f * shade);
      p[3] = static_cast<uint8_t>(255.0f * Mathf::Clamp01(a * 0.9f));
    }
  auto texture = Texture::Create(kSize, kSize, std::move(px));
  texture->name = "Cloud Puff";
  auto m = Material::Create("Contrail/Particles", "Cloud Puff");
  m->SetMainTexture(std::move(texture));
  m->SetFloat("_Soft", 0.0f);
  return m;
}

void AddCloud(std::vector<Vector3>& puffs, const Vector3& centre, const Vector3& halfExtents, float yawDegrees,
              int count, uint32_t seed) {
  float c = std::cos(yawDegrees * Mathf::Deg2Rad), s = std::sin(yawDegrees * Mathf::Deg2Rad);
  for (int i = 0; i < count; ++i) {
    // A uniform point in the unit disc across, a height that thins out towards the top.
    float a = Noise::Hash01(i, seed) * 6.2831853f, r = std::sqrt(Noise::Hash01(i, seed + 1));
    float x = std::cos(a) * r, z = std::sin(a) * r;
    float y = Noise::Hash01(i, seed + 2) * (1.0f - r * r);
    Vector3 local{x * halfExtents.x, y * halfExtents.y, z * halfExtents.z};
    puffs.push_back(centre + Vector3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c));
  }
}
