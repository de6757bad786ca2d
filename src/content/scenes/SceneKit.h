// Small pieces every outdoor scene is built from: lit materials, placed shapes and the
// sky, fog and sun.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Maths.h"

class GameObject;
class Material;
class Mesh;
class Transform;

std::shared_ptr<Material> Lit(const Color& c, float gloss);
// A mesh drawn with `material`, at `localPosition` under `parent` (or in the world).
GameObject* Shape(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                  const Vector3& localPosition, Transform* parent = nullptr);

struct OutdoorLook {
  Color skyTop, skyHorizon, skyGround;
  Color ambientSky, ambientGround;
  float fogStart, fogEnd;  // linear fog in the horizon colour, world units from the eye
  Vector3 towardsSun;      // direction from the scene to the sun
  Color sunColor{1.0f, 0.95f, 0.86f};
  float sunIntensity = 1.05f;
  float sunSize = 1.5f;  // angular radius of the sun's disc, degrees
};
// Sets the sky, ambient light and fog, and makes the sun.
void ApplyOutdoorLook(const OutdoorLook& look);
