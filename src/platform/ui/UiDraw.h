// What the UI hands the renderer each frame: textured, coloured quads in drawing order.
// Screen-space quads are in pixels with the origin at the bottom left of the view and draw
// over everything; world-space quads (canvases on the headset rig) draw with the scene's
// transparent objects. The lists are filled during the frame (canvases after LateUpdate,
// immediate-mode GUI during OnGUI) and cleared by the renderer after drawing; in headless
// runs nothing draws them and they are cleared at the end of the frame.
#pragma once

#include <vector>

#include "platform/math/Maths.h"

class Material;
class Texture;

struct UiVertex {
  Vector3 position;  // pixels (z ignored) or world units
  Vector2 uv;
  Color color;
};

enum class UiSpace { Screen, World };

struct UiQuad {
  UiVertex v[4];            // counter-clockwise from the bottom left
  const Texture* texture;   // null draws plain colour
  UiSpace space;
  float sortDepth;          // world space only: distance to the camera, set by the renderer
  const Material* material = nullptr;  // drawn with its shader and values; null: the stock UI look
};

namespace UiDraw {
void AddQuad(UiSpace space, const UiVertex (&v)[4], const Texture* texture, const Material* material = nullptr);
std::vector<UiQuad>& Quads();
void Clear();
}  // namespace UiDraw
