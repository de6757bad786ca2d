/*
 * Makes lit materials, single mesh objects and the sky, fog and sun of an outdoor scene.
 * ApplyOutdoorLook writes to the shared RenderSettings, where a later call replaces the earlier
 * values, but it also makes a new sun object each time, so it belongs once in a scene.
 */
#include "content/scenes/SceneKit.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

std::shared_ptr<Material> Lit(const Color& c, float gloss) {
  auto m = Material::Create("Contrail/Lit");
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* Shape(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                  const Vector3& localPosition, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(localPosition);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(material));
  return go;
}

void ApplyOutdoorLook(const OutdoorLook& look) {
  RenderSettings::skyTopColor = look.skyTop;
  RenderSettings::skyHorizonColor = look.skyHorizon;
  RenderSettings::skyGroundColor = look.skyGround;
  RenderSettings::ambientSkyColor = look.ambientSky;
  RenderSettings::ambientGroundColor = look.ambientGround;
  RenderSettings::sunSize = look.sunSize;
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  // Fog in the horizon's colour lets distant ground melt into the sky instead of standing out
  // against it.
  RenderSettings::fogColor = look.skyHorizon;
  RenderSettings::fogStartDistance = look.fogStart;
  RenderSettings::fogEndDistance = look.fogEnd;

  GameObject* sun = GameObject::Create("Sun");
  // towardsSun points at the sun while the light shines the other way, hence the minus. It must
  // not be a zero vector.
  sun->transform().SetRotation(Quat::LookRotation(-Vec3::Normalized(look.towardsSun)));
  auto* light = sun->AddComponent<Light>();
  light->color = look.sunColor;
  light->intensity = look.sunIntensity;
}
