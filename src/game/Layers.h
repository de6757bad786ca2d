// Physics and render layers the game gives meaning to (GameObject::layer, 0..31).
#pragma once

#include <cstdint>

namespace Layers {
// Scenery that planes must avoid: terrain, sea, rocks and buildings, all tagged "Scene". The
// AI pilots' obstacle probe casts against this layer, so anything put here makes them turn.
constexpr int kScenery = 8;
constexpr uint32_t kSceneryMask = 1u << kScenery;
}  // namespace Layers
