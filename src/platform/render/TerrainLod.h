// Draws far terrain chunks from coarser meshes, so that what a view costs depends on what is
// near rather than on how far the ground reaches. Each chunk keeps one mesh per level (every
// sample, every second, fourth, eighth); the main camera's distance to a chunk picks one.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

class MeshRenderer;

class TerrainLod : public Behaviour {
 public:
  static constexpr int kLevels = 4;
  struct Chunk {
    MeshRenderer* renderer = nullptr;  // a child of this object
    std::array<std::shared_ptr<Mesh>, kLevels> levels;
  };

  std::vector<Chunk> chunks;
  // World units: level 0 within this distance of the camera, level 1 within twice it, level
  // 2 within four times, level 3 beyond.
  float nearDistance = 1000.0f;

  // The level for a chunk this far from the eye.
  int LevelAt(float distance) const;
  void LateUpdate() override;
};
