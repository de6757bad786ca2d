/*
 * Each LateUpdate measures from the eye to every chunk's world box and points its renderer at the
 * mesh LevelAt picks. With no camera at all, the meshes stay as they were.
 */
#include "platform/render/TerrainLod.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

int TerrainLod::LevelAt(float distance) const {
  int level = 0;
  // With nearDistance 1000, a distance of 2500 passes 1000 and 2000 but not 4000, giving level 2.
  for (float reach = nearDistance; distance >= reach && level + 1 < kLevels; reach *= 2.0f) ++level;
  return level;
}

void TerrainLod::LateUpdate() {
  const Camera* camera = Camera::main();
  if (!camera && !Camera::allCameras().empty()) camera = Camera::allCameras().front();
  if (!camera) return;
  Vector3 eye = camera->transform().position();
  for (Chunk& c : chunks) {
    // Against the chunk's box rather than its centre: the ground under the eye is always full.
    const Bounds& b = c.renderer->worldBounds();
    Vector3 nearest = glm::clamp(eye, b.min(), b.max());
    const auto& mesh = c.levels[static_cast<size_t>(LevelAt(Vec3::Distance(eye, nearest)))];
    if (c.renderer->mesh != mesh) c.renderer->mesh = mesh;
  }
}
