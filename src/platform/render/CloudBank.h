// Clouds as soft camera-facing puffs. A bank is one particle system whose puffs are placed
// once and stay put: one draw for the whole bank. Its puffs share one colour, so the order in
// which they are drawn never shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class Material;

class CloudBank : public Behaviour {
 public:
  std::vector<Vector3> puffs;  // world positions of the puffs' centres

  // Places the puffs; again after each disable, since a particle system clears on disable.
  void OnEnable() override;
};

// A bank of puffs `size` units across in `color`; its object sits at the origin.
GameObject* CreateCloudBank(const std::string& name, std::vector<Vector3> puffs, float size, const Color& color,
                            const std::shared_ptr<Material>& material);

// Soft, slightly lumpy puffs, a little darker underneath.
std::shared_ptr<Material> CloudPuffMaterial();

// Appends one cloud: `count` puffs spread over an ellipsoid of the given half-extents,
// flat-bottomed (puffs gather above the centre's height), turned by `yawDegrees`.
void AddCloud(std::vector<Vector3>& puffs, const Vector3& centre, const Vector3& halfExtents, float yawDegrees,
              int count, uint32_t seed);
